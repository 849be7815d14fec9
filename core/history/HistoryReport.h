// The runs of a folder as tallix-cli prints them: a table for a terminal, awk or a spreadsheet,
// or a JSON document.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

#include "core/history/RunHistory.h"

// The pattern as a person reads it: the pattern of every language, thousands of characters
// long, by a name; any other as it stands.
std::string HistoryPatternLabel(const std::string& pattern);

// What sets the run apart beyond its counts: "stopped", "+2 folders", or empty.
std::string HistoryRunNote(const HistoryRun& run);

// A line of headings (Run, Date, Pattern, Files, Code, Comment, Blank, Note), then a line per
// run in the order given, oldest first; columns two spaces apart, texts left, numbers right,
// dates in UTC, "\n" line ends. A control character in a pattern is written as '?'.
void WriteHistoryTable(std::ostream& out, const std::vector<HistoryRun>& runs);

// {"folder": ..., "runs": [{"id", "started", "finished", "stopped", "folders", "pattern",
// "skipFolders", "excludeFiles", "ignoreFiles", "followLinks", "subfolders", "mode", "method",
// "totals": {...}, "summary": [...]}]}, the runs oldest first.
void WriteHistoryJson(std::ostream& out, const std::string& folder,
                      const std::vector<HistoryRun>& runs);
