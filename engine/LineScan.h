// The reading rule that all classifiers share, applied as the bytes stream through the reader's
// windows: a line ends at a line feed, and a carriage return directly before it is dropped; a
// last line without a line feed still counts. Every line adds 1 to nTotal and loses its leading
// white space; a line that is then empty adds 1 to nBlank; the others are judged by the
// classifier, byte by byte as they pass, with a fixed state per line.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>

#include "engine/Records.h"
#include "engine/TextReader.h"
#include "engine/TextScan.h"

// The part of a classifier that follows lines through the windows, with the search of Search.
// Judge provides:
//   auto WithLoudBytes(Use use)            returns use.template operator()<Loud...>(), where Loud
//                                          are the bytes that make a line need a closer look in
//                                          the present state
//   QuietClass ClassOfQuiet(char first)    what a line is that holds no loud byte and begins
//                                          with first after the trim, as the rules say, or
//                                          kJudged when they look closer still
//   const char* StartLine(const char* p)   judging of a line that is not quiet, from its first
//                                          character p; returns where it goes on
//   const char* JudgeLine(const char* p)   judges on from p; either ends the line with EndLineAt
//                                          and returns what it gives, or returns the position to
//                                          go on from in the next window (at or after limit)
// and counts nTotal itself for each line it judges, so that it can log the line by its number.
// Most lines are quiet; they are found whole in a window and counted without a character scan.
// What a quiet line counts as.
enum class QuietClass : std::uint8_t { kCode, kComment, kNeither, kJudged };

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
            bool mayBeQuiet = true;
            if constexpr (Search::kBlocks) {
                if (!spaceCarried) p = CountQuietBlocks(p, mayBeQuiet);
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
            if (const char* const lineFeed = mayBeQuiet ? QuietLine(lineBegin, p) : nullptr) {
                p = lineFeed + 1;
                continue;
            }
            m_bInLine = true;
            m_nLineStart = Offset(p);
            p = Self().StartLine(p);
        }
    }

protected:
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
        const char* const lineFeed =
            Self().WithLoudBytes([&]<char... Loud>() { return Find<Loud..., '\n'>(b); });
        if (lineFeed >= m_pLimit || *lineFeed != '\n') return nullptr;
        const QuietClass kind = Self().ClassOfQuiet(*p);
        if (kind == QuietClass::kJudged) return nullptr;
        ++m_stats.nTotal;
        m_stats.nCode += kind == QuietClass::kCode;
        m_stats.nComment += kind == QuietClass::kComment;
        return lineFeed;
    }

    // Counts the lines from p, the start of one, that end in the window and are blank or quiet,
    // a block at a time; returns the start of the first line that is not, and clears mayBeQuiet
    // when that line was seen to need a closer look. A line may run over any number of blocks.
    const char* CountQuietBlocks(const char* p, bool& mayBeQuiet) {
        // Counted here, not in m_stats, so that no line waits for the store of the one before.
        std::int64_t lines = 0;
        std::int64_t blank = 0;
        std::int64_t code = 0;
        std::int64_t comment = 0;
        const auto counted = [&](const char* q) {
            m_stats.nTotal += lines;
            m_stats.nBlank += blank;
            m_stats.nCode += code;
            m_stats.nComment += comment;
            return q;
        };
        const char* lineStart = p;
        // Of a line that began in an earlier block: whether it has a character after the trim
        // yet, and its first one.
        bool carried = false;
        bool inked = false;
        char first = '\0';
        for (const char* block = p; m_pLimit - block >= static_cast<std::ptrdiff_t>(kBlockBytes);
             block += kBlockBytes) {
            std::uint64_t lineFeeds = m_search.template Marks<'\n'>(block);
            const std::uint64_t ink = m_search.InkMarks(block);
            const std::uint64_t loud = Self().WithLoudBytes(
                [&]<char... Loud>() { return m_search.template Marks<Loud...>(block); });
            std::uint64_t from = ~std::uint64_t{0};  // the bits of the line and after it
            while (lineFeeds != 0) {
                const std::uint64_t through = lineFeeds ^ (lineFeeds - 1);  // to its line feed
                const std::uint64_t line = from & through;
                if ((loud & line) != 0) break;
                const std::uint64_t lineInk = ink & line;
                if (!carried || !inked) {
                    inked = lineInk != 0;
                    first = block[std::countr_zero(lineInk | (std::uint64_t{1} << 63))];
                }
                const QuietClass kind = inked ? Self().ClassOfQuiet(first) : QuietClass::kNeither;
                if (kind == QuietClass::kJudged) break;
                ++lines;
                blank += !inked;
                code += kind == QuietClass::kCode;
                comment += kind == QuietClass::kComment;
                carried = false;
                from = ~through;
                lineFeeds &= lineFeeds - 1;
                lineStart = block + std::countr_zero(from);
            }
            if (lineFeeds != 0 || (loud & from) != 0) {
                mayBeQuiet = false;
                return counted(lineStart);
            }
            // The rest of the block begins a line, or goes on with one.
            if (from != 0 && !(carried && inked)) {
                const std::uint64_t lineInk = ink & from;
                inked = lineInk != 0;
                if (inked) first = block[std::countr_zero(lineInk)];
            }
            carried = from != 0 || carried;
        }
        return counted(lineStart);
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

// Streams every window of the reader through scan, and sets the size once the text is read.
template <class Scan>
void ScanText(CTextReader& reader, Scan& scan, FileStats& stats) {
    CTextWindow window;
    const char* resume = nullptr;
    while (reader.NextWindow(window, resume)) resume = scan.Scan(window);
    stats.nSize = reader.Size();
}

// The classifier of the kinds that judge a line by its first character alone: IsComment(c) says
// whether a line that begins with c is a comment, and the rest of the line is passed over.
template <class Path, bool (*IsComment)(char)>
class CFirstCharacterScan
    : public CLineScan<CFirstCharacterScan<Path, IsComment>, typename Path::template Search<'\n'>> {
    using Base =
        CLineScan<CFirstCharacterScan<Path, IsComment>, typename Path::template Search<'\n'>>;
    friend Base;

public:
    explicit CFirstCharacterScan(FileStats& stats) : Base(stats) {}

private:
    template <class Use>
    auto WithLoudBytes(Use use) {
        return use.template operator()<>();
    }
    QuietClass ClassOfQuiet(char first) const {
        return IsComment(first) ? QuietClass::kComment : QuietClass::kNeither;
    }
    const char* StartLine(const char* p) {
        if (IsComment(*p)) ++this->m_stats.nComment;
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
template <bool (*IsComment)(char)>
FileStats CountByFirstCharacter(CTextReader& reader, ScanPath path) {
    FileStats stats;
    WithScanPath(path, [&](auto scanPath) {
        CFirstCharacterScan<decltype(scanPath), IsComment> scan(stats);
        ScanText(reader, scan, stats);
    });
    return stats;
}
