// The search for the next byte that matters to a classifier, many bytes at a time: SSE2 on x86-64,
// AVX2 where the processor has it, eight bytes in a 64-bit word elsewhere, and byte by byte, the
// plain form that the tests hold the others to. Only this search differs between the paths; the
// rules that judge the bytes it finds are the same code for all of them.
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

template <char... Bytes>
inline bool IsAnyOf(char c) {
    return ((c == Bytes) || ...);
}

// Each search returns the first position in [p, end) that holds one of Bytes, or end; p itself
// when it is at or beyond end.
struct CScalarSearch {
    template <char... Bytes>
    static const char* Find(const char* p, const char* end) {
        while (p < end && !IsAnyOf<Bytes...>(*p)) ++p;
        return p;
    }
};

struct CWordSearch {
    template <char... Bytes>
    static const char* Find(const char* p, const char* end) {
        for (; end - p >= 8; p += 8) {
            std::uint64_t word;
            std::memcpy(&word, p, 8);
            if (const std::uint64_t found = (ZeroBytes(word ^ Splat(Bytes)) | ...)) {
                return p + FirstMarked(found);
            }
        }
        return CScalarSearch::Find<Bytes...>(p, end);
    }

private:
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
struct CSse2Search {
    template <char... Bytes>
    static const char* Find(const char* p, const char* end) {
        for (; end - p >= 16; p += 16) {
            const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
            if (const unsigned found = Matches<Bytes...>(bytes)) {
                return p + std::countr_zero(found);
            }
        }
        return CScalarSearch::Find<Bytes...>(p, end);
    }

    // Bit k is set when byte k of the sixteen is one of Bytes.
    template <char First, char... Rest>
    static unsigned Matches(__m128i bytes) {
        __m128i hit = _mm_cmpeq_epi8(bytes, _mm_set1_epi8(First));
        ((hit = _mm_or_si128(hit, _mm_cmpeq_epi8(bytes, _mm_set1_epi8(Rest)))), ...);
        return static_cast<unsigned>(_mm_movemask_epi8(hit));
    }
};
#endif

#ifdef TALLIX_SCAN_AVX2
#define TALLIX_TARGET_AVX2 __attribute__((target("avx2")))
struct CAvx2Search {
    template <char... Bytes>
    TALLIX_TARGET_AVX2 static const char* Find(const char* p, const char* end) {
        // Two blocks a round, so that a long stretch of nothing costs one branch per 64 bytes.
        for (; end - p >= 64; p += 64) {
            const std::uint64_t low = Matches<Bytes...>(p);
            const std::uint64_t high = Matches<Bytes...>(p + 32);
            if (const std::uint64_t found = low | (high << 32)) {
                return p + std::countr_zero(found);
            }
        }
        for (; end - p >= 32; p += 32) {
            if (const std::uint32_t found = Matches<Bytes...>(p)) {
                return p + std::countr_zero(found);
            }
        }
        return CSse2Search::Find<Bytes...>(p, end);
    }

    template <char First, char... Rest>
    TALLIX_TARGET_AVX2 static std::uint32_t Matches(const char* p) {
        const __m256i bytes = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
        __m256i hit = _mm256_cmpeq_epi8(bytes, _mm256_set1_epi8(First));
        ((hit = _mm256_or_si256(hit, _mm256_cmpeq_epi8(bytes, _mm256_set1_epi8(Rest)))), ...);
        return static_cast<std::uint32_t>(_mm256_movemask_epi8(hit));
    }
};

// The body runs with every call inlined into this function, so that the AVX2 search is compiled
// into the classifier's loop instead of being called from it.
template <class Body>
TALLIX_TARGET_AVX2 __attribute__((flatten)) void RunWithAvx2Search(Body& body) {
    body(CAvx2Search{});
}
#endif

// Runs body(search) with the search object of path, or of the fastest path below it that this
// build and processor run. The body is a template over the search, compiled once per path; the
// path is chosen once per file, not once per search.
template <class Body>
void WithScanPath(ScanPath path, Body&& body) {
    switch (path) {
        case ScanPath::kAvx2:
#ifdef TALLIX_SCAN_AVX2
            if (BestScanPath() == ScanPath::kAvx2) {
                RunWithAvx2Search(body);
                return;
            }
#endif
            [[fallthrough]];
        case ScanPath::kSse2:
#ifdef TALLIX_SCAN_SSE2
            body(CSse2Search{});
            return;
#endif
            [[fallthrough]];
        case ScanPath::kWord:
            body(CWordSearch{});
            return;
        case ScanPath::kScalar:
            break;
    }
    body(CScalarSearch{});
}
