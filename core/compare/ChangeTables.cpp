/*
 * Writes a finished RunChanges to a stream, as two plain-text tables or one JSON document; the
 * only arithmetic done here is subtracting the before counts from the after counts. The table
 * writers first collect lines of string cells, headings included, and then hand them to
 * WriteAligned, which needs the whole table before it can fix a column's width. The JSON writer
 * appends to one string by hand, so each helper has to leave commas and braces where the next one
 * expects them. Names and paths taken from the runs go through MaskControlCharacters for the
 * tables and AppendJsonString for the JSON.
 */
#include "core/compare/ChangeTables.h"

#include <algorithm>
#include <ostream>
#include <vector>

#include "core/export/JsonFile.h"
#include "core/text/PrintableText.h"
#include "core/text/Utf8.h"

namespace {

// Counts decoded characters rather than bytes, so a two-byte "é" takes one column. The loop header
// has no step for i: it ends only because DecodeUtf8 moves i forward.
std::size_t ShownWidth(std::string_view text) {
    std::size_t width = 0;
    char32_t code;
    for (std::size_t i = 0; i < text.size(); ++width) DecodeUtf8(text, i, code);
    return width;
}

// Lines of cells, each column as wide as its widest cell, two spaces apart; the columns marked
// are left-aligned, the others right-aligned; no line ends in blanks.
void WriteAligned(std::ostream& out, const std::vector<std::vector<std::string>>& lines,
                  const std::vector<bool>& leftAligned) {
    // There is one width per alignment flag, so a line must not hold more cells than leftAligned
    // has entries.
    std::vector<std::size_t> widths(leftAligned.size(), 0);
    for (const auto& line : lines)
        for (std::size_t column = 0; column < line.size(); ++column)
            widths[column] = std::max(widths[column], ShownWidth(line[column]));
    std::string text;
    for (const auto& line : lines) {
        text.clear();
        for (std::size_t column = 0; column < line.size(); ++column) {
            const std::size_t padding = widths[column] - ShownWidth(line[column]);
            const bool last = column + 1 == line.size();
            if (column > 0) text += "  ";
            if (!leftAligned[column]) text.append(padding, ' ');
            text += line[column];
            // The last cell gets no padding behind it. Blanks can still end a line, as when the
            // total line's Type cell is empty and only the column gap is left; the loop below
            // strips those.
            if (leftAligned[column] && !last) text.append(padding, ' ');
        }
        while (!text.empty() && text.back() == ' ') text.pop_back();
        text += '\n';
        out << text;
    }
}

// Pairs are matched by position, and then is read without a length check, so it must hold at least
// as many counts as now, in the same order. A count of 12 that was 10 adds the cells "12" and
// "+2".
void AddCountPairs(std::vector<std::string>& line, std::initializer_list<std::int64_t> now,
                   std::initializer_list<std::int64_t> then) {
    auto before = then.begin();
    for (const std::int64_t count : now) {
        line.push_back(std::to_string(count));
        line.push_back(SignedText(count - *before++));
    }
}

// One type cell and five pairs make the 11 cells that WriteChangeTypeTable has headings and
// alignment flags for; a count added here must be added there too.
void AddTypeLine(std::vector<std::vector<std::string>>& lines, const TypeChange& change) {
    std::vector<std::string>& line = lines.emplace_back();
    line.push_back(MaskControlCharacters(change.type));
    const SummaryRow& a = change.after;
    const SummaryRow& b = change.before;
    AddCountPairs(line, {a.nFiles, a.nTotal, a.nCode, a.nComment, a.nBlank},
                  {b.nFiles, b.nTotal, b.nCode, b.nComment, b.nBlank});
}

void AppendNumber(std::string& out, std::int64_t value) { out += std::to_string(value); }

// The key is written unescaped, so it has to be a plain literal. A null files leaves that member
// out, as for a single file's counts; being a pointer, it still lets a file count of 0 be written.
void AppendLines(std::string& out, const char* key, std::int64_t total, std::int64_t code,
                 std::int64_t comment, std::int64_t blank, const std::int64_t* files = nullptr) {
    out += '"';
    out += key;
    out += "\": {";
    if (files) {
        out += "\"files\": ";
        AppendNumber(out, *files);
        out += ", ";
    }
    AppendLineCountsJson(out, total, code, comment, blank);
    out += '}';
}

void AppendRowTriple(std::string& out, const SummaryRow& b, const SummaryRow& a) {
    AppendLines(out, "before", b.nTotal, b.nCode, b.nComment, b.nBlank, &b.nFiles);
    out += ", ";
    AppendLines(out, "after", a.nTotal, a.nCode, a.nComment, a.nBlank, &a.nFiles);
    out += ", ";
    // Held in a variable because AppendLines takes its address. Deltas may be negative: 3 files
    // before and 1 after give -2.
    const std::int64_t files = a.nFiles - b.nFiles;
    AppendLines(out, "delta", a.nTotal - b.nTotal, a.nCode - b.nCode, a.nComment - b.nComment,
                a.nBlank - b.nBlank, &files);
}

// The optional report and run members each put a comma after themselves, which works because
// countedFolders is written in every case. Null options give an empty array. The object itself
// ends in a comma, so another member must follow it.
void AppendRun(std::string& out, const char* key, const std::string& report,
               std::int64_t historyRun, const RunOptions* options) {
    out += "  \"";
    out += key;
    out += "\": {";
    if (!report.empty()) {
        out += "\"report\": ";
        AppendJsonString(out, report);
        out += ", ";
    }
    if (historyRun > 0) {
        out += "\"run\": ";
        AppendNumber(out, historyRun);
        out += ", ";
    }
    out += "\"countedFolders\": [";
    if (options) {
        bool first = true;
        for (const CountedFolder& folder : options->folders) {
            if (!first) out += ", ";
            first = false;
            AppendJsonString(out, folder.absolute);
        }
    }
    out += "]},\n";
}

}  // namespace

void WriteChangeTypeTable(std::ostream& out, const RunChanges& changes) {
    std::vector<std::vector<std::string>> lines;
    lines.push_back(
        {"Type", "Files", "+/-", "Lines", "+/-", "Code", "+/-", "Comment", "+/-", "Blank", "+/-"});
    for (const TypeChange& change : changes.types) AddTypeLine(lines, change);
    // The total goes in as an ordinary line before the widths are measured, so a long total widens
    // its column.
    AddTypeLine(lines, changes.total);
    std::vector<bool> left(11, false);
    left[0] = true;
    WriteAligned(out, lines, left);
    if (changes.byFile)
        out << "Files: " << changes.added << " added, " << changes.removed << " removed, "
            << changes.changed << " changed, " << changes.unchanged << " unchanged\n";
}

void WriteChangedFilesTable(std::ostream& out, const RunChanges& changes) {
    std::vector<std::vector<std::string>> lines;
    lines.push_back({"Change", "Path", "Lines", "+/-", "Code", "+/-", "Comment", "+/-", "Blank",
                     "+/-", "Type"});
    for (const FileChangeRow& file : changes.files) {
        if (file.change == FileChange::Unchanged) continue;
        std::vector<std::string>& line = lines.emplace_back();
        line.push_back(FileChangeName(file.change));
        line.push_back(MaskControlCharacters(file.path));
        const FileStats& a = file.after;
        const FileStats& b = file.before;
        AddCountPairs(line, {a.nTotal, a.nCode, a.nComment, a.nBlank},
                      {b.nTotal, b.nCode, b.nComment, b.nBlank});
        line.push_back(MaskControlCharacters(file.type));
    }
    // These counts come from changes.total, not from adding up the lines above. For a file-by-file
    // comparison they include the unchanged files skipped in the loop, so they can be larger than
    // the sum of what is shown.
    std::vector<std::string>& total = lines.emplace_back();
    total.push_back("Total");
    total.push_back("");
    const SummaryRow& a = changes.total.after;
    const SummaryRow& b = changes.total.before;
    AddCountPairs(total, {a.nTotal, a.nCode, a.nComment, a.nBlank},
                  {b.nTotal, b.nCode, b.nComment, b.nBlank});
    total.push_back("");
    std::vector<bool> left(11, false);
    left[0] = left[1] = left[10] = true;
    WriteAligned(out, lines, left);
}

void WriteChangesJson(std::ostream& out, const RunChanges& changes, const ComparedRuns& runs) {
    std::string text = "{\n  \"format\": \"tallix-changes\",\n  \"version\": 1,\n  \"byFile\": ";
    text += changes.byFile ? "true,\n" : "false,\n";
    AppendRun(text, "before", runs.beforeReport, runs.beforeRun, runs.before);
    // The later run is given no report name and no run number, so its object holds countedFolders
    // alone.
    AppendRun(text, "after", {}, 0, runs.after);
    if (changes.byFile) {
        text += "  \"counts\": {\"added\": ";
        AppendNumber(text, changes.added);
        text += ", \"removed\": ";
        AppendNumber(text, changes.removed);
        text += ", \"changed\": ";
        AppendNumber(text, changes.changed);
        text += ", \"unchanged\": ";
        AppendNumber(text, changes.unchanged);
        text += "},\n  \"files\": [";
        bool first = true;
        for (const FileChangeRow& file : changes.files) {
            if (file.change == FileChange::Unchanged) continue;
            text += first ? "\n    {\"path\": " : ",\n    {\"path\": ";
            first = false;
            AppendJsonString(text, file.path);
            text += ", \"change\": \"";
            text += FileChangeName(file.change);
            text += "\", \"type\": ";
            AppendJsonString(text, file.type);
            text += ", ";
            const FileStats& b = file.before;
            const FileStats& a = file.after;
            AppendLines(text, "before", b.nTotal, b.nCode, b.nComment, b.nBlank);
            text += ", ";
            AppendLines(text, "after", a.nTotal, a.nCode, a.nComment, a.nBlank);
            text += ", ";
            AppendLines(text, "delta", a.nTotal - b.nTotal, a.nCode - b.nCode,
                        a.nComment - b.nComment, a.nBlank - b.nBlank);
            text += '}';
            // Passes the text on in pieces, so memory does not grow with the number of files. The
            // flag first is kept apart from the buffer because an empty buffer after a flush does
            // not mean an empty list.
            if (text.size() > 60000) {
                out << text;
                text.clear();
            }
        }
        // If no file was written the array closes on the line it was opened on, as "[]"; otherwise
        // the bracket gets its own line.
        text += first ? "],\n" : "\n  ],\n";
    }
    text += "  \"summary\": [";
    bool first = true;
    for (const TypeChange& change : changes.types) {
        text += first ? "\n    {\"type\": " : ",\n    {\"type\": ";
        first = false;
        AppendJsonString(text, change.type);
        text += ", ";
        AppendRowTriple(text, change.before, change.after);
        text += '}';
    }
    text += first ? "],\n" : "\n  ],\n";
    text += "  \"totals\": {";
    AppendRowTriple(text, changes.total.before, changes.total.after);
    text += "}\n}\n";
    out << text;
}
