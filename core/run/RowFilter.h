// The rows a user looks for in a long list: those whose path (folder and name) or type holds a
// text, without regard to ASCII case, '*' standing for any run of characters and '?' for one,
// as in the pattern text of a run.
#pragma once

#include <string>
#include <string_view>

#include "core/run/RowStore.h"

// True when text holds a part that pattern matches as a whole, both taken as UTF-8 characters:
// a '?' takes one character, and every other character of the pattern matches the same one (a
// byte that begins no character, or a sequence cut short, counts as a character of its own).
// ASCII letters match without regard to case, and on Windows '/' and '\' match each other.
bool ContainsWildcard(std::string_view pattern, std::string_view text);

class CRowFilter {
public:
    // White space round the text is dropped; an empty text lets every row through.
    explicit CRowFilter(std::string_view text = {});

    bool IsEmpty() const { return m_pattern.empty(); }
    const std::string& Text() const { return m_pattern; }
    // Not for two threads at once: the path is put together in a buffer of the filter's own.
    bool Matches(const RowView& row) const;

private:
    std::string m_pattern;
    mutable std::string m_path;
};
