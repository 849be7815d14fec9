/*
 * Maps file extensions to kind codes through two parallel vectors, appended to in step and
 * searched from the front, so the earliest of duplicate extensions wins.
 */
#include "engine/ExtensionTable.h"

#include <utility>

#include "engine/AsciiText.h"

void ExtensionTable::Append(std::string extension, FileKind code) {
    m_extensions.push_back(ToLowerAscii(extension));
    m_codes.push_back(code);
}

FileKind ExtensionTable::Find(std::string_view extension) const {
    for (std::size_t i = 0; i < m_extensions.size(); ++i) {
        if (EqualsIgnoringAsciiCase(m_extensions[i], extension)) return m_codes[i];
    }
    // Distinct from 0, a code that entries such as def do hold.
    return -1;
}

ExtensionTable MakeExtensionTable() {
    // Find knows no wildcard: "*" matches only a literal "*", so "xyz" gives -1, not 0.
    static constexpr std::pair<const char*, FileKind> kEntries[] = {
        {"cpp", 1},  {"c", 10},   {"h", 2},    {"txt", 3},   {"wri", 6},  {"tli", 2},
        {"tlh", 2},  {"rc", 5},   {"dsw", 4},  {"hpj", 9},   {"htm", 7},  {"html", 7},
        {"cxx", 1},  {"hpp", 2},  {"def", 0},  {"java", 11}, {"frm", 12}, {"bas", 12},
        {"ctl", 12}, {"cls", 12}, {"asp", 13}, {"jsp", 14},  {"sql", 15}, {"*", 0},
    };
    ExtensionTable table;
    for (const auto& [extension, code] : kEntries) table.Append(extension, code);
    return table;
}
