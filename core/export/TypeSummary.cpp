/*
 * Gathers a run's rows into one sum per type and writes the result as an aligned table or as
 * tab-separated text. SummarizeByType builds and sorts the sums; both outputs then take their
 * cells from SummaryCellText, so that they show the same figures. Shares are worked out when a
 * cell is asked for, from the row's counts and the total handed in, and are not stored.
 */
#include "core/export/TypeSummary.h"

#include <algorithm>
#include <ostream>
#include <string_view>
#include <tuple>
#include <unordered_map>

#include "core/text/PrintableText.h"
#include "core/text/Utf8.h"
#include "core/export/Formats.h"

namespace {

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
    // DecodeUtf8 moves i past what it read, so the loop's own step counts characters and not
    // bytes: a two-byte "é" adds 1.
    for (std::size_t i = 0; i < text.size(); ++width) DecodeUtf8(text, i, code);
    return width;
}

}  // namespace

TypeSummary SummarizeByType(const IRowSource& rows) {
    TypeSummary summary;
    // The keys are views of the source's text, which has to stay in place until the loop ends. The
    // values are indices into summary.rows, not pointers, because push_back may move the rows.
    std::unordered_map<std::string_view, std::size_t> byType;
    const std::size_t count = rows.RowCount();
    for (std::size_t i = 0; i < count; ++i) {
        const RowView view = rows.Row(i);
        auto it = byType.find(view.type);
        if (it == byType.end()) {
            summary.rows.push_back({std::string(view.type)});
            it = byType.emplace(view.type, summary.rows.size() - 1).first;
        }
        SummaryRow& row = summary.rows[it->second];
        ++row.nFiles;
        row.nTotal += view.stats.nTotal;
        row.nCode += view.stats.nCode;
        row.nComment += view.stats.nComment;
        row.nBlank += view.stats.nBlank;
    }
    std::sort(
        summary.rows.begin(), summary.rows.end(), [](const SummaryRow& a, const SummaryRow& b) {
            // b's counts stand on the left to put the largest first, a's name to put names in
            // ascending order. With 50 code lines each, a type of 80 total lines goes before one
            // of 70. Type names are unique here, so no two rows tie.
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
    // SummaryCount gives a share column the count of its class. A row with 50 code lines in a run
    // of 200 lines gets 25, however many lines the row itself has.
    return Share(SummaryCount(row, column), total.nTotal);
}

std::string SummaryCellText(const SummaryRow& row, int column, const SummaryRow& total) {
    if (column == kSummaryType) return row.strType;
    // The three share columns come last in the enum, so one comparison tells them from the counts.
    if (column >= kSummaryCodeShare) return FormatText("%.1f", SummaryShare(row, column, total));
    return std::to_string(SummaryCount(row, column));
}

void WriteSummaryLinesTable(std::ostream& out, std::string_view firstHeading,
                            const std::vector<const SummaryRow*>& lines, const SummaryRow& total) {
    std::string headings[kSummaryColumnCount];
    for (int column = 0; column < kSummaryColumnCount; ++column)
        headings[column] = column == kSummaryType ? std::string(firstHeading)
                                                  : kSummaryHeadings[column];
    std::vector<std::vector<std::string>> cells;
    std::size_t widths[kSummaryColumnCount];
    for (int column = 0; column < kSummaryColumnCount; ++column)
        widths[column] = ShownWidth(headings[column]);
    // Every cell is made and measured before a line is written, since a column is as wide as its
    // widest text.
    for (const SummaryRow* row : lines) {
        std::vector<std::string>& line = cells.emplace_back();
        for (int column = 0; column < kSummaryColumnCount; ++column) {
            std::string text = SummaryCellText(*row, column, total);
            // Masked before it is measured, so that the width is that of the text really written.
            if (column == kSummaryType) text = MaskControlCharacters(std::move(text));
            widths[column] = std::max(widths[column], ShownWidth(text));
            line.push_back(std::move(text));
        }
    }

    const auto writeLine = [&](const std::string* texts) {
        std::string line;
        for (int column = 0; column < kSummaryColumnCount; ++column) {
            const std::string& text = texts[column];
            // The subtraction is unsigned but cannot wrap: widths holds the largest ShownWidth of
            // the column, its heading included.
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
    writeLine(headings);
    for (const std::vector<std::string>& line : cells) writeLine(line.data());
}

void WriteSummaryTable(std::ostream& out, const TypeSummary& summary) {
    std::vector<const SummaryRow*> lines;
    for (const SummaryRow& row : summary.rows) lines.push_back(&row);
    lines.push_back(&summary.total);
    WriteSummaryLinesTable(out, kSummaryHeadings[kSummaryType], lines, summary.total);
}

std::string SummaryTabText(const TypeSummary& summary) {
    std::string text;
    // A null row stands for the headings, so that they share the tabs and line end of the other
    // lines.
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
