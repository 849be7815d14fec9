#pragma once

#include <array>
#include <string>
#include <vector>

#include "core/export/RowSource.h"

// A row source over a plain vector, for the writer tests.
class CVectorRows : public IRowSource {
public:
    using Row = std::array<std::string, 7>;

    CVectorRows() = default;
    CVectorRows(std::initializer_list<Row> rows) : m_rows(rows) {}

    void Add(Row row) { m_rows.push_back(std::move(row)); }
    std::size_t RowCount() const override { return m_rows.size(); }
    std::string CellText(std::size_t row, int column) const override {
        return m_rows.at(row).at(column);
    }

private:
    std::vector<Row> m_rows;
};
