// A run compared with an earlier one: each file added, removed, changed or unchanged, and the
// change of files and of each class of lines by type and in total. Files are matched by their
// path below the folder counted, so that a tree counted where it lay then and where it lies now
// compares file by file.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/engine/Records.h"
#include "core/export/RowSource.h"
#include "core/export/TypeSummary.h"

enum class FileChange { Added, Removed, Changed, Unchanged };

// "added", "removed", "changed", "unchanged".
const char* FileChangeName(FileChange change);

struct FileChangeRow {
    std::string path;  // below its counted folder, '/' between the names
    std::string type;  // the type now; a removed file's, then
    FileChange change = FileChange::Unchanged;
    FileStats before;  // zeros for an added file
    FileStats after;   // zeros for a removed file
};

// One type's files and lines in both runs; the difference is after minus before.
struct TypeChange {
    std::string type;
    SummaryRow before;
    SummaryRow after;
};

struct RunChanges {
    bool byFile = false;               // false: compared by the summaries alone, files unknown
    std::vector<FileChangeRow> files;  // every file of either run, by path (A to Z, case ignored)
    std::vector<TypeChange> types;     // the types now, most code first, then those gone
    TypeChange total;
    std::int64_t added = 0, removed = 0, changed = 0, unchanged = 0;
};

// The path of each row below the folder it was counted in, as the key that matches it with the
// other run's row: the row's counted folder is the first of the source's options that holds it;
// with several, its position comes first, so that the first folder is matched with the first.
// Without options (a report of an older build), the deepest folder that holds every row is
// taken as the one counted.
std::vector<std::string> RelativePaths(const IRowSource& rows);

// File by file, from the rows of both runs (a saved report's and this run's).
RunChanges CompareRows(const IRowSource& before, const IRowSource& after);

// Type by type only, where the earlier run left no rows but its summary (the history keeps
// totals and summaries): byFile is false and files empty.
RunChanges CompareSummaries(const TypeSummary& before, const TypeSummary& after);

// A count's change as a table shows it: "+3", "-2", "0".
std::string SignedText(std::int64_t change);
