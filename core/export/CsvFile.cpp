#include "core/export/CsvFile.h"

#include <ostream>

#include "core/engine/Records.h"
#include "core/export/Formats.h"
#include "core/export/OutputFile.h"
#include "core/export/TotalsBlock.h"

namespace {

constexpr std::size_t kBlockBytes = 64 * 1024;

bool NeedsQuotes(std::string_view field) {
    // Not find_first_of, which searches its set once for every byte it passes.
    for (const char c : field) {
        if (c == ',' || c == '"' || c == '\r' || c == '\n') return true;
    }
    return false;
}

// A spreadsheet that opens the file runs a cell beginning so as a formula: a file named
// =HYPERLINK(...) would be a live link.
bool ReadsAsFormula(std::string_view field) {
    if (field.empty()) return false;
    const char c = field.front();
    return c == '=' || c == '+' || c == '-' || c == '@' || c == '\t' || c == '\r';
}

void AppendQuoted(std::string& text, std::string_view field) {
    const bool formula = ReadsAsFormula(field);
    if (!NeedsQuotes(field)) {
        if (formula) text += '\'';
        text += field;
        return;
    }
    text += '"';
    if (formula) text += '\'';
    for (char c : field) {
        if (c == '"') text += '"';
        text += c;
    }
    text += '"';
}

void AppendRecord(std::string& text, const std::string_view (&fields)[kColumnCount]) {
    for (int i = 0; i < kColumnCount; ++i) {
        if (i > 0) text += ',';
        AppendQuoted(text, fields[i]);
    }
    text += "\r\n";
}

}  // namespace

std::string QuoteCsvField(std::string_view field) {
    std::string quoted;
    AppendQuoted(quoted, field);
    return quoted;
}

void WriteCsvFile(std::ostream& out, const IRowSource& rows, const RunTotals& totals) {
    // The records go out in blocks of many, not one stream write each.
    std::string text;
    text.reserve(kBlockBytes + 1024);
    ForEachRecord(rows, [&](const std::string_view(&fields)[kColumnCount]) {
        AppendRecord(text, fields);
        if (text.size() >= kBlockBytes) {
            out.write(text.data(), static_cast<std::streamsize>(text.size()));
            text.clear();
        }
    });
    out.write(text.data(), static_cast<std::streamsize>(text.size()));

    WriteTotalsBlock(out, totals,
                     {"Total files,%lld", "Total Size,%2.2f%s", "Total Lines,%lld (100%%)",
                      "Code Lines,%lld (%2.1f%%)", "Comment Lines,%lld (%2.1f%%)",
                      "Blank Lines,%lld (%2.1f%%)"});
}

void SaveAsCsvFile(const std::string& path, const IRowSource& rows, const RunTotals& totals) {
    COutputFile file(path);
    WriteCsvFile(file.Stream(), rows, totals);
    file.Finish();
}
