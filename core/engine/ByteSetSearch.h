// The searches of TextScan.h for a set of bytes that is known only when the program runs: the
// table's classifier looks for the first bytes of one language's markers, which its data file
// gives. Every path has them, with the same meaning as Find and Marks over a fixed set. The AVX2
// path tells the members of any set of ASCII bytes with two table lookups by nibble, whatever the
// size of the set; SSE2 and the 64-bit word compare with each member in turn.
#pragma once

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "core/engine/TextScan.h"

// A set of ASCII bytes, or of every byte.
class CByteSet {
public:
    // Members beyond ASCII are not taken: the markers of the table are ASCII.
    void Add(char c) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x80 || Has(c)) return;
        m_bits[byte >> 6] |= std::uint64_t{1} << (byte & 63);
        m_members[m_nMembers++] = c;
        m_low[byte & 15] |= static_cast<std::uint8_t>(1u << (byte >> 4));
        m_low[16 + (byte & 15)] = m_low[byte & 15];
    }
    void AddAll() { m_bAll = true; }
    void Add(const CByteSet& other) {
        if (other.m_bAll) m_bAll = true;
        for (int k = 0; k < other.m_nMembers; ++k) Add(other.m_members[k]);
    }

    bool Has(char c) const {
        const auto byte = static_cast<unsigned char>(c);
        return m_bAll || ((m_bits[byte >> 6] >> (byte & 63)) & 1) != 0;
    }
    bool All() const { return m_bAll; }
    bool Empty() const { return !m_bAll && m_nMembers == 0; }
    int Size() const { return m_nMembers; }
    char Member(int k) const { return m_members[k]; }
    // Bit h of entry l (in both halves) is set when the byte 16 h + l is a member.
    const std::uint8_t* LowNibbleTable() const { return m_low; }

private:
    alignas(32) std::uint8_t m_low[32] = {};
    std::uint64_t m_bits[4] = {};
    char m_members[128] = {};
    int m_nMembers = 0;
    bool m_bAll = false;
};

// A set that a quiet rule names, cheap to copy and tested with IsIn as a fixed set is, with the
// same set and the line feed, which the search for a quiet line's end looks for.
struct CByteSetRef {
    const CByteSet* set = nullptr;
    const CByteSet* withLineFeed = nullptr;
};

inline bool IsIn(char c, CByteSetRef ref) { return ref.set->Has(c); }

// The strings that a block of code can follow by itself, of one or two kinds: each opens and
// closes with the same byte, and an escape takes the next byte into it. Between its quotes,
// paired up in the block, the bytes of set open nothing, so that a line whose strings close on it
// is not loud for them. What the pairing cannot tell is loud instead: a string still open at a
// line's end, an escape outside a string, a quote of one kind inside a string of the other
// (either may hold the other), a quote that a longer opening may take (run quotes in a row, or
// after one of before), a character literal's quote inside a string (the literal may hold the
// quote), and a quote, escape or byte of before at the end of a block, which the next block would
// have to know.
struct CQuoteKind {
    char quote = '\0';
    char escape = '\0';  // none when '\0'
    CByteSet before;
    int run = 0;  // none when 0
};

// What a byte of code begins, of the comments that the blocks settle.
enum class CommentStart : std::uint8_t { kNone, kLine, kBlock };

struct CQuoteRule {
    CQuoteKind kinds[2];
    int count = 0;
    CByteSet hidden;         // the quotes of character literals
    CByteSet hiddenEscapes;  // their escapes
    int literalBytes = 0;    // the most from a literal's opening quote to its closing one
    // A rule byte that only begins openings of two bytes or more (C's "/" of "//" and "/*"),
    // loud only before one of their second bytes, followers.
    char leading = '\0';
    CByteSet followers;
    // A line comment marker of one or two bytes that the blocks can find by themselves: nothing
    // else of the language holds its first byte, but for openings that begin with it and differ
    // from it in their second byte. A line that it ends is settled in the block, as a comment or
    // as a line of code and comment, without a closer look.
    char marker[2] = {};
    int markerSize = 0;
    // A block comment of two bytes that open it and two that close it, without nesting, whose
    // opening stands alone as the marker does: one that closes in the window is passed over.
    char blockOpen[2] = {};
    char blockClose[2] = {};
    bool blockSettles = false;
    int blockRule = 0;  // its index among the language's block comments

    // The loud bytes of the block at p, with set the rule bytes of code and lineFeeds the block's
    // line feeds; inside tells of each kind whether the block begins inside a string of it (bit
    // k for kind k), and is set for the next block.
    template <class Search>
    std::uint64_t LoudMarks(const Search& search, const char* p, const CByteSet& set,
                            std::uint64_t lineFeeds, std::uint64_t& inside) const {
        const CQuoteKind& first = kinds[0];
        const CQuoteKind& second = kinds[1];
        std::uint64_t rules = search.MarksIn(p, set);
        if (leading != '\0') {
            const std::uint64_t leads = search.MarksOfByte(p, leading);
            if (leads != 0) {
                rules = (rules & ~leads) | (leads & ((search.MarksIn(p, followers) >> 1) | kLast));
            }
        }
        const std::uint64_t quotes1 = search.MarksOfByte(p, first.quote);
        const std::uint64_t escapes1 =
            first.escape == '\0' ? 0 : search.MarksOfByte(p, first.escape);
        if (count == 1) {
            // Most blocks of code hold no string.
            if ((quotes1 | inside) == 0) return rules | (escapes1 & kLast);
            const std::uint64_t strings = Strings(quotes1, escapes1, inside, 0);
            return Loud(search, p, rules, lineFeeds, strings, quotes1, escapes1) |
                   Taken(search, p, first, quotes1);
        }
        const std::uint64_t quotes2 = search.MarksOfByte(p, second.quote);
        std::uint64_t escapes2 = escapes1;
        if (second.escape != first.escape) {
            escapes2 = second.escape == '\0' ? 0 : search.MarksOfByte(p, second.escape);
        }
        if ((quotes1 | quotes2 | inside) == 0) return rules | ((escapes1 | escapes2) & kLast);
        const std::uint64_t strings1 = Strings(quotes1, escapes1, inside, 0);
        const std::uint64_t strings2 = Strings(quotes2, escapes2, inside, 1);
        return Loud(search, p, rules, lineFeeds, strings1 | strings2, quotes1 | quotes2,
                    escapes1 | escapes2) |
               (quotes1 & strings2) | (quotes2 & strings1) | Taken(search, p, first, quotes1) |
               Taken(search, p, second, quotes2);
    }

    // The closes of the settled block comment in the block at p, which reads p[64] too.
    template <class Search>
    std::uint64_t BlockCloses(const Search& search, const char* p) const {
        const std::uint64_t seconds = search.MarksOfByte(p, blockClose[1]);
        const std::uint64_t last = p[64] == blockClose[1];
        return search.MarksOfByte(p, blockClose[0]) & ((seconds >> 1) | (last << 63));
    }
    // What the bytes at p[at] begin, at < 64: the settled line or block comment, or neither.
    // Reads p[at + 1] only when at < 63, and back from p[at] to from at most, which is at or
    // before the start of its line.
    template <class Search>
    CommentStart CommentAt(const Search& search, const char* p, int at, const char* from) const {
        const char c = p[at];
        CommentStart start = CommentStart::kNone;
        if (markerSize == 1 && c == marker[0]) {
            start = CommentStart::kLine;
        } else if (at < 63) {
            if (markerSize == 2 && c == marker[0] && p[at + 1] == marker[1]) {
                start = CommentStart::kLine;
            } else if (blockSettles && c == blockOpen[0] && p[at + 1] == blockOpen[1]) {
                start = CommentStart::kBlock;
            }
        }
        // The pairing leaves character literals alone, as whatever else they hide makes the line
        // loud by itself; a marker they hide would be settled.
        if (start != CommentStart::kNone && MayBeInLiteral(search, p, at, from)) {
            return CommentStart::kNone;
        }
        return start;
    }

private:
    static constexpr std::uint64_t kLast = std::uint64_t{1} << 63;

    // Whether the byte of code at p[at] may stand inside a character literal that opens before it
    // on its line: right after its quote, in the character of several bytes that its quote
    // begins, or after its quote and an escape with no closing quote between. Reads back to from
    // at most. Most comments have no quote of a literal shortly before them in their block.
    template <class Search>
    bool MayBeInLiteral(const Search& search, const char* p, int at, const char* from) const {
        if (hidden.Empty()) return false;
        const char* const m = p + at;
        const std::ptrdiff_t reach = std::min<std::ptrdiff_t>(m - from, literalBytes - 1);
        if (reach <= at) {
            const std::uint64_t below = (std::uint64_t{1} << at) - 1;
            const std::uint64_t near = below & ~((std::uint64_t{1} << (at - reach)) - 1);
            if ((search.MarksIn(p, hidden) & near) == 0) return false;
        }
        for (std::ptrdiff_t k = 1; k <= reach; ++k) {
            const char* const q = m - k;
            if (*q == '\n') return false;
            if (!hidden.Has(*q)) continue;
            if (k == 1 || (k <= 4 && static_cast<unsigned char>(q[1]) >= 0xc0)) return true;
            if (!hiddenEscapes.Has(q[1])) continue;
            const char* close = q + 3;
            while (close < m && *close != *q) ++close;
            if (close >= m) return true;
        }
        return false;
    }

    // The strings of one kind, from each opening quote up to its closing one, which is not among
    // them; bit k of inside carries them from block to block.
    static std::uint64_t Strings(std::uint64_t quotes, std::uint64_t escapes, std::uint64_t& inside,
                                 int k) {
        std::uint64_t strings = quotes & ~Escaped(escapes);
        for (int shift = 1; shift < 64; shift *= 2) strings ^= strings << shift;
        strings ^= 0 - ((inside >> k) & 1);
        inside = (inside & ~(std::uint64_t{1} << k)) | ((strings >> 63) << k);
        return strings;
    }
    template <class Search>
    std::uint64_t Loud(const Search& search, const char* p, std::uint64_t rules,
                       std::uint64_t lineFeeds, std::uint64_t strings, std::uint64_t quotes,
                       std::uint64_t escapes) const {
        std::uint64_t loud = (rules & ~(quotes | strings)) | (escapes & ~strings) |
                             (lineFeeds & strings) | ((quotes | escapes) & kLast);
        if (!hidden.Empty()) loud |= search.MarksIn(p, hidden) & strings;
        return loud;
    }
    // The quotes of kind that a longer opening may take.
    template <class Search>
    static std::uint64_t Taken(const Search& search, const char* p, const CQuoteKind& kind,
                               std::uint64_t quotes) {
        std::uint64_t loud = 0;
        if (!kind.before.Empty()) {
            const std::uint64_t marks = search.MarksIn(p, kind.before);
            loud |= (quotes & (marks << 1)) | (marks & kLast);
        }
        if (kind.run > 0) {
            std::uint64_t runs = quotes;
            for (int k = 1; k < kind.run; ++k) runs &= quotes >> k;
            loud |= runs;
        }
        return loud;
    }
    // The bytes after an odd number of escapes in a row.
    static std::uint64_t Escaped(std::uint64_t escapes) {
        constexpr std::uint64_t kEven = 0x5555555555555555u;
        const std::uint64_t starts = escapes & ~(escapes << 1);
        const std::uint64_t evenEnds = (escapes + (starts & kEven)) & ~escapes;
        const std::uint64_t oddEnds = (escapes + (starts & ~kEven)) & ~escapes;
        return (evenEnds & ~kEven) | (oddEnds & kEven);
    }
};

// The rule bytes of code together with the string that the blocks pair up.
struct CQuotedSetRef {
    const CByteSet* set = nullptr;
    const CByteSet* withLineFeed = nullptr;
    const CQuoteRule* quotes = nullptr;
    // What a line of code and comment adds to each, by the method.
    int mixedCode = 1;
    int mixedComment = 1;
};

inline bool IsIn(char c, CQuotedSetRef ref) { return ref.set->Has(c); }

struct CScalarSetSearch : CScalarSearch {
    const char* FindIn(const char* p, const char* end, const CByteSet& set) const {
        if (set.All()) return p < end ? p : end;
        while (p < end && !set.Has(*p)) ++p;
        return p;
    }
};

struct CWordSetSearch : CWordSearch {
    const char* FindIn(const char* p, const char* end, const CByteSet& set) const {
        if (set.All() || set.Empty()) return CScalarSetSearch().FindIn(p, end, set);
        for (; end - p >= 8; p += 8) {
            std::uint64_t word;
            std::memcpy(&word, p, 8);
            std::uint64_t found = 0;
            for (int k = 0; k < set.Size(); ++k) {
                found |= ZeroBytes(
                    word ^ (0x0101010101010101u * static_cast<unsigned char>(set.Member(k))));
            }
            if (found != 0) {
                const int bit = std::endian::native == std::endian::little
                                    ? std::countr_zero(found)
                                    : std::countl_zero(found);
                return p + bit / 8;
            }
        }
        return CScalarSetSearch().FindIn(p, end, set);
    }

private:
    // As CWordSearch's: the high bit of each zero byte, exactly.
    static std::uint64_t ZeroBytes(std::uint64_t v) {
        constexpr std::uint64_t kLow7 = 0x7f7f7f7f7f7f7f7fu;
        return ~(((v & kLow7) + kLow7) | v | kLow7);
    }
};

#ifdef TALLIX_SCAN_SSE2
struct CSse2SetSearch : CSse2Search {
    const char* FindIn(const char* p, const char* end, const CByteSet& set) const {
        if (set.All() || set.Empty()) return CScalarSetSearch().FindIn(p, end, set);
        for (; end - p >= 16; p += 16) {
            if (const unsigned found = MatchesIn(p, set)) return p + std::countr_zero(found);
        }
        return CScalarSetSearch().FindIn(p, end, set);
    }
    std::uint64_t MarksIn(const char* p, const CByteSet& set) const {
        if (set.All()) return ~std::uint64_t{0};
        if (set.Empty()) return 0;
        std::uint64_t marks = 0;
        for (int k = 0; k < 4; ++k) marks |= std::uint64_t{MatchesIn(p + 16 * k, set)} << (16 * k);
        return marks;
    }
    // The marks of one byte, which a set of one compares at less cost.
    std::uint64_t MarksOfByte(const char* p, char c) const {
        const __m128i splat = _mm_set1_epi8(c);
        std::uint64_t marks = 0;
        for (int k = 0; k < 4; ++k) {
            const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16 * k));
            marks |= std::uint64_t{static_cast<unsigned>(
                         _mm_movemask_epi8(_mm_cmpeq_epi8(bytes, splat)))}
                     << (16 * k);
        }
        return marks;
    }
    static unsigned MatchesIn(const char* p, const CByteSet& set) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        const CSplatTable& splats = SplatTable();
        __m128i hit = _mm_setzero_si128();
        for (int k = 0; k < set.Size(); ++k) {
            const __m128i splat = _mm_load_si128(reinterpret_cast<const __m128i*>(
                splats.bytes[static_cast<unsigned char>(set.Member(k))]));
            hit = _mm_or_si128(hit, _mm_cmpeq_epi8(bytes, splat));
        }
        return static_cast<unsigned>(_mm_movemask_epi8(hit));
    }
};
#endif

#ifdef TALLIX_SCAN_AVX2
struct CAvx2SetSearch : CAvx2Search {
    TALLIX_TARGET_AVX2 const char* FindIn(const char* p, const char* end,
                                          const CByteSet& set) const {
        // An empty set's table marks nothing, and needs no test of its own.
        if (set.All()) return CScalarSetSearch().FindIn(p, end, set);
        const __m256i low = LowTable(set);
        if (end - p >= 32) {
            if (const std::uint32_t found = MatchesIn(p, low)) return p + std::countr_zero(found);
            p += 32;
        }
        for (; end - p >= 64; p += 64) {
            const std::uint64_t found =
                MatchesIn(p, low) | (std::uint64_t{MatchesIn(p + 32, low)} << 32);
            if (found != 0) return p + std::countr_zero(found);
        }
        for (; end - p >= 32; p += 32) {
            if (const std::uint32_t found = MatchesIn(p, low)) return p + std::countr_zero(found);
        }
        return CScalarSetSearch().FindIn(p, end, set);
    }
    TALLIX_TARGET_AVX2 std::uint64_t MarksIn(const char* p, const CByteSet& set) const {
        if (set.All()) return ~std::uint64_t{0};
        const __m256i low = LowTable(set);
        return MatchesIn(p, low) | (std::uint64_t{MatchesIn(p + 32, low)} << 32);
    }

    TALLIX_TARGET_AVX2 std::uint64_t MarksOfByte(const char* p, char c) const {
        const __m256i splat = _mm256_set1_epi8(c);
        const __m256i low = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
        const __m256i high = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + 32));
        const auto lowMarks =
            static_cast<std::uint32_t>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(low, splat)));
        const auto highMarks =
            static_cast<std::uint32_t>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(high, splat)));
        return lowMarks | (std::uint64_t{highMarks} << 32);
    }

private:
    TALLIX_TARGET_AVX2 static __m256i LowTable(const CByteSet& set) {
        return _mm256_load_si256(reinterpret_cast<const __m256i*>(set.LowNibbleTable()));
    }
    // A byte 16 h + l is a member when bit h of the low table's entry l is set; the high table
    // gives bit h for each h of ASCII and nothing for the bytes above it.
    TALLIX_TARGET_AVX2 static std::uint32_t MatchesIn(const char* p, __m256i low) {
        const __m256i high = _mm256_setr_epi8(1, 2, 4, 8, 16, 32, 64, -128, 0, 0, 0, 0, 0, 0, 0, 0,
                                              1, 2, 4, 8, 16, 32, 64, -128, 0, 0, 0, 0, 0, 0, 0, 0);
        const __m256i nibble = _mm256_set1_epi8(0x0f);
        const __m256i bytes = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
        const __m256i lowBits = _mm256_shuffle_epi8(low, _mm256_and_si256(bytes, nibble));
        const __m256i highBits =
            _mm256_shuffle_epi8(high, _mm256_and_si256(_mm256_srli_epi16(bytes, 4), nibble));
        const __m256i none =
            _mm256_cmpeq_epi8(_mm256_and_si256(lowBits, highBits), _mm256_setzero_si256());
        return ~static_cast<std::uint32_t>(_mm256_movemask_epi8(none));
    }
};
#endif

// The set search of each path of TextScan.h.
template <class Path>
struct CSetSearchOf;
template <>
struct CSetSearchOf<CScalarPath> {
    using Type = CScalarSetSearch;
};
template <>
struct CSetSearchOf<CWordPath> {
    using Type = CWordSetSearch;
};
#ifdef TALLIX_SCAN_SSE2
template <>
struct CSetSearchOf<CSse2Path> {
    using Type = CSse2SetSearch;
};
#endif
#ifdef TALLIX_SCAN_AVX2
template <>
struct CSetSearchOf<CAvx2Path> {
    using Type = CAvx2SetSearch;
};
#endif
