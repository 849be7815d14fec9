// Small, copy-free scans over text, shared by the line reader and the classifiers.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

#if defined(__SSE2__) || defined(_M_X64)
#include <emmintrin.h>
#endif

// The white space that is trimmed from a line: space, tab, CR, LF, vertical tab, form feed.
inline bool IsTrimSpace(char c) {
    // Tab, line feed, vertical tab, form feed and carriage return are the codes 9 to 13.
    return c == ' ' || static_cast<unsigned char>(c - '\t') <= '\r' - '\t';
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

// The first c in [p, end), or end. The first bytes are searched inline, sixteen at a time where
// SSE2 exists: most searches here end within a short line, where a call to memchr costs more
// than the search itself.
inline const char* FindByte(const char* p, const char* end, char c) {
    const char* const inlineEnd = end - p > 64 ? p + 64 : end;
#if defined(__SSE2__) || defined(_M_X64)
    const __m128i wanted = _mm_set1_epi8(c);
    for (; inlineEnd - p >= 16; p += 16) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        const unsigned found =
            static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, wanted)));
        if (found != 0) return p + std::countr_zero(found);
    }
#endif
    for (; p < inlineEnd; ++p) {
        if (*p == c) return p;
    }
    if (p == end) return end;
    const void* hit = std::memchr(p, c, static_cast<std::size_t>(end - p));
    return hit ? static_cast<const char*>(hit) : end;
}

// Position of the first occurrence of the two characters a b at or after from, or npos. The
// candidates are found by the second character, so that a comment line such as " * text" is
// passed over in one search when looking for "*/".
inline std::size_t FindPair(std::string_view s, char a, char b, std::size_t from = 0) {
    if (from + 1 >= s.size()) return std::string_view::npos;
    const char* const data = s.data();
    const char* const end = data + s.size();
    for (const char* second = data + from + 1; second < end; ++second) {
        second = FindByte(second, end, b);
        if (second == end) break;
        if (second[-1] == a) return static_cast<std::size_t>(second - 1 - data);
    }
    return std::string_view::npos;
}

#if defined(__SSE2__) || defined(_M_X64)
// Bit k is set when byte k of the sixteen at p is A or B.
template <char A, char B>
inline unsigned EitherByteMask16(const char* p) {
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    return static_cast<unsigned>(_mm_movemask_epi8(_mm_or_si128(
        _mm_cmpeq_epi8(bytes, _mm_set1_epi8(A)), _mm_cmpeq_epi8(bytes, _mm_set1_epi8(B)))));
}
#endif

// The high bit of byte k is set when byte k of the eight at p is A or B (exact for the lowest
// such byte, which is all that is used): the byte becomes zero after the exclusive or, and
// (v - 0x01..) & ~v & 0x80.. marks the lowest zero byte of v.
template <char A, char B>
inline std::uint64_t EitherByteMask8(const char* p) {
    constexpr std::uint64_t kOnes = 0x0101010101010101u;
    constexpr std::uint64_t kHighs = 0x8080808080808080u;
    std::uint64_t word;
    std::memcpy(&word, p, 8);
    const std::uint64_t as = word ^ (kOnes * static_cast<unsigned char>(A));
    const std::uint64_t bs = word ^ (kOnes * static_cast<unsigned char>(B));
    return ((as - kOnes) & ~as & kHighs) | ((bs - kOnes) & ~bs & kHighs);
}

// The first position in [from, end) that holds A or B, or end. Most lines hold no quote and no
// slash, so this search decides the speed of the C-family classifier: sixteen bytes at a time
// with SSE2, which every x86-64 processor has, otherwise eight at a time in a 64-bit word. The
// last block is loaded so that it ends at end, overlapping bytes already known to match nothing.
template <char A, char B>
inline std::size_t FindEitherByte(std::string_view s, std::size_t from, std::size_t end) {
    const char* const data = s.data();
#if defined(__SSE2__) || defined(_M_X64)
    if (end - from >= 16) {
        for (; from + 16 <= end; from += 16) {
            if (const unsigned found = EitherByteMask16<A, B>(data + from)) {
                return from + static_cast<std::size_t>(std::countr_zero(found));
            }
        }
        const std::size_t base = end - 16;
        if (const unsigned found = EitherByteMask16<A, B>(data + base) >> (from - base)) {
            return from + static_cast<std::size_t>(std::countr_zero(found));
        }
        return end;
    }
#endif
    if constexpr (std::endian::native == std::endian::little) {
        if (end - from >= 8) {
            for (; from + 8 <= end; from += 8) {
                if (const std::uint64_t found = EitherByteMask8<A, B>(data + from)) {
                    return from + static_cast<std::size_t>(std::countr_zero(found)) / 8;
                }
            }
            const std::size_t base = end - 8;
            if (from < end) {
                if (const std::uint64_t found =
                        EitherByteMask8<A, B>(data + base) >> (8 * (from - base))) {
                    return from + static_cast<std::size_t>(std::countr_zero(found)) / 8;
                }
            }
            return end;
        }
    }
    while (from < end && data[from] != A && data[from] != B) ++from;
    return from;
}

inline std::size_t FindQuoteOrSlash(std::string_view s, std::size_t from, std::size_t end) {
    return FindEitherByte<'"', '/'>(s, from, end);
}

inline std::size_t FindQuoteOrBackslash(std::string_view s, std::size_t from, std::size_t end) {
    return FindEitherByte<'"', '\\'>(s, from, end);
}

inline bool ContainsPair(std::string_view s, char a, char b) {
    return FindPair(s, a, b) != std::string_view::npos;
}

inline bool StartsWithPair(std::string_view s, char a, char b) {
    return s.size() >= 2 && s[0] == a && s[1] == b;
}
