// Small, copy-free scans over one line of text, shared by the classifiers.
#pragma once

#include <cstddef>
#include <cstring>
#include <string_view>

// The white space that is trimmed from a line: space, tab, CR, LF, vertical tab, form feed.
inline bool IsTrimSpace(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}

inline std::string_view TrimLeadingSpace(std::string_view s) {
    std::size_t i = 0;
    while (i < s.size() && IsTrimSpace(s[i])) ++i;
    return s.substr(i);
}

inline std::string_view TrimTrailingSpace(std::string_view s) {
    std::size_t n = s.size();
    while (n > 0 && IsTrimSpace(s[n - 1])) --n;
    return s.substr(0, n);
}

inline bool Contains(std::string_view s, char c) {
    return !s.empty() && std::memchr(s.data(), c, s.size()) != nullptr;
}

// Position of the first occurrence of the two characters a b at or after from, or npos.
// memchr finds the candidates, so long lines are skipped at memory speed.
inline std::size_t FindPair(std::string_view s, char a, char b, std::size_t from = 0) {
    const char* const data = s.data();
    const std::size_t n = s.size();
    while (from + 1 < n) {
        const void* hit = std::memchr(data + from, a, n - 1 - from);
        if (hit == nullptr) break;
        const std::size_t at = static_cast<const char*>(hit) - data;
        if (data[at + 1] == b) return at;
        from = at + 1;
    }
    return std::string_view::npos;
}

inline bool ContainsPair(std::string_view s, char a, char b) {
    return FindPair(s, a, b) != std::string_view::npos;
}

inline bool StartsWithPair(std::string_view s, char a, char b) {
    return s.size() >= 2 && s[0] == a && s[1] == b;
}
