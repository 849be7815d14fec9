#pragma once

#include <atomic>
#include <cstdint>
#include <string>

#include "cli/ProgressLine.h"
#include "cli/RowStore.h"
#include "core/engine/ExtensionTable.h"
#include "core/engine/Records.h"
#include "core/run/CountHost.h"
#include "core/run/RunRequest.h"

// The command line's side of a counting run: fixed inputs from the options, the rows kept in
// a CRowStore, progress on a terminal line. The worker calls its operations on one thread.
class CCliHost : public ICountHost {
public:
    CCliHost(RunRequest request, bool followLinks, std::atomic<std::int32_t>& idle, CRowStore& rows,
             CProgressLine& progress);

    std::string Folder() const override { return m_request.folder; }
    bool IncludeSubfolders() const override { return m_request.includeSubfolders; }
    bool FollowLinks() const override { return m_bFollowLinks; }
    std::string SkipFolders() const override { return m_request.skipFolders; }
    std::string Pattern() const override { return m_request.pattern; }
    const ExtensionTable& Extensions() const override { return m_extensions; }
    CountSettings Settings() const override { return {m_request.method, m_request.logPath}; }
    void ReadPattern(std::string& pattern) const override { pattern = m_request.pattern; }
    void ReadSettings(CountSettings& settings) const override {
        settings.method = m_request.method;
        settings.logPath = m_request.logPath;
    }
    std::atomic<std::int32_t>& IdleFlag() override { return m_idle; }

    void ShowProgress(const std::string& fullPath) override;
    void ReserveRows() override;
    void AddRow(FileRow&& row) override;  // copies the texts: the worker's row keeps its room
    void RedrawRow() override {}
    void AddToTotals(const FileStats& stats) override;
    void Finish(bool stoppedByUser) override;

    const RunTotals& Totals() const { return m_totals; }
    bool StoppedByUser() const { return m_bStoppedByUser; }

private:
    RunRequest m_request;
    bool m_bFollowLinks;
    ExtensionTable m_extensions;
    std::atomic<std::int32_t>& m_idle;
    CRowStore& m_rows;
    CProgressLine& m_progress;
    RunTotals m_totals;
    std::int64_t m_nListCapacity = 1000;
    bool m_bStoppedByUser = false;
};
