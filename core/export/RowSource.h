// A row's cells as text, made in this one place for every report, the list and the clipboard.
#pragma once

#include <charconv>
#include <string_view>

#include "core/run/RowStore.h"

// The first line of the text report and of the CSV file.
inline constexpr std::string_view kColumnHeadings[kColumnCount] = {
    "File Name", "Path Name", "Total Lines", "Code Lines", "Comment Lines", "Blank Lines", "Type"};

// Room for the decimal of a count.
struct CellDigits {
    char text[24];
};

// The text of a cell: the names as they stand, the counts in plain decimal (written into digits,
// so valid as long as it and the row are).
inline std::string_view CellText(const RowView& row, int column, CellDigits& digits) {
    switch (column) {
        case kNameColumn: return row.name;
        case kFolderColumn: return row.folder;
        case kTypeColumn: return row.type;
        default: {
            const std::to_chars_result written =
                std::to_chars(digits.text, digits.text + sizeof digits.text, row.Count(column));
            return std::string_view(digits.text, static_cast<std::size_t>(written.ptr - digits.text));
        }
    }
}

// Hands `write` the headings, then every row's cells in order, as one array of seven views each
// time, valid for that call only.
template <class Write>
void ForEachRecord(const IRowSource& rows, Write&& write) {
    write(kColumnHeadings);
    CellDigits digits[kColumnCount];
    std::string_view cells[kColumnCount];
    for (std::size_t row = 0; row < rows.RowCount(); ++row) {
        const RowView view = rows.Row(row);
        for (int column = 0; column < kColumnCount; ++column)
            cells[column] = CellText(view, column, digits[column]);
        write(cells);
    }
}
