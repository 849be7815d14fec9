#include "core/run/RowStore.h"

#include <algorithm>

namespace {

// A guess at the length of a file name, to size the text.
constexpr std::size_t kTypicalNameBytes = 16;

// Rows arrive one at a time; growing at least twofold keeps the copies linear in total.
template <typename Container>
void ReserveAtLeast(Container& container, std::size_t size) {
    if (size > container.capacity()) container.reserve(std::max(size, 2 * container.capacity()));
}

}  // namespace

std::uint32_t CRowStore::CPool::Intern(std::string_view text) {
    if (m_nLast < m_texts.size() && m_texts[m_nLast] == text) return m_nLast;
    // Not looked up in an empty table: GCC 12's library offsets a null bucket pointer there.
    auto found = m_index.empty() ? m_index.end() : m_index.find(text);
    if (found == m_index.end()) {
        found =
            m_index.emplace(std::string(text), static_cast<std::uint32_t>(m_texts.size())).first;
        m_texts.emplace_back(text);
    }
    m_nLast = found->second;
    return m_nLast;
}

void CRowStore::CPool::Clear() {
    m_texts.clear();
    m_index.clear();
    m_nLast = 0;
}

void CRowStore::Add(const CountedFile& file) {
    const std::string_view name = file.Name();
    StoredRow row{};
    row.nNameOffset = m_names.size();
    row.nNameLength = static_cast<std::uint32_t>(name.size());
    row.nFolder = m_folders.Intern(file.Folder());
    row.nType = m_types.Intern(file.typeName);
    row.stats = file.stats;
    m_names += name;
    m_rows.push_back(row);
}

void CRowStore::Clear() {
    m_names.clear();
    m_rows.clear();
    m_folders.Clear();
    m_types.Clear();
}

void CRowStore::Reserve(std::size_t rows) {
    ReserveAtLeast(m_rows, rows);
    ReserveAtLeast(m_names, rows * kTypicalNameBytes);
}

RowView CRowStore::Row(std::size_t row) const {
    const StoredRow& stored = m_rows[row];
    return {std::string_view(m_names).substr(stored.nNameOffset, stored.nNameLength),
            m_folders.Text(stored.nFolder), m_types.Text(stored.nType), stored.stats};
}
