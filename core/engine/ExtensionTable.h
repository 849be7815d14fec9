// The ordered table that gives a file its kind from its extension.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "core/engine/Records.h"

class ExtensionTable {
public:
    // Stored in lower case (ASCII), without the dot.
    void Append(std::string extension, FileKind code);

    // The code of the first entry equal to extension as a whole, ignoring the case of ASCII
    // letters; -1 when no entry is.
    FileKind Find(std::string_view extension) const;

    std::size_t Size() const { return m_extensions.size(); }
    const std::string& Extension(std::size_t index) const { return m_extensions[index]; }
    FileKind Code(std::size_t index) const { return m_codes[index]; }

private:
    std::vector<std::string> m_extensions;
    std::vector<FileKind> m_codes;
};

// The application's table: 24 entries in their fixed order, "*" last.
ExtensionTable MakeExtensionTable();
