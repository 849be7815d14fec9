/*
 * Turns a list of recorded runs into either an aligned text table for reading or a JSON document
 * for programs. Both writers build the whole text in a string and hand it to the stream in one
 * piece, in the order the runs are given. The table needs two passes, since column widths are
 * known only once every cell is made. It shows shortened labels and notes, while the JSON spells
 * out the folders, options, totals and per-type rows of each run.
 */
#include "core/history/HistoryReport.h"

#include <algorithm>
#include <array>
#include <ostream>

#include "core/export/JsonFile.h"
#include "core/run/KnownExtensions.h"
#include "core/text/PrintableText.h"
#include "core/text/Utf8.h"

namespace {

constexpr std::size_t kColumns = 8;
constexpr std::array<const char*, kColumns> kHeadings = {"Run",  "Date",    "Pattern", "Files",
                                                         "Code", "Comment", "Blank",   "Note"};
// Matched by index with kHeadings and with the cells built in WriteHistoryTable, so a new column
// changes all three. A missing entry here would compile and silently mean left-aligned.
constexpr std::array<bool, kColumns> kRightAligned = {true, false, false, true,
                                                      true, true,  true,  false};

// Counts decoded characters, not bytes, so a two-byte letter such as é adds 1 to the width. The
// loop ends only because DecodeUtf8 moves i forward.
std::size_t ShownWidth(std::string_view text) {
    std::size_t width = 0;
    char32_t code;
    for (std::size_t i = 0; i < text.size(); ++width) DecodeUtf8(text, i, code);
    return width;
}

void AppendCount(std::string& out, std::int64_t count) { out += std::to_string(count); }

// Starts with a comma, so the object must already have a member before it. The name is written
// unescaped and must need no escaping.
void AppendBool(std::string& out, const char* name, bool value) {
    out += ", \"";
    out += name;
    out += value ? "\": true" : "\": false";
}

void AppendText(std::string& out, const char* name, const std::string& value) {
    out += ", \"";
    out += name;
    out += "\": ";
    AppendJsonString(out, value);
}

}  // namespace

std::string HistoryPatternLabel(const std::string& pattern) {
    if (pattern == LanguagePattern()) return "(every language)";
    return pattern;
}

// A stopped run over three folders gives "stopped, +2 folders"; a finished run over one gives an
// empty note. The size check also keeps the unsigned subtraction from wrapping when there are no
// folders.
std::string HistoryRunNote(const HistoryRun& run) {
    std::string note;
    if (run.stopped) note = "stopped";
    if (run.options.folders.size() > 1) {
        if (!note.empty()) note += ", ";
        const std::size_t more = run.options.folders.size() - 1;
        note += "+" + std::to_string(more) + (more == 1 ? " folder" : " folders");
    }
    return note;
}

void WriteHistoryTable(std::ostream& out, const std::vector<HistoryRun>& runs) {
    std::vector<std::array<std::string, kColumns>> lines;
    lines.reserve(runs.size() + 1);
    std::array<std::string, kColumns> headings;
    for (std::size_t c = 0; c < kColumns; ++c) headings[c] = kHeadings[c];
    lines.push_back(headings);
    for (const HistoryRun& run : runs) {
        // The pattern is free text, and a control character such as a line break in it would tear
        // the row apart.
        lines.push_back({std::to_string(run.id), FormatUtcMinutes(run.startedUtc),
                         MaskControlCharacters(HistoryPatternLabel(run.options.pattern)),
                         std::to_string(run.totals.nFiles), std::to_string(run.totals.nCode),
                         std::to_string(run.totals.nComment), std::to_string(run.totals.nBlank),
                         HistoryRunNote(run)});
    }
    std::array<std::size_t, kColumns> widths{};
    for (const auto& line : lines)
        for (std::size_t c = 0; c < kColumns; ++c)
            widths[c] = std::max(widths[c], ShownWidth(line[c]));
    // The note is empty on most lines, so the column is left out where no run has one.
    const bool anyNote = widths[kColumns - 1] > std::string_view(kHeadings[kColumns - 1]).size();
    // The heading alone makes the column 4 wide and the shortest note, "stopped", takes 7, so a
    // greater width proves a note. A note of 4 characters or fewer would stay hidden.
    const std::size_t shown = anyNote ? kColumns : kColumns - 1;
    std::string text;
    for (const auto& line : lines) {
        std::string row;
        for (std::size_t c = 0; c < shown; ++c) {
            if (c > 0) row += "  ";
            // Never below zero, as widths[c] is the maximum over these same lines. In a column 5
            // wide, 42 gets 3 spaces before it.
            const std::size_t pad = widths[c] - ShownWidth(line[c]);
            if (kRightAligned[c]) row.append(pad, ' ');
            row += line[c];
            if (!kRightAligned[c] && c + 1 < shown) row.append(pad, ' ');
        }
        while (!row.empty() && row.back() == ' ') row.pop_back();
        text += row;
        text += '\n';
    }
    out << text;
}

void WriteHistoryJson(std::ostream& out, const std::string& folder,
                      const std::vector<HistoryRun>& runs) {
    std::string text = "{\n  \"folder\": ";
    AppendJsonString(text, folder);
    text += ",\n  \"runs\": [";
    bool firstRun = true;
    for (const HistoryRun& run : runs) {
        // The separator goes before each run but the first, so no comma trails the last one.
        text += firstRun ? "\n    {\"id\": " : ",\n    {\"id\": ";
        firstRun = false;
        AppendCount(text, run.id);
        AppendText(text, "started", FormatUtcIso(run.startedUtc));
        AppendText(text, "finished", FormatUtcIso(run.finishedUtc));
        AppendBool(text, "stopped", run.stopped);
        text += ", \"folders\": [";
        for (std::size_t i = 0; i < run.options.folders.size(); ++i) {
            if (i > 0) text += ", ";
            AppendJsonString(text, run.options.folders[i].absolute);
        }
        text += "]";
        AppendText(text, "mode", run.mode == CountMode::kClassic ? "classic" : "languages");
        // As a saved report writes them, so that one reader takes both.
        text += ",\n     \"options\": ";
        AppendRunOptionsJson(text, run.options);
        text += ",\n     \"totals\": {\"files\": ";
        AppendCount(text, run.totals.nFiles);
        text += ", \"bytes\": ";
        AppendCount(text, run.totals.nBytes);
        text += ", ";
        AppendLineCountsJson(text, run.totals.nTotal, run.totals.nCode, run.totals.nComment,
                             run.totals.nBlank);
        text += "},\n     \"summary\": [";
        bool firstType = true;
        for (const SummaryRow& type : run.types) {
            text += firstType ? "\n       {\"type\": " : ",\n       {\"type\": ";
            firstType = false;
            AppendJsonString(text, type.strType);
            text += ", \"files\": ";
            AppendCount(text, type.nFiles);
            text += ", ";
            AppendLineCountsJson(text, type.nTotal, type.nCode, type.nComment, type.nBlank);
            text += '}';
        }
        // Without types the array closes on the same line as "[]"; either way the brace ends the
        // run's object.
        text += firstType ? "]}" : "\n     ]}";
    }
    text += firstRun ? "]\n}\n" : "\n  ]\n}\n";
    out << text;
}
