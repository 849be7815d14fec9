// The search for the next byte that matters to a classifier, many bytes at a time: SSE2 on x86-64,
// AVX2 where the processor has it, eight bytes in a 64-bit word elsewhere, and byte by byte, the
// plain form that the tests hold the others to. Only this search differs between the paths; the
// rules that judge the bytes it finds are the same code for all of them.
//
// A search serves one window of text at a time (Reset). Find returns the first position in
// [p, end) that holds one of Bytes, SkipBlanks the first that holds neither a space nor a tab;
// either returns end when there is none, and p itself when p is at or beyond end. end is at most
// the window's end, and no byte at or after the window's end is read.
//
// The vector paths also mark whole blocks of kBlockBytes bytes (kBlocks): Marks gives bit k for
// byte p[k] when it is one of Bytes, InkMarks for a byte that is not trimmed white space. Lines
// of source are short, so a block holds a few of them, and a classifier settles the lines that
// need no closer look by arithmetic on the marks instead of one search after another.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#if defined(__SSE2__) || defined(_M_X64)
#define TALLIX_SCAN_SSE2 1
#include <emmintrin.h>
#endif
// The AVX2 path is compiled for its own functions only and chosen at run time, so the program
// still runs on a processor without it.
#if (defined(__x86_64__) || defined(__i386__)) && defined(__GNUC__) && defined(TALLIX_SCAN_SSE2)
#define TALLIX_SCAN_AVX2 1
#include <immintrin.h>
#endif

enum class ScanPath : std::uint8_t { kScalar, kWord, kSse2, kAvx2 };

// The fastest path this build runs on this processor.
ScanPath BestScanPath();
// The paths this build runs on this processor, slowest first.
std::vector<ScanPath> RunnableScanPaths();
const char* ScanPathName(ScanPath path);

// The white space that is trimmed from a line: space, tab, CR, LF, vertical tab, form feed.
inline bool IsTrimSpace(char c) {
    // Tab, line feed, vertical tab, form feed and carriage return are the codes 9 to 13.
    return c == ' ' || static_cast<unsigned char>(c - '\t') <= '\r' - '\t';
}

// The bytes that a block marks, one bit each.
inline constexpr std::size_t kBlockBytes = 64;

template <char... Bytes>
inline bool IsAnyOf(char c) {
    return ((c == Bytes) || ...);
}

struct CScalarSearch {
    static constexpr bool kBlocks = false;
    void Reset(const char*, const char*) {}

    template <char... Bytes>
    const char* Find(const char* p, const char* end) const {
        while (p < end && !IsAnyOf<Bytes...>(*p)) ++p;
        return p;
    }
    const char* SkipBlanks(const char* p, const char* end) const {
        while (p < end && (*p == ' ' || *p == '\t')) ++p;
        return p;
    }
};

struct CWordSearch {
    static constexpr bool kBlocks = false;
    void Reset(const char*, const char*) {}

    template <char... Bytes>
    const char* Find(const char* p, const char* end) const {
        for (; end - p >= 8; p += 8) {
            const std::uint64_t word = Load(p);
            if (const std::uint64_t found = (ZeroBytes(word ^ Splat(Bytes)) | ...)) {
                return p + FirstMarked(found);
            }
        }
        return CScalarSearch().Find<Bytes...>(p, end);
    }
    const char* SkipBlanks(const char* p, const char* end) const {
        constexpr std::uint64_t kHighs = 0x8080808080808080u;
        for (; end - p >= 8; p += 8) {
            const std::uint64_t word = Load(p);
            const std::uint64_t blanks =
                ZeroBytes(word ^ Splat(' ')) | ZeroBytes(word ^ Splat('\t'));
            if (const std::uint64_t other = ~blanks & kHighs) return p + FirstMarked(other);
        }
        return CScalarSearch().SkipBlanks(p, end);
    }

private:
    static std::uint64_t Load(const char* p) {
        std::uint64_t word;
        std::memcpy(&word, p, 8);
        return word;
    }
    static constexpr std::uint64_t Splat(char c) {
        return 0x0101010101010101u * static_cast<unsigned char>(c);
    }
    // The high bit of each byte that is zero, and no other bit: adding 0x7f to the low seven bits
    // carries into the high bit unless they are all clear, so no borrow runs across bytes and the
    // mark is exact in either byte order.
    static std::uint64_t ZeroBytes(std::uint64_t v) {
        constexpr std::uint64_t kLow7 = 0x7f7f7f7f7f7f7f7fu;
        return ~(((v & kLow7) + kLow7) | v | kLow7);
    }
    static std::size_t FirstMarked(std::uint64_t marks) {
        const int bit = std::endian::native == std::endian::little ? std::countr_zero(marks)
                                                                   : std::countl_zero(marks);
        return static_cast<std::size_t>(bit) / 8;
    }
};

#ifdef TALLIX_SCAN_SSE2
// Each byte value in each of 32 bytes, in memory, so that a compare takes it as an operand: built
// in a register, as the compiler would build a constant it can read, each costs three
// instructions where it is used.
struct alignas(32) CSplatTable {
    char bytes[256][32];
};
inline constexpr CSplatTable kSplats = [] {
    CSplatTable table{};
    for (int c = 0; c < 256; ++c) {
        for (char& byte : table.bytes[c]) byte = static_cast<char>(c);
    }
    return table;
}();

inline const CSplatTable& SplatTable() {
    const CSplatTable* table = &kSplats;
#ifdef __GNUC__
    asm("" : "+r"(table));  // hides the bytes from the compiler
#endif
    return *table;
}

template <char C>
inline const char* SplatOf(const CSplatTable& splats) {
    return splats.bytes[static_cast<unsigned char>(C)];
}

struct CSse2Search {
    static constexpr bool kBlocks = true;
    void Reset(const char*, const char*) {}

    template <char... Bytes>
    const char* Find(const char* p, const char* end) const {
        const CSplatTable& splats = SplatTable();
        for (; end - p >= 16; p += 16) {
            if (const unsigned found = Matches<Bytes...>(p, splats)) {
                return p + std::countr_zero(found);
            }
        }
        return CScalarSearch().Find<Bytes...>(p, end);
    }
    const char* SkipBlanks(const char* p, const char* end) const {
        const CSplatTable& splats = SplatTable();
        for (; end - p >= 16; p += 16) {
            if (const unsigned other = ~Matches<' ', '\t'>(p, splats) & 0xffffu) {
                return p + std::countr_zero(other);
            }
        }
        return CScalarSearch().SkipBlanks(p, end);
    }

    template <char... Bytes>
    std::uint64_t Marks(const char* p) const {
        if constexpr (sizeof...(Bytes) == 0) {
            return 0;
        } else {
            const CSplatTable& splats = SplatTable();
            std::uint64_t marks = 0;
            for (int k = 0; k < 4; ++k) {
                marks |= std::uint64_t{Matches<Bytes...>(p + 16 * k, splats)} << (16 * k);
            }
            return marks;
        }
    }
    std::uint64_t InkMarks(const char* p) const {
        const CSplatTable& splats = SplatTable();
        std::uint64_t marks = 0;
        for (int k = 0; k < 4; ++k) {
            marks |= std::uint64_t{InkMatches(p + 16 * k, splats)} << (16 * k);
        }
        return marks;
    }
    // Bit k is set when byte k of the sixteen at p is not trimmed white space: a space, or one of
    // the codes 9 to 13, which are the ones at most 4 above 9.
    static unsigned InkMatches(const char* p, const CSplatTable& splats) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        const __m128i fromTab = _mm_sub_epi8(bytes, Splat<'\t'>(splats));
        const __m128i control =
            _mm_cmpeq_epi8(_mm_min_epu8(fromTab, Splat<'\r' - '\t'>(splats)), fromTab);
        const __m128i space = _mm_cmpeq_epi8(bytes, Splat<' '>(splats));
        return ~static_cast<unsigned>(_mm_movemask_epi8(_mm_or_si128(control, space))) & 0xffffu;
    }

    // Bit k is set when byte k of the sixteen at p is one of Bytes.
    template <char... Bytes>
    static unsigned Matches(const char* p, const CSplatTable& splats) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        __m128i hit = _mm_setzero_si128();
        ((hit = _mm_or_si128(hit, _mm_cmpeq_epi8(bytes, Splat<Bytes>(splats)))), ...);
        return static_cast<unsigned>(_mm_movemask_epi8(hit));
    }
    template <char C>
    static __m128i Splat(const CSplatTable& splats) {
        return _mm_load_si128(reinterpret_cast<const __m128i*>(SplatOf<C>(splats)));
    }
};
#endif

#ifdef TALLIX_SCAN_AVX2
// With the bit instructions that every processor with AVX2 has, and that the search for lines in
// a block's marks leans on: counting bits, and finding and clearing the lowest of them.
#define TALLIX_TARGET_AVX2 __attribute__((target("avx2,bmi,bmi2,popcnt")))
struct CAvx2Search {
    static constexpr bool kBlocks = true;
    void Reset(const char*, const char*) {}

    // Most searches end within a line, so its first 32 bytes are looked at in one go; past them a
    // long stretch of nothing costs one branch per 64 bytes. (Sixteen bytes at a time first, as
    // SSE2 does, suits only lines shorter than real sources have.)
    template <char... Bytes>
    TALLIX_TARGET_AVX2 const char* Find(const char* p, const char* end) const {
        const CSplatTable& splats = SplatTable();
        if (end - p >= 32) {
            if (const std::uint32_t found = Matches<Bytes...>(p, splats)) {
                return p + std::countr_zero(found);
            }
            p += 32;
        }
        for (; end - p >= 64; p += 64) {
            const std::uint64_t low = Matches<Bytes...>(p, splats);
            const std::uint64_t high = Matches<Bytes...>(p + 32, splats);
            if (const std::uint64_t found = low | (high << 32)) {
                return p + std::countr_zero(found);
            }
        }
        return CSse2Search().Find<Bytes...>(p, end);
    }
    // Leading white space is short.
    TALLIX_TARGET_AVX2 const char* SkipBlanks(const char* p, const char* end) const {
        return CSse2Search().SkipBlanks(p, end);
    }

    template <char... Bytes>
    TALLIX_TARGET_AVX2 std::uint64_t Marks(const char* p) const {
        if constexpr (sizeof...(Bytes) == 0) {
            return 0;
        } else {
            const CSplatTable& splats = SplatTable();
            return Matches<Bytes...>(p, splats) |
                   (std::uint64_t{Matches<Bytes...>(p + 32, splats)} << 32);
        }
    }
    TALLIX_TARGET_AVX2 std::uint64_t InkMarks(const char* p) const {
        return InkMatches(p) | (std::uint64_t{InkMatches(p + 32)} << 32);
    }

    // Bit k is set when byte k of the 32 at p is one of Bytes.
    template <char... Bytes>
    TALLIX_TARGET_AVX2 static std::uint32_t Matches(const char* p, const CSplatTable& splats) {
        const __m256i bytes = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
        __m256i hit = _mm256_setzero_si256();
        ((hit = _mm256_or_si256(hit, _mm256_cmpeq_epi8(bytes, Splat<Bytes>(splats)))), ...);
        return static_cast<std::uint32_t>(_mm256_movemask_epi8(hit));
    }
    // Bit k is set when byte k of the 32 at p is not trimmed white space. Each white space byte
    // (space, tab, CR, LF, vertical tab, form feed) is the only one with its low four bits, so a
    // table of them by those bits gives each white space byte back, and no other byte.
    TALLIX_TARGET_AVX2 static std::uint32_t InkMatches(const char* p) {
        const __m256i bytes = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
        const __m256i spaces = _mm256_setr_epi8(' ', 0, 0, 0, 0, 0, 0, 0, 0, '\t', '\n', '\v', '\f',
                                                '\r', 0, 0, ' ', 0, 0, 0, 0, 0, 0, 0, 0, '\t', '\n',
                                                '\v', '\f', '\r', 0, 0);
        const __m256i white = _mm256_cmpeq_epi8(_mm256_shuffle_epi8(spaces, bytes), bytes);
        return ~static_cast<std::uint32_t>(_mm256_movemask_epi8(white));
    }
    template <char C>
    TALLIX_TARGET_AVX2 static __m256i Splat(const CSplatTable& splats) {
        return _mm256_load_si256(reinterpret_cast<const __m256i*>(SplatOf<C>(splats)));
    }
};
#endif

// The paths, each with the search of its kind. A classifier names the bytes it looks for most
// (Eager), which a search may prepare for.
struct CScalarPath {
    template <char... Eager>
    using Search = CScalarSearch;
};
struct CWordPath {
    template <char... Eager>
    using Search = CWordSearch;
};
#ifdef TALLIX_SCAN_SSE2
struct CSse2Path {
    template <char... Eager>
    using Search = CSse2Search;
};
#endif
#ifdef TALLIX_SCAN_AVX2
struct CAvx2Path {
    template <char... Eager>
    using Search = CAvx2Search;
};

// The body runs with every call inlined into this function, so that the AVX2 search is compiled
// into the classifier's loop instead of being called from it.
template <class Body>
TALLIX_TARGET_AVX2 __attribute__((flatten)) void RunWithAvx2Path(Body& body) {
    body(CAvx2Path{});
}
#endif

// Runs body(path) with the path object of path, or of the fastest path below it that this build
// and processor run. The body is a template over the path, compiled once per path; the path is
// chosen once per file, not once per search.
template <class Body>
void WithScanPath(ScanPath path, Body&& body) {
    switch (path) {
        case ScanPath::kAvx2:
#ifdef TALLIX_SCAN_AVX2
            if (BestScanPath() == ScanPath::kAvx2) {
                RunWithAvx2Path(body);
                return;
            }
#endif
            [[fallthrough]];
        case ScanPath::kSse2:
#ifdef TALLIX_SCAN_SSE2
            body(CSse2Path{});
            return;
#endif
            [[fallthrough]];
        case ScanPath::kWord:
            body(CWordPath{});
            return;
        case ScanPath::kScalar:
            break;
    }
    body(CScalarPath{});
}
