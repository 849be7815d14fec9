#include "engine/CFamilyClassifier.h"

#include <algorithm>

#include "engine/LineTally.h"
#include "engine/StringLog.h"
#include "engine/TextScan.h"

namespace {

// Every "//", "/*" and "*/" holds a slash, so only the quotes and slashes of a line are looked at.
bool HasMarkerOrQuote(std::string_view L) {
    const std::size_t n = L.size();
    for (std::size_t i = FindQuoteOrSlash(L, 0, n); i < n; i = FindQuoteOrSlash(L, i + 1, n)) {
        if (L[i] == '"') return true;
        if (i + 1 < n && (L[i + 1] == '/' || L[i + 1] == '*')) return true;
        if (i > 0 && L[i - 1] == '*') return true;
    }
    return false;
}

bool IsLineSpace(char c) { return c == ' ' || c == '\t'; }

bool IsIdentifierChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

// Only the C++ kinds have raw strings; in C and Java R"( is an identifier before a string.
bool KnowsRawStrings(FileKind kind) { return kind == 1 || kind == 2; }

// The double quote at i, followed by a character on the line, is written as a character: '"'
// or '\"'. Such a quote opens no string.
bool IsQuoteCharacter(std::string_view L, std::size_t i) {
    if (i == 0 || L[i + 1] != '\'') return false;
    return L[i - 1] == '\'' || (L[i - 1] == '\\' && i >= 2 && L[i - 2] == '\'');
}

// The R of a raw string stands alone or after one of the encoding prefixes u8, u, U and L.
bool IsRawStringPrefix(std::string_view L, std::size_t r) {
    const auto beginsWord = [L](std::size_t k) { return k == 0 || !IsIdentifierChar(L[k - 1]); };
    if (L[r] != 'R') return false;
    if (beginsWord(r)) return true;
    const char before = L[r - 1];
    if ((before == 'u' || before == 'U' || before == 'L') && beginsWord(r - 1)) return true;
    return before == '8' && r >= 2 && L[r - 2] == 'u' && beginsWord(r - 2);
}

// When the double quote at i opens a raw string, R"delimiter( with a delimiter of at most 16
// characters on the same line, the position of its "("; otherwise npos.
std::size_t RawStringParenthesis(std::string_view L, std::size_t i) {
    constexpr std::size_t kMaxDelimiter = 16;
    if (i == 0 || !IsRawStringPrefix(L, i - 1)) return std::string_view::npos;
    const std::size_t end = std::min(L.size(), i + 2 + kMaxDelimiter);
    for (std::size_t j = i + 1; j < end; ++j) {
        const char c = L[j];
        if (c == '(') return j;
        if (IsLineSpace(c) || c == ')' || c == '\\') break;
    }
    return std::string_view::npos;
}

// Judges the non-blank lines of one file, carrying the comment and string state between them.
class CCFamilyJudge {
public:
    CCFamilyJudge(FileKind kind, MixedLineMethod method, FileStats& stats,
                  std::vector<std::int64_t>& suspiciousLines)
        : m_bRawStrings(KnowsRawStrings(kind)),
          m_nMethod(method),
          m_stats(stats),
          m_suspiciousLines(suspiciousLines) {}

    void JudgeLine(std::string_view L);

private:
    void CountCode() {
        ++m_stats.nCode;
        m_bLineHasCode = true;
    }
    void CountComment() { ++m_stats.nComment; }
    // Under methods 1 and 2 the comment markers of a line count one comment between them.
    void CountMarkerComment() {
        if ((m_nMethod == 1 || m_nMethod == 2) && !m_bLineCommentCounted) {
            CountComment();
            m_bLineCommentCounted = true;
        }
    }
    void LogThisLine() { m_suspiciousLines.push_back(m_stats.nTotal); }
    // The position after the closing text of the open raw string, found at or after from; npos
    // when this line does not close it. A closed raw string leaves nothing open.
    std::size_t CloseRawString(std::string_view L, std::size_t from) {
        const std::size_t close = L.find(m_strRawClose, from);
        if (close == std::string_view::npos) return close;
        const std::size_t after = close + m_strRawClose.size();
        m_strRawClose.clear();
        return after;
    }

    const bool m_bRawStrings;
    const MixedLineMethod m_nMethod;
    FileStats& m_stats;
    std::vector<std::int64_t>& m_suspiciousLines;
    // Carried from line to line.
    bool m_bInComment = false;
    bool m_bInString = false;
    // The text that closes the open raw string, )delimiter"; empty while none is open.
    std::string m_strRawClose;
    // Cleared at the start of every line.
    bool m_bLineHasCode = false;
    bool m_bLineCommentCounted = false;
    bool m_bSawMarker = false;
};

void CCFamilyJudge::JudgeLine(std::string_view L) {
    m_bLineHasCode = m_bLineCommentCounted = m_bSawMarker = false;
    const std::size_t n = L.size();
    const std::size_t last = n - 1;
    std::size_t i = 0;

    if (!m_strRawClose.empty()) {
        // Inside a raw string every character is code, up to its closing text.
        CountCode();
        i = CloseRawString(L, 0);
        if (i == std::string_view::npos) return;
    } else {
        // 1. Inside a block comment that this line does not close.
        if (m_bInComment && !ContainsPair(L, '*', '/')) {
            CountComment();
            return;
        }
        // 2. Plain code: the bulk of source text ends here, after one search for quotes and
        // slashes.
        if (!HasMarkerOrQuote(L)) {
            CountCode();
            return;
        }
        // 3. A line comment from the start of the line.
        if (StartsWithPair(L, '/', '/') && !m_bInComment && !m_bInString) {
            CountComment();
            return;
        }
    }

    // 4. Scan every character but the last; an escape or a raw string may take the last too.
    while (i < last) {
        if (m_bInComment) {
            // Nothing inside a comment matters but the "*/" that closes it.
            const std::size_t close = FindPair(L, '*', '/', i);
            if (close == std::string_view::npos) break;
            CountMarkerComment();
            m_bInComment = false;
            m_bSawMarker = true;
            i = close + 2;
            continue;
        }
        if (m_bLineHasCode) {
            // Once the line is code, only a quote and a backslash inside a string, or a quote and
            // a slash outside one, change anything.
            i = m_bInString ? FindQuoteOrBackslash(L, i, last) : FindQuoteOrSlash(L, i, last);
            if (i == last) break;
        }
        const char c = L[i];
        const char d = L[i + 1];
        if (c == '/' && d == '/' && !m_bInString) {
            // 6. A line comment after the start of the line.
            CountMarkerComment();
            if (m_nMethod == 2 && m_bLineHasCode) --m_stats.nCode;
            if (m_nMethod == 0 && !m_bLineHasCode) CountComment();
            return;
        }
        if (c == '/' && d == '*' && !m_bInString) {
            CountMarkerComment();
            m_bInComment = m_bSawMarker = true;
            i += 2;
            continue;
        }
        if (IsLineSpace(c)) {
            ++i;
            continue;
        }
        if (!m_bLineHasCode) CountCode();
        if (m_bInString) {
            if (c == '\\') {
                // An escape is code with the character it escapes, so \" never ends the string.
                i += 2;
                continue;
            }
            if (c == '"') m_bInString = false;
        } else if (c == '"' && !IsQuoteCharacter(L, i)) {
            const std::size_t parenthesis =
                m_bRawStrings ? RawStringParenthesis(L, i) : std::string_view::npos;
            if (parenthesis == std::string_view::npos) {
                m_bInString = true;
            } else {
                m_strRawClose.assign(1, ')');
                m_strRawClose.append(L.substr(i + 1, parenthesis - i - 1));
                m_strRawClose.push_back('"');
                // A raw string left open takes the rest of the line, its last character too.
                i = CloseRawString(L, parenthesis + 1);
                if (i == std::string_view::npos) i = n;
                continue;
            }
        }
        ++i;
    }

    // 5. The last character, unless the scan has taken it.
    const char z = L[last];
    const bool lastTaken = i > last;
    const bool quoteAtEnd = !lastTaken && z == '"' && !m_bInComment;
    if (quoteAtEnd) {
        m_bInString = !m_bInString;
        if (m_bInString) {
            LogThisLine();
        } else if (!m_bLineHasCode) {
            CountCode();
        }
    } else if (!lastTaken && !IsLineSpace(z) && z != '/' && (n < 2 || L[n - 2] != '*') &&
               !m_bInComment && !m_bLineHasCode) {
        CountCode();
    }
    if (m_bSawMarker) {
        if (m_nMethod == 2 && m_bLineHasCode) --m_stats.nCode;
        if (m_nMethod == 0 && !m_bLineHasCode) CountComment();
    }
    if (!quoteAtEnd && m_bInString && z != '\\') LogThisLine();
}

}  // namespace

FileStats CountCFamilyLines(CLineReader& reader, FileKind kind, MixedLineMethod method,
                            std::vector<std::int64_t>& suspiciousLines) {
    FileStats stats;
    CCFamilyJudge judge(kind, method, stats, suspiciousLines);
    TallyLines(reader, stats, [&judge](std::string_view L) { judge.JudgeLine(L); });
    return stats;
}

FileStats CountCFamilyFile(FileKind kind, const std::string& path, MixedLineMethod method,
                           std::vector<std::int64_t>& suspiciousLines) {
    CLineReader reader;
    return reader.Open(path) ? CountCFamilyLines(reader, kind, method, suspiciousLines)
                             : FileStats{};
}

FileStats CountCFamilyFile(FileKind kind, const std::string& path, MixedLineMethod method,
                           const std::string& logPath) {
    std::vector<std::int64_t> suspiciousLines;
    const FileStats stats = CountCFamilyFile(kind, path, method, suspiciousLines);
    for (const std::int64_t line : suspiciousLines) AppendStringLogEntry(logPath, path, line);
    return stats;
}
