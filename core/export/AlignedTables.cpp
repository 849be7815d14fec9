#include "core/export/AlignedTables.h"

#include <algorithm>
#include <array>
#include <ostream>
#include <string>
#include <vector>

#include "core/engine/Records.h"
#include "core/fs/Paths.h"
#include "core/text/PrintableText.h"
#include "core/text/Utf8.h"

namespace {

constexpr std::string_view kGap = "  ";

// The columns a terminal gives the text: one per UTF-8 character, and one per byte that begins
// none, which it shows as a replacement character.
std::size_t ShownWidth(std::string_view text) {
    std::size_t width = 0;
    char32_t code;
    for (std::size_t i = 0; i < text.size(); ++width) DecodeUtf8(text, i, code);
    return width;
}

// A cell's text, in one piece or, for a path, in two with a separator between them.
struct Cell {
    std::string_view head;
    std::string_view tail;  // after a separator, when not empty
    bool separated = false;

    std::size_t Width() const { return ShownWidth(head) + (separated ? 1 + ShownWidth(tail) : 0); }
    void AppendTo(std::string& line) const {
        const std::size_t from = line.size();
        line += head;
        if (separated) {
            line += kPathSeparator;
            line += tail;
        }
        MaskControlCharactersFrom(line, from);
    }
};

// Lines of cells whose widths are known: each column left- or right-aligned, the last one not
// padded, so that no line ends in blanks.
template <std::size_t Columns>
class CTableWriter {
public:
    CTableWriter(std::ostream& out, const std::array<bool, Columns>& leftAligned,
                 const std::array<std::size_t, Columns>& widths)
        : m_out(out), m_leftAligned(leftAligned), m_widths(widths) {}

    void Write(const std::array<Cell, Columns>& cells) {
        m_line.clear();
        for (std::size_t column = 0; column < Columns; ++column) {
            const std::size_t width = cells[column].Width();
            const std::size_t padding = m_widths[column] - width;
            const bool last = column + 1 == Columns;
            if (last && m_leftAligned[column] && width == 0) break;  // no blanks end a line
            if (column > 0) m_line += kGap;
            if (!m_leftAligned[column]) m_line.append(padding, ' ');
            cells[column].AppendTo(m_line);
            if (m_leftAligned[column] && !last) m_line.append(padding, ' ');
        }
        m_line += '\n';
        m_out.write(m_line.data(), static_cast<std::streamsize>(m_line.size()));
    }

private:
    std::ostream& m_out;
    std::array<bool, Columns> m_leftAligned;
    std::array<std::size_t, Columns> m_widths;
    std::string m_line;
};

template <std::size_t Columns>
void Widen(std::array<std::size_t, Columns>& widths, const std::array<Cell, Columns>& cells) {
    for (std::size_t column = 0; column < Columns; ++column)
        widths[column] = std::max(widths[column], cells[column].Width());
}

Cell Plain(std::string_view text) { return {text, {}, false}; }

// The part of folder below root, or none when the folder is neither root nor inside it.
// Separators are equal to each other, and those at root's end or after it are passed over.
std::optional<std::string_view> FolderBelow(std::string_view folder, std::string_view root) {
    while (!root.empty() && IsPathSeparator(root.back())) root.remove_suffix(1);
    if (folder.size() < root.size()) return std::nullopt;
    for (std::size_t i = 0; i < root.size(); ++i) {
        const bool same =
            folder[i] == root[i] || (IsPathSeparator(folder[i]) && IsPathSeparator(root[i]));
        if (!same) return std::nullopt;
    }
    std::string_view rest = folder.substr(root.size());
    if (!rest.empty() && !IsPathSeparator(rest.front())) return std::nullopt;
    while (!rest.empty() && IsPathSeparator(rest.front())) rest.remove_prefix(1);
    return rest;
}

// The row's path: its folder, a separator and its name, or below root the folder's rest.
Cell PathCell(const RowView& row, std::optional<std::string_view> root) {
    if (root) {
        if (const std::optional<std::string_view> below = FolderBelow(row.folder, *root)) {
            if (below->empty()) return Plain(row.name);
            return {*below, row.name, true};
        }
    }
    return {row.folder, row.name, true};
}

}  // namespace

void WriteTypeTable(std::ostream& out, const TypeSummary& summary) {
    constexpr std::size_t kColumns = 7;
    constexpr int kCounts[] = {kSummaryFiles, kSummaryTotal, kSummaryCode, kSummaryComment,
                               kSummaryBlank};
    const std::array<Cell, kColumns> headings = {Plain("Type"), Plain("Files"),   Plain("Lines"),
                                                 Plain("Code"), Plain("Comment"), Plain("Blank"),
                                                 Plain("Code%")};
    // The digits of every line first, so that the widths are known before the first line.
    std::vector<const SummaryRow*> lines;
    for (const SummaryRow& row : summary.rows) lines.push_back(&row);
    lines.push_back(&summary.total);
    std::vector<std::array<std::string, kColumns - 1>> numbers(lines.size());
    std::array<std::size_t, kColumns> widths{};
    Widen(widths, headings);
    const auto cellsOf = [&](std::size_t line) {
        std::array<Cell, kColumns> cells;
        cells[0] = Plain(lines[line]->strType);
        for (std::size_t column = 1; column < kColumns; ++column)
            cells[column] = Plain(numbers[line][column - 1]);
        return cells;
    };
    for (std::size_t line = 0; line < lines.size(); ++line) {
        for (std::size_t i = 0; i < std::size(kCounts); ++i)
            numbers[line][i] = std::to_string(SummaryCount(*lines[line], kCounts[i]));
        numbers[line][kColumns - 2] =
            SummaryCellText(*lines[line], kSummaryCodeShare, summary.total);
        Widen(widths, cellsOf(line));
    }
    CTableWriter<kColumns> writer(out, {true, false, false, false, false, false, false}, widths);
    writer.Write(headings);
    for (std::size_t line = 0; line < lines.size(); ++line) writer.Write(cellsOf(line));
}

void WriteFileTable(std::ostream& out, const IRowSource& rows, const RunTotals& totals,
                    std::optional<std::string_view> root) {
    constexpr std::size_t kColumns = 6;
    constexpr int kCounts[] = {kTotalColumn, kCodeColumn, kCommentColumn, kBlankColumn};
    const std::array<Cell, kColumns> headings = {Plain("Path"),    Plain("Lines"), Plain("Code"),
                                                 Plain("Comment"), Plain("Blank"), Plain("Type")};
    // Rows are read twice, for the widths and for the lines, rather than kept as text: a large
    // run would hold its every path a second time.
    CellDigits digits[kColumns];
    const auto cellsOf = [&](const RowView& row) {
        std::array<Cell, kColumns> cells;
        cells[0] = PathCell(row, root);
        for (std::size_t i = 0; i < std::size(kCounts); ++i)
            cells[i + 1] = Plain(CellText(row, kCounts[i], digits[i]));
        cells[kColumns - 1] = Plain(row.type);
        return cells;
    };
    const std::string total[] = {std::to_string(totals.nTotal), std::to_string(totals.nCode),
                                 std::to_string(totals.nComment), std::to_string(totals.nBlank)};
    const std::array<Cell, kColumns> totalCells = {Plain("Total"),  Plain(total[0]),
                                                   Plain(total[1]), Plain(total[2]),
                                                   Plain(total[3]), Plain("")};

    std::array<std::size_t, kColumns> widths{};
    Widen(widths, headings);
    Widen(widths, totalCells);
    for (std::size_t row = 0; row < rows.RowCount(); ++row) Widen(widths, cellsOf(rows.Row(row)));

    CTableWriter<kColumns> writer(out, {true, false, false, false, false, true}, widths);
    writer.Write(headings);
    for (std::size_t row = 0; row < rows.RowCount(); ++row) writer.Write(cellsOf(rows.Row(row)));
    writer.Write(totalCells);
}
