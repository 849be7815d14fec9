/*
 * Carries out a counting run. CountWorker has the folder walk call it back for each matching file,
 * counts the file, and passes the log entries, row and totals on through ReportCountedFile. When
 * the walk returns, at its end or after a stop, FinishRun tells the host.
 */
#include "run/CountWorker.h"

#include <optional>
#include <utility>

#include "engine/CountFile.h"
#include "run/FolderWalk.h"
#include "run/Pattern.h"
#include "run/TypeNames.h"

FileRow MakeFileRow(const std::string& fullPath, const FileStats& stats) {
    FileRow row;
    row.fullPath = fullPath;
    const std::string_view name = FileNameOf(fullPath);
    const std::size_t nameStart = fullPath.size() - name.size();
    row.cells[FileRow::kName] = name;
    // The separator is left out: "/src/a.c" has nameStart 5 and gives "/src". For a bare name
    // nameStart is 0, and 0 - 1 would wrap round and take the whole path.
    row.cells[FileRow::kFolder] = fullPath.substr(0, nameStart == 0 ? 0 : nameStart - 1);
    row.cells[FileRow::kTotal] = std::to_string(stats.nTotal);
    row.cells[FileRow::kCode] = std::to_string(stats.nCode);
    row.cells[FileRow::kComment] = std::to_string(stats.nComment);
    row.cells[FileRow::kBlank] = std::to_string(stats.nBlank);
    row.cells[FileRow::kType] = GetTypeName(name);
    return row;
}

void ReportCountedFile(ICountHost& host, const std::string& logPath,
                       const std::vector<std::int64_t>& suspiciousLines, FileRow row,
                       const FileStats& stats) {
    // The log entries read row.fullPath, so they must come before the row is moved into the host.
    for (const std::int64_t line : suspiciousLines) {
        AppendStringLogEntry(logPath, row.fullPath, line);
    }
    host.ReserveRows();
    host.AddRow(std::move(row));
    host.RedrawRow();
    host.AddToTotals(stats);
}

// Must come after the walk, which stops as soon as it sees the flag nonzero.
void FinishRun(ICountHost& host) {
    // The exchange both marks the run idle and tells whether a stop was asked for first.
    const bool stoppedByUser = host.IdleFlag().exchange(1) != 0;
    host.Finish(stoppedByUser);
}

void CountWorker(ICountHost& host) {
    std::vector<std::int64_t> suspiciousLines;
    WalkMatchingFiles(
        host, [&](const std::string& fullPath, const std::shared_ptr<const CNativeFolder>& folder) {
            host.ShowProgress(fullPath);
            FileKind kind = GetFileKind(fullPath, host.Extensions());
            // The walk's pattern has already chosen this file, so an unknown kind is counted as
            // plain, not skipped.
            if (kind == kKindUnknown) kind = kKindPlain;
            // Asked anew for each file; the copy keeps the method and log path the same from count
            // to report.
            const CountSettings settings = host.Settings();
            suspiciousLines.clear();
            const std::optional<FileStats> stats =
                CountFoundFile(kind, fullPath, folder.get(), settings.method, suspiciousLines);
            // This leaves only the callback; the walk goes on with the next file.
            if (!stats) return;  // no longer a regular file since it was listed
            ReportCountedFile(host, settings.logPath, suspiciousLines,
                              MakeFileRow(fullPath, *stats), *stats);
        });
    FinishRun(host);
}
