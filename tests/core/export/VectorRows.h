#pragma once

#include <gtest/gtest.h>

#include <array>
#include <charconv>
#include <string>
#include <vector>

#include "core/export/RowSource.h"

// A row source over a plain vector of cells as the reports write them, for the writer tests.
class CVectorRows : public IRowSource {
public:
    // Name, folder, the four counts in decimal, type.
    using Cells = std::array<std::string, kColumnCount>;

    CVectorRows() = default;
    CVectorRows(std::initializer_list<Cells> rows) {
        for (const Cells& row : rows) Add(row);
    }

    void Add(Cells cells) {
        FileStats stats;
        std::int64_t* counts[] = {&stats.nTotal, &stats.nCode, &stats.nComment, &stats.nBlank};
        for (int column = kTotalColumn; column <= kBlankColumn; ++column) {
            const std::string& text = cells[static_cast<std::size_t>(column)];
            std::int64_t& count = *counts[column - kTotalColumn];
            const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), count);
            if (error != std::errc() || end != text.data() + text.size())
                ADD_FAILURE() << "not a count: '" << text << "'";
        }
        m_rows.push_back({std::move(cells), stats});
    }
    // A cell as the reports write it.
    std::string Cell(std::size_t row, int column) const {
        CellDigits digits;
        return std::string(CellText(Row(row), column, digits));
    }
    std::size_t RowCount() const override { return m_rows.size(); }
    RowView Row(std::size_t row) const override {
        const Stored& stored = m_rows.at(row);
        return {stored.cells[kNameColumn], stored.cells[kFolderColumn], stored.cells[kTypeColumn],
                stored.stats};
    }

private:
    struct Stored {
        Cells cells;
        FileStats stats;
    };
    std::vector<Stored> m_rows;
};
