// tallix-cli and the history of runs: each run written at its end, and the commands that print
// or prune a folder's runs. In a build without the history these do nothing; its options are
// refused when parsed.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "cli/Options.h"
#include "core/compare/ChangeTables.h"
#include "core/export/RowSource.h"
#include "core/run/RunRequest.h"

// Whether the options ask for --history, --forget or --forget-run, which count nothing.
bool IsHistoryCommand(const CliOptions& options);

// Carries out that command, printing to standard output and error; returns the exit status.
int RunHistoryCommand(const CliOptions& options);

struct HistoryRun;

// --compare-last, before the run: the history's last run of the run's first folder. Null, with
// the line to print in why, when there is none or the history cannot be read.
std::shared_ptr<const HistoryRun> ReadLastRun(const CliOptions& options, const RunRequest& request,
                                              std::string& why);

// The changes by type since that run (the history keeps no files), and what the two runs were.
RunChanges ChangesSinceRun(const HistoryRun& last, const IRowSource& rows, ComparedRuns& runs);

// Seconds since 1970 in UTC, taken when the run starts.
std::int64_t HistoryClock();

// Writes the finished run unless --no-history says otherwise. Never fails the run: returns the
// one line to print when the history could not be written, or an empty text.
std::string RecordRunInHistory(const CliOptions& options, const RunRequest& request,
                               const IRowSource& rows, const RunTotals& totals, bool stopped,
                               std::int64_t startedUtc);
