// The single counting worker and the steps of a run that the parallel worker shares with it:
// reporting one counted file and finishing the run.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/engine/Records.h"
#include "core/run/CountHost.h"

// The row of a counted file: its name, its folder (the full path up to its last separator), the
// four line counts as plain decimals and its type name.
FileRow MakeFileRow(const std::string& fullPath, const FileStats& stats);

// The same row, written over row: the room of its texts is used again.
void FillFileRow(FileRow& row, const std::string& fullPath, const FileStats& stats);

// What follows counting a file: the log entries of its suspicious lines, then the window
// operations reserve rows, add the row, redraw it, add the file to the totals. The row is the
// file's MakeFileRow.
void ReportCountedFile(ICountHost& host, const std::string& logPath,
                       const std::vector<std::int64_t>& suspiciousLines, FileRow&& row,
                       const FileStats& stats);

// Marks the run idle and has the host finish it.
void FinishRun(ICountHost& host);

// The body of a counting run: walks host.Folder(), counts every matching file and reports it
// through the host, then finishes.
void CountWorker(ICountHost& host);
