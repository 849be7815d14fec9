// The history of runs: every finished run's inputs, totals and summary by type, kept in one
// SQLite database that the window and every tallix-cli share, so that "how much more than last
// month" has an answer. The file may be written by several processes at once: each run is one
// transaction, readers never block the writer (write-ahead logging), and a writer waits for
// another one instead of failing.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/engine/Records.h"
#include "core/export/RowSource.h"
#include "core/export/TypeSummary.h"
#include "core/run/RunOptions.h"
#include "core/run/RunRequest.h"

struct HistoryRun {
    std::int64_t id = 0;           // the store's number for it; 0 until written
    std::int64_t startedUtc = 0;   // seconds since 1970-01-01 00:00 UTC
    std::int64_t finishedUtc = 0;  // the same
    bool stopped = false;          // stopped by the user, or ended early: not every file counted
    // What chose and counted the files, as a saved report records it; each folder in the order
    // counted, by its AbsoluteFolder spelling (which the history keeps as its path too).
    RunOptions options;
    CountMode mode = CountMode::kLanguages;
    RunTotals totals;
    std::vector<SummaryRow> types;  // most code first, as the summary by type orders them

    friend bool operator==(const HistoryRun&, const HistoryRun&) = default;
};

// A run as the history keeps it: the request's choices (with the method the run counted by),
// the totals, and the summary of the rows.
HistoryRun MakeHistoryRun(const RunRequest& request, MixedLineMethod method, const IRowSource& rows,
                          const RunTotals& totals, bool stopped, std::int64_t startedUtc,
                          std::int64_t finishedUtc);

// history.sqlite beside the log in the user's data folder; empty when there is no such folder.
std::string DefaultHistoryPath();

std::int64_t NowUtc();
// "2026-05-01 14:03" in UTC, as the tables show a run's time; with seconds, "2026-05-01T14:03:09Z".
std::string FormatUtcMinutes(std::int64_t seconds);
std::string FormatUtcIso(std::int64_t seconds);

struct sqlite3;

class CRunHistory {
public:
    // The layout this build writes and reads. A file of a newer layout is refused, never
    // written: its runs belong to the Tallix that made it.
    static constexpr int kSchemaVersion = 1;

    enum class OpenResult { kOpen, kMissing, kFailed };

    CRunHistory() = default;
    ~CRunHistory();
    CRunHistory(const CRunHistory&) = delete;
    CRunHistory& operator=(const CRunHistory&) = delete;

    // Opens the database at path, creating it (and its folder) when create is set; kMissing
    // when it does not exist and create is not set. On kFailed, error says why in a line; the
    // file is left as it was.
    OpenResult Open(const std::string& path, bool create, std::string& error);
    bool IsOpen() const { return m_db != nullptr; }
    void Close();

    // One transaction: the run, its folders and its types, or nothing. Gives the run its id.
    bool Write(HistoryRun& run, std::string& error);
    // The runs that counted folder (among others or alone), oldest first.
    bool RunsOf(const std::string& folder, std::vector<HistoryRun>& runs, std::string& error);
    // Removes the runs of these ids; removed counts those that were there.
    bool Forget(const std::vector<std::int64_t>& ids, int& removed, std::string& error);
    // Removes every run that counted folder.
    bool ForgetFolder(const std::string& folder, int& removed, std::string& error);

private:
    bool Execute(const char* sql, std::string& error);
    bool PrepareSchema(std::string& error);
    std::string Reason() const;

    sqlite3* m_db = nullptr;
    std::string m_path;
};

// The last run of folder that the history at path keeps, of those numbered below beforeId (0:
// of all), so that a run just written is not compared with itself. False when there is none or
// the history cannot be read, with why in a sentence.
bool FindLastRun(const std::string& path, const std::string& folder, std::int64_t beforeId,
                 HistoryRun& found, std::string& why);

// The run's lines by type and in total, as the summary of its rows was.
TypeSummary SummaryOfRun(const HistoryRun& run);

// What a front end calls at a run's end: opens the history at path (created if need be),
// writes the run and closes it again. Empty on success; otherwise the one line to show,
// "the history was not written: REASON", and the file is as it was.
std::string WriteRunToHistory(const std::string& path, HistoryRun& run);
