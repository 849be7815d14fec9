// A counting host for tests: fixed inputs, and a record of every operation in the order the
// worker asked for it. Hooks let a test act at a given point (ask for a stop, change a setting).
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "core/engine/ExtensionTable.h"
#include "core/engine/Records.h"
#include "core/run/CountHost.h"

class CRecordingHost : public ICountHost {
public:
    explicit CRecordingHost(std::string folder, std::string pattern = "*",
                            bool includeSubfolders = true)
        : m_strFolder(std::move(folder)),
          m_strPattern(std::move(pattern)),
          m_bIncludeSubfolders(includeSubfolders),
          m_extensions(MakeExtensionTable()) {}

    // Inputs.
    std::string Folder() const override { return m_strFolder; }
    bool IncludeSubfolders() const override { return m_bIncludeSubfolders; }
    bool FollowLinks() const override { return m_bFollowLinks; }
    std::string SkipFolders() const override { return m_strSkipFolders; }
    std::string Pattern() const override { return m_strPattern; }
    const ExtensionTable& Extensions() const override { return m_extensions; }
    CountSettings Settings() const override {
        std::lock_guard<std::mutex> lock(m_mutex);
        ++m_nSettingsReads;
        return m_settings;
    }
    std::atomic<std::int32_t>& IdleFlag() override { return m_bIdle; }

    void SetSettings(CountSettings settings) {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_settings = std::move(settings);
    }

    // The operations.
    void ShowProgress(const std::string& fullPath) override {
        m_events.push_back("progress " + fullPath);
        if (m_onProgress) m_onProgress(fullPath);
    }
    void ReserveRows() override {
        m_listCapacity = GrowListCapacity(m_listCapacity, m_totals.nFiles);
        m_capacities.push_back(m_listCapacity);
        m_events.push_back("reserve");
    }
    void AddRow(FileRow&& row) override {
        m_events.push_back("row " + row.fullPath);
        if (m_onRow) m_onRow(row);
        m_rows.push_back(std::move(row));
    }
    void RedrawRow() override { m_events.push_back("redraw"); }
    void AddToTotals(const FileStats& stats) override {
        m_totals.Add(stats);
        m_events.push_back("totals");
        if (m_onTotals) m_onTotals(*this);
    }
    void Finish(bool stoppedByUser) override {
        m_events.push_back(stoppedByUser ? "finish stopped" : "finish over");
        m_nIdleAtFinish = m_bIdle.load();
    }

    // Full paths of the rows, in order.
    std::vector<std::string> RowPaths() const {
        std::vector<std::string> paths;
        for (const FileRow& row : m_rows) paths.push_back(row.fullPath);
        return paths;
    }

    std::string m_strFolder;
    std::string m_strPattern;
    bool m_bIncludeSubfolders;
    bool m_bFollowLinks = false;
    std::string m_strSkipFolders;
    ExtensionTable m_extensions;
    std::atomic<std::int32_t> m_bIdle{0};

    std::function<void(const std::string&)> m_onProgress;
    std::function<void(CRecordingHost&)> m_onTotals;
    std::function<void(const FileRow&)> m_onRow;

    std::vector<std::string> m_events;
    std::vector<FileRow> m_rows;
    std::vector<std::int64_t> m_capacities;  // the capacity after each ReserveRows
    RunTotals m_totals;
    std::int64_t m_listCapacity = 1000;
    std::int32_t m_nIdleAtFinish = -1;
    mutable int m_nSettingsReads = 0;

private:
    mutable std::mutex m_mutex;
    CountSettings m_settings;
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
