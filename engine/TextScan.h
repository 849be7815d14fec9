// Small, copy-free scans over one line of text, shared by the classifiers.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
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
// memchr finds the candidates by the second character, so that a comment line such as
// " * text" is passed over in one call when searching for "*/".
inline std::size_t FindPair(std::string_view s, char a, char b, std::size_t from = 0) {
    const char* const data = s.data();
    const std::size_t n = s.size();
    for (std::size_t second = from + 1; second < n;) {
        const void* hit = std::memchr(data + second, b, n - second);
        if (hit == nullptr) break;
        const std::size_t at = static_cast<std::size_t>(static_cast<const char*>(hit) - data);
        if (data[at - 1] == a) return at - 1;
        second = at + 1;
    }
    return std::string_view::npos;
}

// The first position in [from, end) that holds a double quote or a slash, or end. Tests eight
// bytes at a time: a byte equal to the one searched for becomes zero after the exclusive or, and
// (v - 0x01..) & ~v & 0x80.. marks the lowest zero byte of v exactly.
inline std::size_t FindQuoteOrSlash(std::string_view s, std::size_t from, std::size_t end) {
    const char* const data = s.data();
    if constexpr (std::endian::native == std::endian::little) {
        constexpr std::uint64_t kOnes = 0x0101010101010101u;
        constexpr std::uint64_t kHighs = 0x8080808080808080u;
        for (; from + 8 <= end; from += 8) {
            std::uint64_t word;
            std::memcpy(&word, data + from, 8);
            const std::uint64_t quotes = word ^ (kOnes * '"');
            const std::uint64_t slashes = word ^ (kOnes * '/');
            const std::uint64_t found =
                ((quotes - kOnes) & ~quotes & kHighs) | ((slashes - kOnes) & ~slashes & kHighs);
            if (found != 0) return from + static_cast<std::size_t>(std::countr_zero(found)) / 8;
        }
    }
    while (from < end && data[from] != '"' && data[from] != '/') ++from;
    return from;
}

inline bool ContainsPair(std::string_view s, char a, char b) {
    return FindPair(s, a, b) != std::string_view::npos;
}

inline bool StartsWithPair(std::string_view s, char a, char b) {
    return s.size() >= 2 && s[0] == a && s[1] == b;
}
