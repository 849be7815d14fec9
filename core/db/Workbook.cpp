/*
 * Pools the texts of the cells: a repeated text gets its first index again.
 */
#include "core/db/Workbook.h"

std::uint32_t CWorkbook::AddString(std::string_view text) {
    const auto [it, added] =
        m_index.try_emplace(std::string(text), static_cast<std::uint32_t>(m_strings.size()));
    if (added) m_strings.push_back(it->first);
    return it->second;
}
