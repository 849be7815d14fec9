#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// A connection string taken apart into its KEY=value pairs. Keys compare without regard to
// case; a value may be written in braces ({...}, "}}" for a brace inside) or double quotes, so
// that it can hold ';'. The quotes and braces are not part of the value.
class CConnectString {
public:
    // Throws CDatabaseError for a pair without '=', an empty key, a key given twice or an
    // unclosed brace or quote.
    static CConnectString Parse(std::string_view text);

    std::optional<std::string> Find(std::string_view key) const;
    const std::vector<std::pair<std::string, std::string>>& Pairs() const { return m_pairs; }

private:
    std::vector<std::pair<std::string, std::string>> m_pairs;  // keys upper-cased, in order
};

// The blanks the parser drops around keys and plain values: a value that begins or ends with one
// is kept whole only in braces or quotes.
inline constexpr std::string_view kConnectStringBlanks = " \t";
