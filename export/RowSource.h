#pragma once

#include <cstddef>
#include <string>

#include "run/FileRow.h"

// What the writers read the per-file rows through: the window's results list or the CLI's
// own row store, by the columns of FileRow.
class IRowSource {
public:
    virtual ~IRowSource() = default;
    virtual std::size_t RowCount() const = 0;
    virtual std::string CellText(std::size_t row, int column) const = 0;
};

inline constexpr int kColumnCount = FileRow::kColumnCount;

// The first line of the text report and of the CSV file.
inline const std::string kColumnHeadings[kColumnCount] = {
    "File Name", "Path Name", "Total Lines", "Code Lines", "Comment Lines", "Blank Lines", "Type"};

// Hands `write` the headings, then every row's cells in order, as one array of seven each time.
template <class Write>
void ForEachRecord(const IRowSource& rows, Write&& write) {
    write(kColumnHeadings);
    std::string cells[kColumnCount];
    for (std::size_t row = 0; row < rows.RowCount(); ++row) {
        for (int column = 0; column < kColumnCount; ++column)
            cells[column] = rows.CellText(row, column);
        write(cells);
    }
}
