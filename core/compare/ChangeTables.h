// A comparison of two runs written out: the tables tallix-cli prints, aligned as its other
// tables are, and the JSON document of its own shape.
#pragma once

#include <iosfwd>
#include <string>

#include "core/compare/RunChanges.h"

// A line of headings (Type, Files, +/-, Lines, +/-, Code, +/-, Comment, +/-, Blank, +/-), each
// count now followed by its change, a line per type, the total; then, compared file by file,
// a line of how many files were added, removed, changed and left as they were.
void WriteChangeTypeTable(std::ostream& out, const RunChanges& changes);

// A line per file added, removed or changed (Change, Path, then the counts and their changes
// as above, Type), by path; then the total line of the counts.
void WriteChangedFilesTable(std::ostream& out, const RunChanges& changes);

// What the two runs were, for the document's "before" and "after".
struct ComparedRuns {
    std::string beforeReport;  // the saved report's file, or empty
    std::int64_t beforeRun = 0;  // or the number of the history's run, or 0
    const RunOptions* before = nullptr;
    const RunOptions* after = nullptr;
};

// {"format": "tallix-changes", "version": 1, "byFile": true,
//  "before": {"report": "old.json", "countedFolders": ["src"]}, "after": {...},
//                                    // ("run": 12 for a run of the history, in place of "report")
//  "counts": {"added": 1, "removed": 0, "changed": 2, "unchanged": 9},
//  "files": [{"path": "a.c", "change": "changed", "type": "C source file",
//             "before": {"total": 10, "code": 7, "comment": 1, "blank": 2},
//             "after": {...}, "delta": {...}}, ...],      // the files not unchanged
//  "summary": [{"type": "C source file", "before": {"files": 3, "total": ...}, "after": {...},
//               "delta": {...}}, ...],
//  "totals": {"before": {...}, "after": {...}, "delta": {...}}}
// Without the files ("byFile": false) "counts" and "files" are left out.
void WriteChangesJson(std::ostream& out, const RunChanges& changes, const ComparedRuns& runs);
