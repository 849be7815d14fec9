// A counting run for tests: a fixed request, live settings, a stop flag, and a sink that records
// every call in the order the worker made it. Hooks let a test act at a given point (ask for a
// stop, change a setting). Converts to the CountRun a worker takes.
#pragma once

#include <array>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "core/export/RowSource.h"
#include "core/run/CountRun.h"

// A counted file as the reports show it.
struct RecordedRow {
    std::string fullPath;
    std::array<std::string, kColumnCount> cells;
    FileStats stats;
};

inline RecordedRow RecordRow(const CountedFile& file) {
    RecordedRow row{file.fullPath, {}, file.stats};
    const RowView view{file.Name(), file.Folder(), file.typeName, file.stats};
    CellDigits digits;
    for (int column = 0; column < kColumnCount; ++column)
        row.cells[static_cast<std::size_t>(column)] = CellText(view, column, digits);
    return row;
}

class CRecordingRun : public IRunSink {
public:
    explicit CRecordingRun(std::string folder, std::string pattern = "*",
                           bool includeSubfolders = true) {
        m_request.folders = {std::move(folder)};
        m_request.pattern = std::move(pattern);
        m_request.includeSubfolders = includeSubfolders;
        m_request.skipFolders.clear();
    }

    operator CountRun() { return {m_request, m_settings, m_stop, *this, m_problems}; }

    void SetSettings(CountSettings settings) { m_settings.Change(std::move(settings)); }

    void Progress(const std::string& fullPath) override {
        m_events.push_back("progress " + fullPath);
        if (m_onProgress) m_onProgress(fullPath);
    }
    void Counted(const CountedFile& file) override {
        m_events.push_back("counted " + file.fullPath);
        m_rows.push_back(RecordRow(file));
        m_totals.Add(file.stats);
        if (m_onCounted) m_onCounted(*this);
    }
    void Finished(bool stopped) override {
        m_events.push_back(stopped ? "finish stopped" : "finish over");
    }

    // Full paths of the rows, in order.
    std::vector<std::string> RowPaths() const {
        std::vector<std::string> paths;
        for (const RecordedRow& row : m_rows) paths.push_back(row.fullPath);
        return paths;
    }

    RunRequest m_request;
    CLiveSettings m_settings;
    CStopFlag m_stop;
    CRunProblems m_problems;

    std::function<void(const std::string&)> m_onProgress;
    std::function<void(CRecordingRun&)> m_onCounted;

    std::vector<std::string> m_events;
    std::vector<RecordedRow> m_rows;
    RunTotals m_totals;
};

// Holds a worker inside a host operation until the test lets it go, so that the test can act
// while the worker is at a known point.
class CHold {
public:
    // On the worker's thread: says it has arrived, then waits until it is let go.
    void Enter() {
        std::unique_lock<std::mutex> lock(m_mutex);
        m_bArrived = true;
        m_changed.notify_all();
        m_changed.wait(lock, [this] { return m_bReleased; });
    }
    // False when the worker has not arrived within 20 seconds.
    bool AwaitArrival() {
        std::unique_lock<std::mutex> lock(m_mutex);
        return m_changed.wait_for(lock, std::chrono::seconds(20), [this] { return m_bArrived; });
    }
    void Release() {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_bReleased = true;
        m_changed.notify_all();
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_bArrived = false;
    bool m_bReleased = false;
};
