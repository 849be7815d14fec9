#include "cli/RowStore.h"

#include <algorithm>

namespace {

// A guess at the text of a row (name, folder, four numbers, type) to size the buffer.
constexpr std::size_t kTypicalRowBytes = 96;

// The run reserves in small steps; growing at least twofold keeps the copies linear in total.
template <typename Container>
void ReserveAtLeast(Container& container, std::size_t size) {
    if (size > container.capacity()) container.reserve(std::max(size, 2 * container.capacity()));
}

}  // namespace

void CRowStore::Reserve(std::size_t rows) {
    ReserveAtLeast(m_offsets, rows * kColumnCount);
    ReserveAtLeast(m_strText, rows * kTypicalRowBytes);
}

void CRowStore::Add(const std::array<std::string, kColumnCount>& cells) {
    for (const std::string& cell : cells) {
        m_offsets.push_back(m_strText.size());
        m_strText += cell;
    }
}

std::string CRowStore::CellText(std::size_t row, int column) const {
    std::string scratch;
    return std::string(CellView(row, column, scratch));
}

std::string_view CRowStore::CellView(std::size_t row, int column, std::string&) const {
    if (row >= RowCount() || column < 0 || column >= kColumnCount) return {};
    const std::size_t index = row * kColumnCount + static_cast<std::size_t>(column);
    const std::uint64_t begin = m_offsets[index];
    const std::uint64_t end =
        index + 1 < m_offsets.size() ? m_offsets[index + 1] : m_strText.size();
    return std::string_view(m_strText).substr(begin, end - begin);
}
