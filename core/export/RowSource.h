#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "core/run/FileRow.h"

// What the writers read the per-file rows through: the window's results list or the CLI's
// own row store, by the columns of FileRow.
class IRowSource {
public:
    virtual ~IRowSource() = default;
    virtual std::size_t RowCount() const = 0;
    virtual std::string CellText(std::size_t row, int column) const = 0;
    // The same text as a view, valid until scratch or the source changes: a source that holds
    // its cells as bytes hands out its own, so that writing a report copies no cell; any other
    // copies the cell into scratch.
    virtual std::string_view CellView(std::size_t row, int column, std::string& scratch) const {
        scratch = CellText(row, column);
        return scratch;
    }
};

inline constexpr int kColumnCount = FileRow::kColumnCount;

// The first line of the text report and of the CSV file.
inline constexpr std::string_view kColumnHeadings[kColumnCount] = {
    "File Name", "Path Name", "Total Lines", "Code Lines", "Comment Lines", "Blank Lines", "Type"};

// Hands `write` the headings, then every row's cells in order, as one array of seven views each
// time, valid for that call only.
template <class Write>
void ForEachRecord(const IRowSource& rows, Write&& write) {
    write(kColumnHeadings);
    std::string scratch[kColumnCount];
    std::string_view cells[kColumnCount];
    for (std::size_t row = 0; row < rows.RowCount(); ++row) {
        for (int column = 0; column < kColumnCount; ++column)
            cells[column] = rows.CellView(row, column, scratch[column]);
        write(cells);
    }
}
