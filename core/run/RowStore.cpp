#include "core/run/RowStore.h"

#include <algorithm>

namespace {

// A guess at the length of a full path, to size the text.
constexpr std::size_t kTypicalPathBytes = 64;

// Rows arrive one at a time; growing at least twofold keeps the copies linear in total.
template <typename Container>
void ReserveAtLeast(Container& container, std::size_t size) {
    if (size > container.capacity()) container.reserve(std::max(size, 2 * container.capacity()));
}

}  // namespace

void CRowStore::Add(const CountedFile& file) {
    StoredRow row{};
    row.nOffset = m_text.size();
    row.nLength = static_cast<std::uint32_t>(file.fullPath.size());
    row.nNameStart = static_cast<std::uint32_t>(file.nameStart);
    auto found = m_typeIndex.find(std::string_view(file.typeName));
    if (found == m_typeIndex.end()) {
        found = m_typeIndex.emplace(file.typeName, static_cast<std::uint32_t>(m_types.size())).first;
        m_types.push_back(file.typeName);
    }
    row.nType = found->second;
    row.stats = file.stats;
    m_text += file.fullPath;
    m_rows.push_back(row);
}

void CRowStore::Clear() {
    m_text.clear();
    m_rows.clear();
    m_types.clear();
    m_typeIndex.clear();
}

void CRowStore::Reserve(std::size_t rows) {
    ReserveAtLeast(m_rows, rows);
    ReserveAtLeast(m_text, rows * kTypicalPathBytes);
}

std::string_view CRowStore::FullPath(std::size_t row) const {
    const StoredRow& stored = m_rows[row];
    return std::string_view(m_text).substr(stored.nOffset, stored.nLength);
}

RowView CRowStore::Row(std::size_t row) const {
    const StoredRow& stored = m_rows[row];
    const std::string_view path = FullPath(row);
    const std::size_t nameStart = stored.nNameStart;
    return {path.substr(nameStart), path.substr(0, nameStart == 0 ? 0 : nameStart - 1),
            m_types[stored.nType], stored.stats};
}
