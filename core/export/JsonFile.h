#pragma once

#include <cstdint>
#include <iosfwd>
#include <string>
#include <string_view>

#include "core/export/RowSource.h"

struct RunTotals;
struct RunOptions;

// Appends text to out as a JSON string, quotes included. Bytes that are not UTF-8 become
// U+FFFD, one for each such byte; returns whether any did. Control characters are escaped.
bool AppendJsonString(std::string& out, std::string_view text);

// "total": 12, "code": 8, "comment": 2, "blank": 2, as every document of lines writes them.
void AppendLineCountsJson(std::string& out, std::int64_t total, std::int64_t code,
                          std::int64_t comment, std::int64_t blank);

// The options that chose and counted a run's files as one JSON object, folders aside:
// {"pattern": "*.c", "subfolders": true, "followLinks": false, "skipFolders": ".git",
//  "exclude": "", "ignoreFiles": true, "method": 1}
void AppendRunOptionsJson(std::string& out, const RunOptions& options);

// The rows, the totals and the summary by type as one JSON document (UTF-8, "\n" line ends):
//
//   {
//     "format": "tallix-results", "version": 1,
//     "mode": "languages",           // or "classic"
//     "options": {"pattern": "*.c", "subfolders": true, "followLinks": false,
//                 "skipFolders": ".git", "exclude": "", "ignoreFiles": true, "method": 1},
//     "countedFolders": [{"path": "src", "absolute": "/home/me/src"}],
//     "replacedNames": 0,            // files whose name, folder or type was not UTF-8
//     "files": [{"name": "main.c", "folder": "src", "total": 12, "code": 8,
//                "comment": 2, "blank": 2, "type": "C source file", "bytes": 301}, ...],
//     "totals": {"files": 1, "bytes": 301, "total": 12, "code": 8, "comment": 2,
//                "blank": 2, "codeShare": 66.7, "commentShare": 16.7, "blankShare": 16.7},
//     "summary": [{"type": "C source file", "files": 1, "total": 12, "code": 8,
//                  "comment": 2, "blank": 2, "codeShare": 66.7, ...}, ...],
//     "folders": [{"path": "src", "files": 1, "bytes": 301, "total": 12, "code": 8,
//                  "comment": 2, "blank": 2, "codeShare": 66.7, ...}, ...]
//   }
//
// The folders are every folder from the deepest one that holds all the files down to those
// that hold a file, each before its subfolders (those most code first), with the files, bytes
// and lines of the folder and its subfolders together; a path is written as the files' folder.
//
// "options" and "countedFolders" are written where the rows know them (IRowSource::Options): a
// reader of version 1 finds them missing in the reports of older builds. "path" is the folder as
// typed, which the files' folders begin with. Adding fields keeps the version; a reader passes
// over those it does not know.
//
// Counts are numbers (a cell that is no number is null); shares are percent of the run's
// total lines with one decimal. A file, summary or folder entry whose texts held bytes that are not
// UTF-8 has "replaced": true, and those bytes are written as U+FFFD.
void WriteJsonFile(std::ostream& out, const IRowSource& rows, const RunTotals& totals);

// Writes the document to `path`, replacing the file. Throws CExportError with the reason.
void SaveAsJsonFile(const std::string& path, const IRowSource& rows, const RunTotals& totals);
