#include "core/run/CountWorker.h"

#include <charconv>
#include <optional>
#include <utility>

#include "core/engine/CountFile.h"
#include "core/run/FolderWalk.h"
#include "core/run/Pattern.h"
#include "core/run/TypeNames.h"

namespace {

void AssignDecimal(std::string& text, std::int64_t value) {
    char digits[24];
    const std::to_chars_result written = std::to_chars(digits, digits + sizeof digits, value);
    text.assign(digits, written.ptr);
}

}  // namespace

FileRow MakeFileRow(const std::string& fullPath, const FileStats& stats) {
    FileRow row;
    FillFileRow(row, fullPath, stats);
    return row;
}

void FillFileRow(FileRow& row, const std::string& fullPath, const FileStats& stats) {
    row.fullPath = fullPath;
    const std::string_view name = FileNameOf(fullPath);
    const std::size_t nameStart = fullPath.size() - name.size();
    row.cells[FileRow::kName] = name;
    row.cells[FileRow::kFolder].assign(fullPath, 0, nameStart == 0 ? 0 : nameStart - 1);
    AssignDecimal(row.cells[FileRow::kTotal], stats.nTotal);
    AssignDecimal(row.cells[FileRow::kCode], stats.nCode);
    AssignDecimal(row.cells[FileRow::kComment], stats.nComment);
    AssignDecimal(row.cells[FileRow::kBlank], stats.nBlank);
    AssignTypeName(row.cells[FileRow::kType], name);
}

void ReportCountedFile(ICountHost& host, const std::string& logPath,
                       const std::vector<std::int64_t>& suspiciousLines, FileRow&& row,
                       const FileStats& stats) {
    AppendStringLogEntries(logPath, row.fullPath, suspiciousLines);
    host.ReserveRows();
    host.AddRow(std::move(row));
    host.RedrawRow();
    host.AddToTotals(stats);
}

void FinishRun(ICountHost& host) {
    // The exchange both marks the run idle and tells whether a stop was asked for first.
    const bool stoppedByUser = host.IdleFlag().exchange(1) != 0;
    host.Finish(stoppedByUser);
}

void CountWorker(ICountHost& host) {
    // Kept from file to file, so that a file costs no new strings where the host copies them.
    std::vector<std::int64_t> suspiciousLines;
    CountSettings settings;
    FileRow row;
    WalkMatchingFiles(
        host, [&](const std::string& fullPath, const std::shared_ptr<const CNativeFolder>& folder) {
            host.ShowProgress(fullPath);
            const FileKind kind = GetFileKind(fullPath, host.Extensions());
            host.ReadSettings(settings);
            suspiciousLines.clear();
            const std::optional<FileStats> stats =
                CountFoundFile(kind, fullPath, folder.get(), settings.method, suspiciousLines);
            if (!stats) return;  // no longer a regular file since it was listed
            FillFileRow(row, fullPath, *stats);
            ReportCountedFile(host, settings.logPath, suspiciousLines, std::move(row), *stats);
        });
    FinishRun(host);
}
