/*
 * Writes a run as one JSON document: a head with the mode and options, then the files, totals,
 * summary by type and folders. The text is put together by hand in a string that is passed to the
 * stream in portions. Strings go through AppendJsonString, which escapes them and reports whether
 * bytes that are not UTF-8 had to be replaced. The sections are tied together by the commas they
 * end with, so their order matters when one is added or moved.
 */
#include "core/export/JsonFile.h"

#include <cstdint>
#include <cstring>
#include <ostream>

#include "core/engine/Records.h"
#include "core/export/FolderTotals.h"
#include "core/export/Formats.h"
#include "core/export/OutputFile.h"
#include "core/export/TypeSummary.h"
#include "core/text/Utf8.h"

namespace {

// Uses the same decoder as AppendJsonString, so a text that fails here is one that gets
// replacements there.
bool IsUtf8(std::string_view text) {
    char32_t code;
    for (std::size_t i = 0; i < text.size();)
        if (!DecodeUtf8(text, i, code)) return false;
    return true;
}

void AppendCount(std::string& out, std::int64_t value) { out += std::to_string(value); }

// Writes a bare number in percent with one decimal: 250 of 1000 gives 25.0.
void AppendShare(std::string& out, std::int64_t part, std::int64_t total) {
    out += FormatText("%.1f", Share(part, total));
}

// The line counts and the three shares of runTotal.
void AppendLineCounts(std::string& out, std::int64_t total, std::int64_t code, std::int64_t comment,
                      std::int64_t blank, std::int64_t runTotal) {
    // The shares are of the whole run, not of the total written beside them: 50 code lines in a
    // run of 200 give 25.0, even where the folder has only those 50.
    AppendLineCountsJson(out, total, code, comment, blank);
    out += ", \"codeShare\": ";
    AppendShare(out, code, runTotal);
    out += ", \"commentShare\": ";
    AppendShare(out, comment, runTotal);
    out += ", \"blankShare\": ";
    AppendShare(out, blank, runTotal);
}

// "folders": every folder from the deepest that holds all the files down, each before its
// subfolders, those most code first; the counts include the subfolders.
void WriteJsonFolders(std::ostream& out, const FolderTotals& folders, std::int64_t runTotal) {
    std::string text = "  \"folders\": [";
    bool first = true;
    // INT32_MAX lifts the depth limit, so the whole tree is listed.
    for (const std::int32_t index : FoldersInTreeOrder(folders, INT32_MAX)) {
        const FolderNode& folder = folders.folders[static_cast<std::size_t>(index)];
        text += first ? "\n    {\"path\": " : ",\n    {\"path\": ";
        first = false;
        const bool replaced = AppendJsonString(text, folder.strPath);
        text += ", \"files\": ";
        AppendCount(text, folder.all.nFiles);
        text += ", \"bytes\": ";
        AppendCount(text, folder.all.nBytes);
        text += ", ";
        AppendLineCounts(text, folder.all.nTotal, folder.all.nCode, folder.all.nComment,
                         folder.all.nBlank, runTotal);
        if (replaced) text += ", \"replaced\": true";
        text += '}';
        // Passes the text on in portions, so that a large tree is not held in memory as one
        // string. The flag first is kept separately because an empty text does not mean that no
        // folder was written.
        if (text.size() > 60000) {
            out << text;
            text.clear();
        }
    }
    // An empty list closes on the same line as "[]". There is no comma, as this is the last member
    // of the document.
    text += first ? "]\n" : "\n  ]\n";
    out << text;
}

// "options" and "countedFolders": what chose and counted the files.
void AppendRunOptions(std::string& out, const RunOptions& options) {
    out += "  \"options\": ";
    AppendRunOptionsJson(out, options);
    out += ",\n  \"countedFolders\": [";
    bool first = true;
    for (const CountedFolder& folder : options.folders) {
        out += first ? "\n    {\"path\": " : ",\n    {\"path\": ";
        first = false;
        AppendJsonString(out, folder.path);
        out += ", \"absolute\": ";
        AppendJsonString(out, folder.absolute);
        out += '}';
    }
    // Ends with a comma, so another member has to follow; WriteJsonFile continues with
    // "replacedNames".
    out += first ? "],\n" : "\n  ],\n";
}

// Indexed by column number, so the order must match the column constants.
constexpr const char* kFileKeys[kColumnCount] = {"name",    "folder", "total", "code",
                                                 "comment", "blank",  "type"};

}  // namespace

// Writes members without braces, so that a caller can put others before or after them in the same
// object.
void AppendLineCountsJson(std::string& out, std::int64_t total, std::int64_t code,
                          std::int64_t comment, std::int64_t blank) {
    out += "\"total\": ";
    AppendCount(out, total);
    out += ", \"code\": ";
    AppendCount(out, code);
    out += ", \"comment\": ";
    AppendCount(out, comment);
    out += ", \"blank\": ";
    AppendCount(out, blank);
}

// Writes a complete object with its braces, without a comma or line end after it.
void AppendRunOptionsJson(std::string& out, const RunOptions& options) {
    out += "{\"pattern\": ";
    AppendJsonString(out, options.pattern);
    out += ", \"subfolders\": ";
    out += options.includeSubfolders ? "true" : "false";
    out += ", \"followLinks\": ";
    out += options.followLinks ? "true" : "false";
    out += ", \"skipFolders\": ";
    AppendJsonString(out, options.skipFolders);
    out += ", \"exclude\": ";
    AppendJsonString(out, options.excludeFiles);
    out += ", \"ignoreFiles\": ";
    out += options.useIgnoreFiles ? "true" : "false";
    out += ", \"method\": ";
    AppendCount(out, NumberOf(options.method));
    out += '}';
}

// Appends the text in quotes and returns true if any of it had to be replaced. The loop depends on
// DecodeUtf8 moving i forward on failure too, or it would stay at the same byte.
bool AppendJsonString(std::string& out, std::string_view text) {
    static constexpr char kHex[] = "0123456789abcdef";
    bool replaced = false;
    out += '"';
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t start = i;
        char32_t code;
        if (!DecodeUtf8(text, i, code)) {
            // U+FFFD, the replacement character, encoded in UTF-8.
            out += "\xEF\xBF\xBD";
            replaced = true;
            continue;
        }
        if (code >= 0x80) {
            // Copies the original bytes from start up to where the decoder stopped; characters
            // beyond ASCII need no escape in JSON.
            out.append(text.substr(start, i - start));
            continue;
        }
        const char c = static_cast<char>(code);
        switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            default:
                // JSON demands escapes below 0x20; DEL gets one as well. The code is below 0x80
                // here, so two hex digits suffice: 0x1B ends in 1b after the zeros.
                if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) {
                    out += "\\u00";
                    out += kHex[(c >> 4) & 0xF];
                    out += kHex[c & 0xF];
                } else {
                    out += c;
                }
        }
    }
    out += '"';
    return replaced;
}

void WriteJsonFile(std::ostream& out, const IRowSource& rows, const RunTotals& totals) {
    const std::size_t count = rows.RowCount();
    // Counted first, so that the document says so before the names it concerns.
    std::int64_t replacedNames = 0;
    // Counts rows, not strings: a row whose name and folder are both invalid adds 1. The rows are
    // read again below and must be the same then for the number to hold.
    for (std::size_t row = 0; row < count; ++row) {
        const RowView view = rows.Row(row);
        if (!IsUtf8(view.name) || !IsUtf8(view.folder) || !IsUtf8(view.type)) ++replacedNames;
    }

    std::string text = "{\n  \"format\": \"tallix-results\",\n  \"version\": 1,\n";
    text += rows.Mode() == CountMode::kClassic ? "  \"mode\": \"classic\",\n"
                                               : "  \"mode\": \"languages\",\n";
    // Without options from the source, both "options" and "countedFolders" are left out.
    if (const RunOptions* options = rows.Options()) AppendRunOptions(text, *options);
    text += "  \"replacedNames\": ";
    AppendCount(text, replacedNames);
    text += ",\n  \"files\": [";
    for (std::size_t row = 0; row < count; ++row) {
        text += row == 0 ? "\n    {" : ",\n    {";
        bool replaced = false;
        const RowView view = rows.Row(row);
        CellDigits digits;
        for (int column = 0; column < kColumnCount; ++column) {
            if (column > 0) text += ", ";
            text += '"';
            text += kFileKeys[column];
            text += "\": ";
            // Counts go out as JSON numbers, the other columns as strings.
            if (IsCountColumn(column)) {
                AppendCount(text, view.Count(column));
            } else {
                // The |= runs the call each time; a short-circuiting || would stop writing strings
                // after the first replacement.
                replaced |= AppendJsonString(text, CellText(view, column, digits));
            }
        }
        text += ", \"bytes\": ";
        AppendCount(text, view.stats.nSize);
        if (replaced) text += ", \"replaced\": true";
        if (view.stats.bBinary) text += ", \"binary\": true";  // counted no lines
        if (view.stats.nOpenError != 0) {  // a row of zeros that is no empty file
            text += ", \"error\": ";
            AppendJsonString(text, std::strerror(view.stats.nOpenError));
        }
        text += '}';
        // Sent row by row, so memory does not grow with the run. The first portion also carries
        // the head of the document.
        out << text;
        text.clear();
    }
    // For an empty run the text still holds the head and the opened list, which closes here as
    // "[]".
    text += count == 0 ? "],\n" : "\n  ],\n";

    text += "  \"totals\": {\"files\": ";
    AppendCount(text, totals.nFiles);
    text += ", \"bytes\": ";
    AppendCount(text, totals.nBytes);
    text += ", ";
    // The run's total is both the count and the base of the shares.
    AppendLineCounts(text, totals.nTotal, totals.nCode, totals.nComment, totals.nBlank,
                     totals.nTotal);
    text += "},\n  \"summary\": [";

    // Goes through the rows once more. The shares of the types and folders are based on this
    // summary's total, not on the totals passed in.
    const TypeSummary summary = SummarizeByType(rows);
    bool first = true;
    for (const SummaryRow& row : summary.rows) {
        text += first ? "\n    {\"type\": " : ",\n    {\"type\": ";
        first = false;
        const bool replaced = AppendJsonString(text, row.strType);
        text += ", \"files\": ";
        AppendCount(text, row.nFiles);
        text += ", ";
        AppendLineCounts(text, row.nTotal, row.nCode, row.nComment, row.nBlank,
                         summary.total.nTotal);
        if (replaced) text += ", \"replaced\": true";
        text += '}';
    }
    text += first ? "],\n" : "\n  ],\n";
    out << text;
    text.clear();
    // An empty run has no folder to tell of.
    WriteJsonFolders(out, count == 0 ? FolderTotals() : TotalFolders(rows), summary.total.nTotal);
    out << "}\n";
}

void SaveAsJsonFile(const std::string& path, const IRowSource& rows, const RunTotals& totals) {
    COutputFile file(path);
    WriteJsonFile(file.Stream(), rows, totals);
    // Reached only after the whole document was written; an exception from the writer skips it.
    file.Finish();
}
