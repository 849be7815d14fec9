// The reading rule that all classifiers share, applied as the bytes stream through the reader's
// windows: a line ends at a line feed, and a carriage return directly before it is dropped; a
// last line without a line feed still counts. Every line adds 1 to nTotal and loses its leading
// white space; a line that is then empty adds 1 to nBlank; the others are judged by the
// classifier, byte by byte as they pass, with a fixed state per line.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <type_traits>

#include "core/engine/Records.h"
#include "core/engine/TextReader.h"
#include "core/engine/TextScan.h"

// Bytes that a rule names, for a search to find or mark and a character to be tested against.
template <char... Bytes>
struct CBytes {};

template <char... Bytes>
bool IsIn(char c, CBytes<Bytes...>) {
    return IsAnyOf<Bytes...>(c);
}

// What a quiet line counts as.
enum class QuietClass : std::uint8_t { kCode, kComment, kNeither, kJudged };

// How the lines go in one state of a classifier. A line holding none of Loud needs no closer look
// unless its first character after the trim is one of LoudFirst; then it is a comment when that
// character is one of CommentFirst, and otherwise what other says. A first character of
// CommentFirst that is also one of Loud is not loud there: it makes the line a comment whatever
// follows, as a one-character line comment marker does. The sets are CBytes, fixed when the
// classifier is compiled, or sets that a search tells at run time (see ByteSetSearch.h).
template <class Loud, class LoudFirst = CBytes<>, class CommentFirst = CBytes<>>
struct CQuietRule {
    QuietClass other;
    [[no_unique_address]] Loud loud;
    [[no_unique_address]] LoudFirst loudFirst;
    [[no_unique_address]] CommentFirst commentFirst;

    constexpr CQuietRule(QuietClass o, Loud l = {}, LoudFirst lf = {}, CommentFirst cf = {})
        : other(o), loud(l), loudFirst(lf), commentFirst(cf) {}

    QuietClass ClassOf(char first) const {
        if (IsIn(first, loudFirst)) return QuietClass::kJudged;
        return IsIn(first, commentFirst) ? QuietClass::kComment : other;
    }
};

// Whether the loud bytes of a rule come with the comments that the blocks settle themselves
// (see ByteSetSearch.h).
template <class Loud>
inline constexpr bool kSettlesComments = requires(const Loud& loud) {
    loud.quotes->markerSize;
};

// The part of a classifier that follows lines through the windows, with the search of Search.
// Judge provides:
//   auto WithQuietRule(Use use)            returns use(rule), with the CQuietRule of the present
//                                          state
//   const char* StartLine(const char* p)   judging of a line that is not quiet, from its first
//                                          character p; returns where it goes on
//   const char* JudgeLine(const char* p)   judges on from p; either ends the line with EndLineAt
//                                          and returns what it gives, or returns the position to
//                                          go on from in the next window (at or after limit)
//   void ResumeInBlockComment(quotes)      only with a rule that settles comments: the next line
//                                          begins inside the block comment that quotes settles
// and counts nTotal itself for each line it judges, so that it can log the line by its number.
// Most lines are quiet; they are found whole in a window and counted without a character scan.
template <class Judge, class Search>
class CLineScan {
public:
    explicit CLineScan(FileStats& stats) : m_stats(stats) {}

    // Scans a window; returns the position that the next window has to begin with.
    const char* Scan(const CTextWindow& window) {
        m_pBegin = window.begin;
        m_pLimit = window.limit;
        m_pEofEnd = window.eof ? window.end : nullptr;
        m_nOffset = window.offset;
        m_search.Reset(window.begin, window.end);
        const char* p = window.begin;
        // White space of a line that began in an earlier window.
        bool spaceCarried = m_bSpaceCarried;
        m_bSpaceCarried = false;
        for (;;) {
            if (m_bInLine) {
                p = Self().JudgeLine(p);
                if (m_bInLine) return p;  // the line goes on in the next window
                continue;
            }
            // The first character of a line that the blocks found loud.
            const char* loudFirst = nullptr;
            if constexpr (Search::kBlocks) {
                if (!spaceCarried) p = CountQuietBlocks(p, loudFirst);
            }
            if (loudFirst != nullptr) {
                StartJudging(loudFirst);
                p = Self().StartLine(loudFirst);
                continue;
            }
            // The leading white space, up to the line's first character or its end: every trimmed
            // white space but the line feed, which ends the line. Spaces and tabs are the ones
            // that occur.
            const char* const lineBegin = p;
            for (;;) {
                p = m_search.SkipBlanks(p, m_pLimit);
                if (p >= m_pLimit || static_cast<unsigned char>(*p) > '\r' || *p < '\v') break;
                ++p;  // a vertical tab, form feed or carriage return
            }
            if (p >= m_pLimit) {
                // A last line of white space only, without a line feed, is a blank line.
                const bool begun = spaceCarried || p != lineBegin;
                if (p == m_pEofEnd) {
                    if (begun) CountBlankLine();
                } else {
                    m_bSpaceCarried = begun;
                }
                return p;
            }
            spaceCarried = false;
            if (*p == '\n') {
                CountBlankLine();
                ++p;
                continue;
            }
            if (const char* const lineFeed = QuietLine(lineBegin, p)) {
                p = lineFeed + 1;
                continue;
            }
            StartJudging(p);
            p = Self().StartLine(p);
        }
    }

protected:
    // A classifier whose rules settle comments in the blocks has its own.
    template <class Quotes>
    void ResumeInBlockComment(const Quotes&) {}

    // The first position in [p, limit) that holds one of Bytes, or limit.
    template <char... Bytes>
    const char* Find(const char* p) {
        return m_search.template Find<Bytes...>(p, m_pLimit);
    }

    // Whether q is where the line ends: a line feed, a carriage return before one, or the end of
    // the text. Reads at most q[1], and nothing at or beyond the end of the text.
    bool IsLineEnd(const char* q) const {
        return q == m_pEofEnd || *q == '\n' || (*q == '\r' && q + 1 != m_pEofEnd && q[1] == '\n');
    }
    // Where the line ends that the line feed at q ends: before a carriage return that precedes
    // it. A line being judged has its first character before q, and that is never a carriage
    // return, so q[-1] is the line's own.
    static const char* LineEndAtLineFeed(const char* q) { return q[-1] == '\r' ? q - 1 : q; }
    // Where a search that stopped at q (at a line feed, or at the limit) says the line ends, or
    // nullptr when the line goes on in the next window.
    const char* LineEndAtStop(const char* q) const {
        if (q < m_pLimit) return LineEndAtLineFeed(q);
        return q == m_pEofEnd ? q : nullptr;
    }

    // Ends the line that ends at e (IsLineEnd(e)); returns where the next line begins.
    const char* EndLineAt(const char* e) {
        m_bInLine = false;
        if (e == m_pEofEnd) return e;
        return e + (*e == '\r' ? 2 : 1);
    }

    std::int64_t Offset(const char* q) const { return m_nOffset + (q - m_pBegin); }
    // Characters of the line before q (its first character is at m_nLineStart).
    std::int64_t LineCharsBefore(const char* q) const { return Offset(q) - m_nLineStart; }
    // The character k places before q when the line has one there, otherwise a NUL, which no rule
    // tells from the start of the line.
    char Before(const char* q, int k) const { return LineCharsBefore(q) >= k ? q[-k] : '\0'; }

    FileStats& m_stats;
    Search m_search;
    const char* m_pLimit = nullptr;
    const char* m_pEofEnd = nullptr;  // the end of the text, once it is in the window

private:
    Judge& Self() { return static_cast<Judge&>(*this); }

    // The line begins at b, and p is its first character after the trim. When the line, found
    // whole in the window, is quiet, counts it and returns its line feed; otherwise returns
    // nullptr and counts nothing. Searching from b, not p, lets the processor search for the
    // line's end and its first character at once.
    const char* QuietLine(const char* b, const char* p) {
        return Self().WithQuietRule([&]<class Loud, class LoudFirst, class CommentFirst>(
                                        CQuietRule<Loud, LoudFirst, CommentFirst> rule) {
            const QuietClass kind = rule.ClassOf(*p);
            if (kind == QuietClass::kJudged) return static_cast<const char*>(nullptr);
            // A comment's first character is loud for the rest of the line only.
            const bool skipFirst = IsIn(*p, rule.commentFirst) && IsIn(*p, rule.loud);
            const char* const lineFeed = FindLineFeedOr(skipFirst ? p + 1 : b, rule.loud);
            if (lineFeed >= m_pLimit || *lineFeed != '\n') return static_cast<const char*>(nullptr);
            ++m_stats.nTotal;
            m_stats.nCode += kind == QuietClass::kCode;
            m_stats.nComment += kind == QuietClass::kComment;
            return lineFeed;
        });
    }
    template <char... Loud>
    const char* FindLineFeedOr(const char* b, CBytes<Loud...>) {
        return Find<Loud..., '\n'>(b);
    }
    template <class Set>
    const char* FindLineFeedOr(const char* b, const Set& set) {
        return m_search.FindIn(b, m_pLimit, *set.withLineFeed);
    }
    template <char... Bytes>
    std::uint64_t MarksOf(const char* block, CBytes<Bytes...>) const {
        return m_search.template Marks<Bytes...>(block);
    }
    template <class Set>
    std::uint64_t MarksOf(const char* block, const Set& set) const {
        return m_search.MarksIn(block, *set.set);
    }

    // The bytes of a block that make its lines loud: those of set, or what a rule that follows
    // strings through the blocks finds.
    template <class Set>
    std::uint64_t LoudMarksOf(const char* block, const Set& set, std::uint64_t lineFeeds,
                              std::uint64_t& inString) const {
        if constexpr (requires { set.quotes; }) {
            return set.quotes->LoudMarks(m_search, block, *set.set, lineFeeds, inString);
        } else {
            return MarksOf(block, set);
        }
    }

    // The line whose first character is p is judged.
    void StartJudging(const char* p) {
        m_bInLine = true;
        m_nLineStart = Offset(p);
    }

    // Counts the lines from p, the start of one, that end in the window and are blank or quiet,
    // a block at a time; returns the start of the first line that is not, and sets loudFirst to
    // its first character when that line was seen to need a closer look and begins in the block
    // that shows it. A line may run over any number of blocks.
    //
    // In a block, with the line feeds marked, ink (what is not trimmed white space) marked and the
    // blanks the rest, adding a bit at the start of each line to the blanks carries it over them
    // to the line's first character, or to its line feed when it has none: one addition finds
    // every line's first character, and so every blank line, at once.
    const char* CountQuietBlocks(const char* p, const char*& loudFirst) {
        return Self().WithQuietRule([&]<class Loud, class LoudFirst, class CommentFirst>(
                                        CQuietRule<Loud, LoudFirst, CommentFirst> rule) {
            constexpr bool kCommentFirst = !std::is_same_v<CommentFirst, CBytes<>>;
            constexpr bool kSettles = kSettlesComments<Loud>;
            std::int64_t lines = 0;
            std::int64_t blank = 0;
            std::int64_t comment = 0;
            std::int64_t mixed = 0;  // lines of code and comment
            // The start of the first line that is not counted, and whether it begins inside a
            // block comment that the blocks passed over.
            const char* resume = p;
            bool resumesInComment = false;
            // Of a line that began in an earlier block: whether it has ink there, and whether its
            // first character makes it a comment.
            bool inked = false;
            bool inkedComment = false;
            // Whether the line that the block goes on with holds a comment that closed on it,
            // after which the blocks began afresh.
            bool commented = false;
            // Whether the block begins inside a string, for a rule that follows strings.
            std::uint64_t inString = 0;
            const char* block = p;
            while (m_pLimit - block >= static_cast<std::ptrdiff_t>(kBlockBytes)) {
                const std::uint64_t lineFeeds = m_search.template Marks<'\n'>(block);
                const std::uint64_t ink = m_search.InkMarks(block);
                const std::uint64_t blanks = ~(ink | lineFeeds);
                const std::uint64_t starts = (lineFeeds << 1) | !inked;
                const std::uint64_t firsts = (blanks + starts) & ~blanks;
                const std::uint64_t firstInk = firsts & ink;
                const std::uint64_t commentFirsts = firstInk & MarksOf(block, rule.commentFirst);
                const std::uint64_t loud =
                    (LoudMarksOf(block, rule.loud, lineFeeds, inString) & ~commentFirsts) |
                    (firstInk & MarksOf(block, rule.loudFirst));
                // The lines that end before the first loud byte are counted here.
                const std::uint64_t ended = lineFeeds & ((loud & (0 - loud)) - 1);
                lines += std::popcount(ended);
                blank += std::popcount(firsts & ended);
                if constexpr (kCommentFirst) {
                    const std::uint64_t comments = commentFirsts;
                    const std::uint64_t belowLast = BelowHighest(ended);
                    comment += std::popcount(comments & belowLast) + (ended != 0 && inkedComment);
                    // The rest of the block begins a line, or goes on with one; a line with ink
                    // in an earlier block keeps what its first character made it.
                    if (ended != 0 || !inked) inkedComment = (comments & ~belowLast) != 0;
                }
                if (ended != 0) {
                    resume = block + (kBlockBytes - std::countl_zero(ended));
                    if constexpr (kSettles) resumesInComment = false;
                }
                if constexpr (kSettles) {
                    // The line that went on after a comment closed on it ends here: a comment,
                    // when it has no ink outside the comment, and otherwise code and comment.
                    if (commented && ended != 0) {
                        commented = false;
                        if ((firsts & ended & (0 - ended)) != 0) {
                            --blank;
                            ++comment;
                        } else {
                            ++mixed;
                        }
                    }
                    if (loud != 0) {
                        const auto& quotes = *rule.loud.quotes;
                        const int at = std::countr_zero(loud);
                        const std::uint64_t first = std::uint64_t{1} << at;
                        // The bits of the line in the block before its first loud byte.
                        const std::uint64_t line = (first - 1) & ~UpToHighest(ended);
                        const bool begunInked = ended == 0 && inked;
                        // A line that begins with a comment's first character is a comment
                        // whatever it holds; otherwise the first loud byte may begin a comment.
                        const bool commentLine =
                            kCommentFirst &&
                            (begunInked ? inkedComment : (commentFirsts & (line | first)) != 0);
                        using Start = decltype(quotes.CommentAt(m_search, block, at, resume));
                        const Start start = commentLine
                                                ? Start::kLine
                                                : quotes.CommentAt(m_search, block, at, resume);
                        const bool inkBefore = !commentLine && (begunInked || (ink & line) != 0);
                        if (start == Start::kLine) {
                            // The comment hides what made the line loud; it may run on over
                            // blocks. The blocks go on after it afresh, outside any string, as
                            // the comment hid the quotes that it holds.
                            const std::uint64_t ends = lineFeeds & ~(first - 1);
                            const char* const lineEnd = ends != 0 ? block + std::countr_zero(ends)
                                                                  : Find<'\n'>(block + kBlockBytes);
                            if (lineEnd < m_pLimit) {
                                ++lines;
                                mixed += inkBefore;
                                comment += !inkBefore;
                                block = resume = lineEnd + 1;
                                resumesInComment = false;
                                inked = false;
                                inkedComment = false;
                                commented = false;
                                inString = 0;
                                continue;
                            }
                        } else if (!kCommentFirst && start == Start::kBlock) {
                            // A block comment that closes in the window: the lines that end
                            // inside it are comments, or blank, and the line of its close goes
                            // on after it, outside any string, counting as comment at least.
                            std::int64_t inside = 0;
                            std::int64_t insideBlank = 0;
                            const char* closeLine = nullptr;
                            const char* const close = FindClose(
                                block + at + 2,
                                [&](const char* q, bool&) {
                                    return quotes.BlockCloses(m_search, q);
                                },
                                inside, insideBlank, closeLine);
                            if (close != nullptr) {
                                if (inside != 0) {
                                    // The comment's first line is not blank: it opens there.
                                    lines += inside;
                                    blank += insideBlank;
                                    comment += inside - 1 - insideBlank + !inkBefore;
                                    mixed += inkBefore;
                                    resume = closeLine;
                                    resumesInComment = true;
                                }
                                block = close + 2;
                                inked = inside == 0 && inkBefore;
                                commented = true;
                                inString = 0;
                                continue;
                            }
                        }
                    }
                }
                if (loud != 0) {
                    // The loud line's first character is the first after the lines counted,
                    // unless the line began in an earlier block.
                    const std::uint64_t after = firstInk & ~BelowHighest(ended);
                    if ((ended != 0 || (!inked && !commented)) && after != 0) {
                        loudFirst = block + std::countr_zero(after);
                    }
                    break;
                }
                // The rest of the block, after its last line feed, has ink when a first
                // character is marked above that line feed: as no first character is a line
                // feed, exactly when firstInk > lineFeeds.
                inked = (firstInk > lineFeeds) | ((lineFeeds == 0) & inked);
                block += kBlockBytes;
            }
            m_stats.nTotal += lines;
            m_stats.nBlank += blank;
            m_stats.nComment += comment;
            const std::int64_t other = lines - blank - comment - mixed;
            if constexpr (kSettles) {
                m_stats.nCode += mixed * rule.loud.mixedCode;
                m_stats.nComment += mixed * rule.loud.mixedComment;
                if (resumesInComment) Self().ResumeInBlockComment(*rule.loud.quotes);
            }
            if (rule.other == QuietClass::kCode) m_stats.nCode += other;
            if (rule.other == QuietClass::kComment) m_stats.nComment += other;
            return resume;
        });
    }

    // From q, inside a comment or string whose closes closesOf marks in a block (failing when it
    // cannot tell), where the first close begins, or nullptr when the window does not show it.
    // Counts the lines that end before it, the first taken as not blank, and those of them that
    // are blank; closeLine is where the close's line begins, when any ended.
    template <class ClosesOf>
    const char* FindClose(const char* q, ClosesOf closesOf, std::int64_t& lines,
                          std::int64_t& blank, const char*& closeLine) const {
        bool inked = true;
        // A close may be read a few bytes beyond its block.
        for (; m_pLimit - q > static_cast<std::ptrdiff_t>(kBlockBytes) + 2; q += kBlockBytes) {
            bool fails = false;
            const std::uint64_t closes = closesOf(q, fails);
            const std::uint64_t before =
                closes == 0 ? ~std::uint64_t{0} : (closes & (0 - closes)) - 1;
            if (fails) return nullptr;
            const std::uint64_t lineFeeds = m_search.template Marks<'\n'>(q) & before;
            const std::uint64_t ink = m_search.InkMarks(q);
            const std::uint64_t blanks = ~(ink | lineFeeds);
            const std::uint64_t firsts = (blanks + ((lineFeeds << 1) | !inked)) & ~blanks;
            lines += std::popcount(lineFeeds);
            blank += std::popcount(firsts & lineFeeds);
            if (lineFeeds != 0) closeLine = q + (kBlockBytes - std::countl_zero(lineFeeds));
            if (closes != 0) return q + std::countr_zero(closes);
            inked = ((firsts & ink) > lineFeeds) | ((lineFeeds == 0) & inked);
        }
        return nullptr;
    }
    // The bits up to the highest that is set in marks and that one, none when none is.
    static std::uint64_t UpToHighest(std::uint64_t marks) {
        return marks == 0 ? 0 : ~std::uint64_t{0} >> std::countl_zero(marks);
    }
    // The bits below the highest that is set in marks, none when none is.
    static std::uint64_t BelowHighest(std::uint64_t marks) {
        return marks == 0 ? 0 : ~std::uint64_t{0} >> std::countl_zero(marks) >> 1;
    }

    void CountBlankLine() {
        ++m_stats.nTotal;
        ++m_stats.nBlank;
    }

    const char* m_pBegin = nullptr;
    std::int64_t m_nOffset = 0;
    std::int64_t m_nLineStart = 0;
    bool m_bInLine = false;        // the line's first character has been met
    bool m_bSpaceCarried = false;  // only white space of the line has been met
};

// Streams every window of the reader through scan, and sets the size once the text is read, and
// whether the file was binary, which shows no window.
template <class Scan>
void ScanText(CTextReader& reader, Scan& scan, FileStats& stats) {
    CTextWindow window;
    const char* resume = nullptr;
    while (reader.NextWindow(window, resume)) resume = scan.Scan(window);
    stats.nSize = reader.Size();
    stats.bBinary = reader.IsBinary();
}

// The classifier of the kinds that judge a line by its first character alone: a line that begins
// with one of CommentFirst is a comment, and the rest of the line is passed over.
template <class Path, char... CommentFirst>
class CFirstCharacterScan : public CLineScan<CFirstCharacterScan<Path, CommentFirst...>,
                                             typename Path::template Search<'\n'>> {
    using Base =
        CLineScan<CFirstCharacterScan<Path, CommentFirst...>, typename Path::template Search<'\n'>>;
    friend Base;

public:
    explicit CFirstCharacterScan(FileStats& stats) : Base(stats) {}

private:
    template <class Use>
    auto WithQuietRule(Use use) {
        return use(CQuietRule<CBytes<>, CBytes<>, CBytes<CommentFirst...>>{QuietClass::kNeither});
    }
    const char* StartLine(const char* p) {
        if (IsAnyOf<CommentFirst...>(*p)) ++this->m_stats.nComment;
        return p;
    }
    const char* JudgeLine(const char* p) {
        p = this->template Find<'\n'>(p);
        const char* const e = this->LineEndAtStop(p);
        if (e == nullptr) return p;
        ++this->m_stats.nTotal;
        return this->EndLineAt(e);
    }
};

// Counts the text of reader with CFirstCharacterScan.
template <char... CommentFirst>
FileStats CountByFirstCharacter(CTextReader& reader, ScanPath path) {
    FileStats stats;
    WithScanPath(path, [&](auto scanPath) {
        CFirstCharacterScan<decltype(scanPath), CommentFirst...> scan(stats);
        ScanText(reader, scan, stats);
    });
    return stats;
}
