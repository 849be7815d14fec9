#include "core/engine/CFamilyClassifier.h"

#include <cstring>
#include <type_traits>

#include "core/engine/FileKind.h"
#include "core/engine/LineScan.h"
#include "core/engine/StringLog.h"

namespace {

bool IsLineSpace(char c) { return c == ' ' || c == '\t'; }

bool IsIdentifierChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

// Only the C++ kinds have raw strings; in C and Java R"( is an identifier before a string.
bool KnowsRawStrings(FileKind kind) { return kind == kKindCppSource || kind == kKindHeader; }

// Only Java has text blocks; elsewhere """ is an empty string before a quote.
bool KnowsTextBlocks(FileKind kind) { return kind == kKindJava; }

// The longest delimiter of a raw string, and so the longest closing text, )delimiter".
constexpr std::size_t kMaxDelimiter = 16;
static_assert(kMaxDelimiter + 3 < kWindowLookahead, "a raw string's opening must be in view");

// Judges the lines of one file as they stream past, carrying the comment and string state from
// line to line. A line is judged in the order of its characters; what can only be known at its
// end (whether it holds a marker or a quote at all, what its last characters are) is kept in a
// few flags until then, and so is every log entry.
//
// Java's text blocks are a parameter of the type, so that the other kinds run the code they ran
// before there were any.
template <class Path, bool kTextBlocks>
class CCFamilyScan : public CLineScan<CCFamilyScan<Path, kTextBlocks>,
                                      typename Path::template Search<'\n', '"', '/'>> {
    using Base =
        CLineScan<CCFamilyScan<Path, kTextBlocks>, typename Path::template Search<'\n', '"', '/'>>;
    friend Base;
    using Base::Before;
    using Base::IsLineEnd;
    using Base::LineCharsBefore;
    using Base::m_pEofEnd;
    using Base::m_pLimit;
    using Base::m_stats;

public:
    CCFamilyScan(FileKind kind, MixedLineMethod method, FileStats& stats,
                 std::vector<std::int64_t>& suspiciousLines)
        : Base(stats),
          m_bRawStrings(KnowsRawStrings(kind)),
          m_nMethod(method),
          m_suspiciousLines(suspiciousLines) {}

private:
    enum class Phase : std::uint8_t {
        kLiteralAtStart,  // the line began inside a raw string or text block not closed yet
        kScan,            // the scan of the line's characters
        kDecided,         // the line is counted; nothing on the rest of it matters
    };

    template <class Use>
    auto WithQuietRule(Use use);
    const char* StartLine(const char* p);
    const char* JudgeLine(const char* i);
    const char* EndLine(const char* e, bool lastTaken);
    void JudgeLineEnd(const char* e, bool lastTaken);

    const char* SkipComment(const char* i);
    const char* SkipRawString(const char* i);
    const char* SkipTextBlock(const char* i);
    bool IsTextBlockOpening(const char* i) const;
    bool IsQuoteCharacter(const char* i) const;
    bool IsRawStringPrefix(const char* i) const;
    const char* RawStringParenthesis(const char* i) const;
    void NoteMarkerOrQuote(const char* q);

    void CountCode() {
        ++m_stats.nCode;
        m_bLineHasCode = true;
    }
    void CountComment() { ++m_stats.nComment; }
    // Under methods 1 and 2 the comment markers of a line count one comment between them.
    void CountMarkerComment() {
        if ((m_nMethod == MixedLineMethod::kBoth || m_nMethod == MixedLineMethod::kComment) &&
            !m_bLineCommentCounted) {
            CountComment();
            m_bLineCommentCounted = true;
        }
    }
    void LogThisLine() { m_suspiciousLines.push_back(m_stats.nTotal); }

    const bool m_bRawStrings;
    const MixedLineMethod m_nMethod;
    std::vector<std::int64_t>& m_suspiciousLines;
    // Carried from line to line.
    bool m_bInComment = false;
    bool m_bInString = false;
    // The text that closes the open raw string, )delimiter"; none is open while its length is 0.
    char m_rawClose[kMaxDelimiter + 2] = {};
    std::uint8_t m_nRawClose = 0;
    // Of the line being judged.
    Phase m_phase = Phase::kScan;
    bool m_bLineHasCode = false;
    bool m_bLineCommentCounted = false;
    bool m_bSawMarker = false;
    bool m_bStartedInComment = false;
    bool m_bMayBePlain = false;       // no marker and no quote met yet, nor reason to scan
    std::int64_t m_nCommentFrom = 0;  // a "*/" closes the open comment when it starts here or later
    // Carried from line to line, in Java only.
    bool m_bInTextBlock = false;
};

template <class Path, bool kTextBlocks>
const char* CCFamilyScan<Path, kTextBlocks>::StartLine(const char* p) {
    m_bLineHasCode = m_bLineCommentCounted = m_bSawMarker = false;
    m_bStartedInComment = m_bInComment;
    m_bMayBePlain = false;
    if (m_nRawClose != 0 || (kTextBlocks && m_bInTextBlock)) {
        // Inside a raw string or a text block every character is code, up to its closing text.
        m_phase = Phase::kLiteralAtStart;
        CountCode();
        return p;
    }
    m_phase = Phase::kScan;
    if (m_bInComment) {
        // 1 is settled at the line's end: whether it closes the comment.
        m_nCommentFrom = Base::Offset(p);
        return p;
    }
    // 3. A line comment from the start of the line.
    if (!m_bInString && p[0] == '/' && p + 1 != m_pEofEnd && p[1] == '/') {
        CountComment();
        m_phase = Phase::kDecided;
        return p + 2;
    }
    // 2 is settled at the line's end: whether it holds a marker or a quote anywhere.
    m_bMayBePlain = true;
    return p;
}

// Every marker begins or ends with a slash, so a line without a slash cannot close a comment (1),
// and one without a quote or a slash is plain code (2); a raw string's inner line cannot close it
// without a ")", nor a text block's without a quote. The bulk of source text is settled by these
// bytes alone, before any character scan.
template <class Path, bool kTextBlocks>
template <class Use>
auto CCFamilyScan<Path, kTextBlocks>::WithQuietRule(Use use) {
    if (m_nRawClose != 0) return use(CQuietRule<CBytes<')'>>{QuietClass::kCode});
    if constexpr (kTextBlocks) {
        if (m_bInTextBlock) return use(CQuietRule<CBytes<'"'>>{QuietClass::kCode});
    }
    if (m_bInComment) return use(CQuietRule<CBytes<'/'>>{QuietClass::kComment});
    return use(CQuietRule<CBytes<'"', '/'>>{QuietClass::kCode});
}

// Scans on from i to the line's end or the window's limit. Only the characters that can change
// something are visited: in a comment its "*/", in a raw string its closing text, in a text block
// its quotes and backslashes, and once the line is code the quotes, slashes and (in a string)
// backslashes.
template <class Path, bool kTextBlocks>
const char* CCFamilyScan<Path, kTextBlocks>::JudgeLine(const char* i) {
    for (;;) {
        if (m_phase == Phase::kDecided) {
            i = Base::template Find<'\n'>(i);
            const char* const e = Base::LineEndAtStop(i);
            return e ? EndLine(e, false) : i;
        }
        if (m_nRawClose != 0) {
            i = SkipRawString(i);
            if (m_nRawClose != 0) {
                // A raw string left open takes the rest of the line, its last character too.
                const char* const e = Base::LineEndAtStop(i);
                return e ? EndLine(e, true) : i;
            }
            m_phase = Phase::kScan;
            if (IsLineEnd(i)) return EndLine(i, true);
            continue;
        }
        if constexpr (kTextBlocks) {
            if (m_bInTextBlock) {
                i = SkipTextBlock(i);
                if (m_bInTextBlock) {
                    // So does a text block, and the line is no string running on: no log entry.
                    const char* const e = Base::LineEndAtStop(i);
                    return e ? EndLine(e, true) : i;
                }
                m_phase = Phase::kScan;
                if (IsLineEnd(i)) return EndLine(i, true);
                continue;
            }
        }
        if (m_bInComment) {
            i = SkipComment(i);
            if (m_bInComment) {
                const char* const e = Base::LineEndAtStop(i);
                return e ? EndLine(e, false) : i;
            }
            if (IsLineEnd(i)) return EndLine(i, true);
            continue;
        }
        if (m_bLineHasCode) {
            // Once the line is code, only a quote and a backslash inside a string, or a quote and
            // a slash outside one, change anything; a slash inside a string still tells whether
            // the line holds a marker.
            if (!m_bInString) {
                i = Base::template Find<'"', '/', '\n'>(i);
            } else if (m_bMayBePlain) {
                i = Base::template Find<'"', '\\', '/', '\n'>(i);
            } else {
                i = Base::template Find<'"', '\\', '\n'>(i);
            }
        }
        if (i >= m_pLimit || *i == '\n') {
            const char* const e = Base::LineEndAtStop(i);
            return e ? EndLine(e, false) : i;
        }

        // 4. i is a character of the line. The last one is left to the end of the line.
        if (IsLineEnd(i + 1)) return EndLine(i + 1, false);
        const char c = i[0];
        const char d = i[1];
        if (m_bMayBePlain) NoteMarkerOrQuote(i);
        if (c == '/' && !m_bInString) {
            if (d == '/') {
                // 6. A line comment after the start of the line.
                CountMarkerComment();
                if (m_nMethod == MixedLineMethod::kComment && m_bLineHasCode) --m_stats.nCode;
                if (m_nMethod == MixedLineMethod::kCode && !m_bLineHasCode) CountComment();
                m_phase = Phase::kDecided;
                i += 2;
                continue;
            }
            if (d == '*') {
                CountMarkerComment();
                m_bInComment = m_bSawMarker = true;
                i += 2;
                m_nCommentFrom = Base::Offset(i);
                if (IsLineEnd(i)) return EndLine(i, true);
                continue;
            }
        }
        if (IsLineSpace(c)) {
            ++i;
            continue;
        }
        if (!m_bLineHasCode) CountCode();
        if (m_bInString) {
            if (c == '\\') {
                // An escape is code with the character it escapes, so \" never ends the string.
                if (m_bMayBePlain) NoteMarkerOrQuote(i + 1);
                i += 2;
                if (IsLineEnd(i)) return EndLine(i, true);
                continue;
            }
            if (c == '"') m_bInString = false;
        } else if (c == '"' && !IsQuoteCharacter(i)) {
            if (kTextBlocks && IsTextBlockOpening(i)) {
                m_bInTextBlock = true;
                i += 3;
                continue;
            }
            const char* const parenthesis = m_bRawStrings ? RawStringParenthesis(i) : nullptr;
            if (parenthesis == nullptr) {
                m_bInString = true;
            } else {
                m_rawClose[0] = ')';
                const std::size_t delimiter = static_cast<std::size_t>(parenthesis - i - 1);
                std::memcpy(m_rawClose + 1, i + 1, delimiter);
                m_rawClose[delimiter + 1] = '"';
                m_nRawClose = static_cast<std::uint8_t>(delimiter + 2);
                i = parenthesis + 1;
                continue;
            }
        }
        ++i;
    }
}

template <class Path, bool kTextBlocks>
const char* CCFamilyScan<Path, kTextBlocks>::EndLine(const char* e, bool lastTaken) {
    ++m_stats.nTotal;
    if (m_phase == Phase::kScan) JudgeLineEnd(e, lastTaken);
    return Base::EndLineAt(e);
}

// The line ends at e; lastTaken when its last character was taken by the scan, as part of a
// marker, an escape or a raw string.
template <class Path, bool kTextBlocks>
void CCFamilyScan<Path, kTextBlocks>::JudgeLineEnd(const char* e, bool lastTaken) {
    const char z = e[-1];
    const bool starBeforeLast = LineCharsBefore(e) >= 2 && e[-2] == '*';
    // 1. Inside a block comment that this line does not close.
    if (m_bStartedInComment && !m_bSawMarker) {
        CountComment();
        return;
    }
    // 2. Plain code: no "//", "/*", "*/" or double quote anywhere on the line.
    if (m_bMayBePlain && (z == '"' || (z == '/' && starBeforeLast))) m_bMayBePlain = false;
    if (m_bMayBePlain) {
        if (!m_bLineHasCode) CountCode();
        return;
    }
    // 5. The last character, unless the scan has taken it.
    const bool quoteAtEnd = !lastTaken && z == '"' && !m_bInComment;
    if (quoteAtEnd) {
        m_bInString = !m_bInString;
        if (m_bInString) {
            LogThisLine();
        } else if (!m_bLineHasCode) {
            CountCode();
        }
    } else if (!lastTaken && !IsLineSpace(z) && z != '/' && !starBeforeLast && !m_bInComment &&
               !m_bLineHasCode) {
        CountCode();
    }
    if (m_bSawMarker) {
        if (m_nMethod == MixedLineMethod::kComment && m_bLineHasCode) --m_stats.nCode;
        if (m_nMethod == MixedLineMethod::kCode && !m_bLineHasCode) CountComment();
    }
    if (!quoteAtEnd && m_bInString && z != '\\') LogThisLine();
}

// Nothing inside a block comment matters but the "*/" that closes it. Returns the position after
// it, with the comment closed, or else where the line or the window ends.
template <class Path, bool kTextBlocks>
const char* CCFamilyScan<Path, kTextBlocks>::SkipComment(const char* i) {
    for (;; ++i) {
        i = Base::template Find<'/', '\n'>(i);
        if (i >= m_pLimit || *i == '\n') return i;
        if (Base::Offset(i) > m_nCommentFrom && i[-1] == '*') {
            CountMarkerComment();
            m_bInComment = false;
            m_bSawMarker = true;
            return i + 1;
        }
    }
}

// Inside a raw string every character is code up to its closing text. Returns the position after
// that text, with the raw string closed, or else where the line or the window ends.
template <class Path, bool kTextBlocks>
const char* CCFamilyScan<Path, kTextBlocks>::SkipRawString(const char* i) {
    for (;; ++i) {
        i = Base::template Find<')', '\n'>(i);
        if (i >= m_pLimit || *i == '\n') return i;
        // The closing text holds no line feed, so a match lies within the line.
        if ((m_pEofEnd == nullptr || m_pEofEnd - i >= m_nRawClose) &&
            std::memcmp(i, m_rawClose, m_nRawClose) == 0) {
            i += m_nRawClose;
            m_nRawClose = 0;
            return i;
        }
    }
}

// Inside a text block every character is code up to the first """ that no backslash escapes; a
// backslash takes the character after it, but never the line's end. Returns the position after
// the """, with the block closed, or else where the line or the window ends.
template <class Path, bool kTextBlocks>
const char* CCFamilyScan<Path, kTextBlocks>::SkipTextBlock(const char* i) {
    for (;;) {
        i = Base::template Find<'"', '\\', '\n'>(i);
        if (i >= m_pLimit || *i == '\n') return i;
        if (*i == '\\') {
            i += IsLineEnd(i + 1) ? 1 : 2;
            continue;
        }
        if (!IsLineEnd(i + 1) && i[1] == '"' && !IsLineEnd(i + 2) && i[2] == '"') {
            m_bInTextBlock = false;
            return i + 3;
        }
        ++i;
    }
}

// The double quote at i, outside a string and a comment, begins """ on its line.
template <class Path, bool kTextBlocks>
bool CCFamilyScan<Path, kTextBlocks>::IsTextBlockOpening(const char* i) const {
    return i[1] == '"' && !IsLineEnd(i + 2) && i[2] == '"';
}

// The double quote at i, followed by a character on the line, is written as a character: '"'
// or '\"'. Such a quote opens no string.
template <class Path, bool kTextBlocks>
bool CCFamilyScan<Path, kTextBlocks>::IsQuoteCharacter(const char* i) const {
    if (i[1] != '\'') return false;
    const char before = Before(i, 1);
    return before == '\'' || (before == '\\' && Before(i, 2) == '\'');
}

// The R before the double quote at i stands alone or after one of the encoding prefixes u8, u, U
// and L. A character before the line's start reads as a NUL, which begins a word as the start
// does.
template <class Path, bool kTextBlocks>
bool CCFamilyScan<Path, kTextBlocks>::IsRawStringPrefix(const char* i) const {
    if (Before(i, 1) != 'R') return false;
    const char before = Before(i, 2);
    if (!IsIdentifierChar(before)) return true;
    if ((before == 'u' || before == 'U' || before == 'L') && !IsIdentifierChar(Before(i, 3))) {
        return true;
    }
    return before == '8' && Before(i, 3) == 'u' && !IsIdentifierChar(Before(i, 4));
}

// When the double quote at i opens a raw string, R"delimiter( with a delimiter of at most 16
// characters on the same line, its "("; otherwise nullptr.
template <class Path, bool kTextBlocks>
const char* CCFamilyScan<Path, kTextBlocks>::RawStringParenthesis(const char* i) const {
    if (!IsRawStringPrefix(i)) return nullptr;
    for (const char* j = i + 1; j < i + 2 + kMaxDelimiter && !IsLineEnd(j); ++j) {
        const char c = *j;
        if (c == '(') return j;
        if (IsLineSpace(c) || c == ')' || c == '\\') break;
    }
    return nullptr;
}

// A line holds a marker or a quote when q, a character of it, is a double quote or the slash of
// a "//", "/*" or "*/".
template <class Path, bool kTextBlocks>
void CCFamilyScan<Path, kTextBlocks>::NoteMarkerOrQuote(const char* q) {
    const char c = *q;
    if (c == '"') {
        m_bMayBePlain = false;
    } else if (c == '/') {
        const bool pairAfter = q + 1 != m_pEofEnd && (q[1] == '/' || q[1] == '*');
        if (pairAfter || Before(q, 1) == '*') m_bMayBePlain = false;
    }
}

}  // namespace

FileStats CountCFamilyLines(CTextReader& reader, FileKind kind, MixedLineMethod method,
                            std::vector<std::int64_t>& suspiciousLines, ScanPath path) {
    FileStats stats;
    // A body of its own for each, so that each is compiled as if it were the only one.
    const auto count = [&]<bool kTextBlocks>(std::bool_constant<kTextBlocks>) {
        WithScanPath(path, [&](auto scanPath) {
            CCFamilyScan<decltype(scanPath), kTextBlocks> scan(kind, method, stats,
                                                               suspiciousLines);
            ScanText(reader, scan, stats);
        });
    };
    if (KnowsTextBlocks(kind)) {
        count(std::true_type{});
    } else {
        count(std::false_type{});
    }
    return stats;
}

FileStats CountCFamilyFile(FileKind kind, const std::string& path, MixedLineMethod method,
                           std::vector<std::int64_t>& suspiciousLines) {
    CTextReader reader;
    return reader.Open(path) ? CountCFamilyLines(reader, kind, method, suspiciousLines)
                             : FileStats{};
}

FileStats CountCFamilyFile(FileKind kind, const std::string& path, MixedLineMethod method,
                           const std::string& logPath) {
    std::vector<std::int64_t> suspiciousLines;
    const FileStats stats = CountCFamilyFile(kind, path, method, suspiciousLines);
    AppendStringLogEntries(logPath, path, suspiciousLines);
    return stats;
}
