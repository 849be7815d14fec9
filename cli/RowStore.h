#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/export/RowSource.h"

// The CLI's store of the rows a run produces, read back by the writers. All cell texts share
// one buffer, so a row costs its text and seven offsets, and no allocation of its own.
class CRowStore : public IRowSource {
public:
    void Reserve(std::size_t rows);
    void Add(const std::array<std::string, kColumnCount>& cells);

    std::size_t RowCount() const override { return m_offsets.size() / kColumnCount; }
    std::string CellText(std::size_t row, int column) const override;
    std::string_view CellView(std::size_t row, int column, std::string& scratch) const override;

private:
    std::string m_strText;                 // every cell, one after the other
    std::vector<std::uint64_t> m_offsets;  // where each cell starts; the next one ends it
};
