/*
 * Holds extensions and their kinds in two parallel vectors, where one index names one entry.
 * Append fills both together, and Find walks them in order, so the first of two equal extensions
 * wins and the later one is never found.
 */
#include "core/engine/ExtensionTable.h"

#include <utility>

#include "core/text/AsciiText.h"
#include "core/engine/FileKind.h"

void ExtensionTable::Append(std::string extension, FileKind code) {
    m_extensions.push_back(ToLowerAscii(extension));
    m_codes.push_back(code);
}

FileKind ExtensionTable::Find(std::string_view extension) const {
    for (std::size_t i = 0; i < m_extensions.size(); ++i) {
        if (EqualsIgnoringAsciiCase(m_extensions[i], extension)) return m_codes[i];
    }
    return -1;
}

ExtensionTable MakeExtensionTable() {
    // "*" is an ordinary entry, not a wildcard: Find("xyz") passes all 24 and gives -1, not the 0
    // of "*".
    static constexpr std::pair<const char*, FileKind> kEntries[] = {
        {"cpp", kKindCppSource},   {"c", kKindCSource},   {"h", kKindHeader},
        {"txt", kKindText},        {"wri", kKindWrite},   {"tli", kKindHeader},
        {"tlh", kKindHeader},      {"rc", kKindResource}, {"dsw", kKindWorkspace},
        {"hpj", kKindHelpProject}, {"htm", kKindHtml},    {"html", kKindHtml},
        {"cxx", kKindCppSource},   {"hpp", kKindHeader},  {"def", kKindPlain},
        {"java", kKindJava},       {"frm", kKindBasic},   {"bas", kKindBasic},
        {"ctl", kKindBasic},       {"cls", kKindBasic},   {"asp", kKindAsp},
        {"jsp", kKindJsp},         {"sql", kKindSql},     {"*", kKindPlain},
    };
    ExtensionTable table;
    for (const auto& [extension, code] : kEntries) table.Append(extension, code);
    return table;
}
