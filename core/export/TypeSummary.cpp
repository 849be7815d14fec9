#include "core/export/TypeSummary.h"

#include <algorithm>
#include <charconv>
#include <ostream>
#include <string_view>
#include <tuple>
#include <unordered_map>

#include "core/text/PrintableText.h"
#include "core/text/Utf8.h"
#include "core/export/Formats.h"

namespace {

// The row cells of the four line counts, in the order of the summary's count columns.
constexpr int kCountCells[] = {2, 3, 4, 5};
constexpr int kTypeCell = 6;

std::int64_t ParseCount(std::string_view text) {
    std::int64_t value = 0;
    const char* end = text.data() + text.size();
    const auto [last, error] = std::from_chars(text.data(), end, value);
    return error == std::errc() && last == end ? value : 0;
}

void AddTo(SummaryRow& sum, const SummaryRow& row) {
    sum.nFiles += row.nFiles;
    sum.nTotal += row.nTotal;
    sum.nCode += row.nCode;
    sum.nComment += row.nComment;
    sum.nBlank += row.nBlank;
}

// How many columns a terminal gives the text: one per UTF-8 character, and one per byte that
// begins none, which it shows as a replacement character.
std::size_t ShownWidth(std::string_view text) {
    std::size_t width = 0;
    char32_t code;
    for (std::size_t i = 0; i < text.size(); ++width) DecodeUtf8(text, i, code);
    return width;
}

}  // namespace

TypeSummary SummarizeByType(const IRowSource& rows) {
    TypeSummary summary;
    std::unordered_map<std::string, std::size_t> byType;
    const std::size_t count = rows.RowCount();
    std::string type;     // the row's type, its room kept from row to row
    std::string scratch;  // for a row source that copies its cells
    for (std::size_t i = 0; i < count; ++i) {
        type = rows.CellView(i, kTypeCell, scratch);
        auto it = byType.find(type);
        if (it == byType.end()) {
            it = byType.emplace(type, summary.rows.size()).first;
            summary.rows.push_back({type});
        }
        SummaryRow& row = summary.rows[it->second];
        ++row.nFiles;
        row.nTotal += ParseCount(rows.CellView(i, kCountCells[0], scratch));
        row.nCode += ParseCount(rows.CellView(i, kCountCells[1], scratch));
        row.nComment += ParseCount(rows.CellView(i, kCountCells[2], scratch));
        row.nBlank += ParseCount(rows.CellView(i, kCountCells[3], scratch));
    }
    std::sort(
        summary.rows.begin(), summary.rows.end(), [](const SummaryRow& a, const SummaryRow& b) {
            return std::tie(b.nCode, b.nTotal, a.strType) < std::tie(a.nCode, a.nTotal, b.strType);
        });
    summary.total.strType = "Total";
    for (const SummaryRow& row : summary.rows) AddTo(summary.total, row);
    return summary;
}

std::int64_t SummaryCount(const SummaryRow& row, int column) {
    switch (column) {
        case kSummaryFiles:
            return row.nFiles;
        case kSummaryTotal:
            return row.nTotal;
        case kSummaryCode:
        case kSummaryCodeShare:
            return row.nCode;
        case kSummaryComment:
        case kSummaryCommentShare:
            return row.nComment;
        case kSummaryBlank:
        case kSummaryBlankShare:
            return row.nBlank;
        default:
            return 0;
    }
}

double SummaryShare(const SummaryRow& row, int column, const SummaryRow& total) {
    return Share(SummaryCount(row, column), total.nTotal);
}

std::string SummaryCellText(const SummaryRow& row, int column, const SummaryRow& total) {
    if (column == kSummaryType) return row.strType;
    if (column >= kSummaryCodeShare) return FormatText("%.1f", SummaryShare(row, column, total));
    return std::to_string(SummaryCount(row, column));
}

void WriteSummaryTable(std::ostream& out, const TypeSummary& summary) {
    std::vector<const SummaryRow*> lines;
    for (const SummaryRow& row : summary.rows) lines.push_back(&row);
    lines.push_back(&summary.total);

    std::vector<std::vector<std::string>> cells;
    std::size_t widths[kSummaryColumnCount];
    for (int column = 0; column < kSummaryColumnCount; ++column)
        widths[column] = ShownWidth(kSummaryHeadings[column]);
    for (const SummaryRow* row : lines) {
        std::vector<std::string>& line = cells.emplace_back();
        for (int column = 0; column < kSummaryColumnCount; ++column) {
            std::string text = SummaryCellText(*row, column, summary.total);
            if (column == kSummaryType) text = MaskControlCharacters(std::move(text));
            widths[column] = std::max(widths[column], ShownWidth(text));
            line.push_back(std::move(text));
        }
    }

    const auto writeLine = [&](const std::string* texts) {
        std::string line;
        for (int column = 0; column < kSummaryColumnCount; ++column) {
            const std::string& text = texts[column];
            const std::string padding(widths[column] - ShownWidth(text), ' ');
            if (column == kSummaryType) {
                line += text;
                line += padding;
            } else {
                line += "  ";
                line += padding;
                line += text;
            }
        }
        out << line << '\n';
    };
    writeLine(kSummaryHeadings);
    for (const std::vector<std::string>& line : cells) writeLine(line.data());
}

std::string SummaryTabText(const TypeSummary& summary) {
    std::string text;
    const auto addLine = [&](const SummaryRow* row) {
        for (int column = 0; column < kSummaryColumnCount; ++column) {
            if (column > 0) text += '\t';
            text += row ? MaskControlCharacters(SummaryCellText(*row, column, summary.total))
                        : kSummaryHeadings[column];
        }
        text += '\n';
    };
    addLine(nullptr);
    for (const SummaryRow& row : summary.rows) addLine(&row);
    addLine(&summary.total);
    return text;
}
