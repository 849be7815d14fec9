#include "engine/CFamilyClassifier.h"

#include "engine/LineTally.h"
#include "engine/StringLog.h"
#include "engine/TextScan.h"

namespace {

// Every "//", "/*" and "*/" holds a slash, so a line without a slash and without a double quote
// needs no further search.
bool HasMarkerOrQuote(std::string_view L) {
    if (Contains(L, '"')) return true;
    if (!Contains(L, '/')) return false;
    return ContainsPair(L, '/', '/') || ContainsPair(L, '/', '*') || ContainsPair(L, '*', '/');
}

bool IsLineSpace(char c) { return c == ' ' || c == '\t'; }

// Judges the non-blank lines of one file, carrying the comment and string state between them.
class CCFamilyJudge {
public:
    CCFamilyJudge(MixedLineMethod method, FileStats& stats,
                  std::vector<std::int64_t>& suspiciousLines)
        : m_nMethod(method), m_stats(stats), m_suspiciousLines(suspiciousLines) {}

    void JudgeLine(std::string_view L);

private:
    void CountCode() {
        ++m_stats.nCode;
        m_bLineHasCode = true;
    }
    void CountComment() { ++m_stats.nComment; }
    // A block-comment marker counts as a comment once per line, under methods 1 and 2.
    void CountMarkerComment() {
        if ((m_nMethod == 1 || m_nMethod == 2) && !m_bLineCommentCounted) {
            CountComment();
            m_bLineCommentCounted = true;
        }
    }
    void LogThisLine() { m_suspiciousLines.push_back(m_stats.nTotal); }

    const MixedLineMethod m_nMethod;
    FileStats& m_stats;
    std::vector<std::int64_t>& m_suspiciousLines;
    // Carried from line to line.
    bool m_bInComment = false;
    bool m_bInString = false;
    // Cleared at the start of every line.
    bool m_bLineHasCode = false;
    bool m_bLineCommentCounted = false;
    bool m_bSawMarker = false;
};

void CCFamilyJudge::JudgeLine(std::string_view L) {
    m_bLineHasCode = m_bLineCommentCounted = m_bSawMarker = false;

    // 1. Inside a block comment that this line does not close.
    if (m_bInComment && !ContainsPair(L, '*', '/')) {
        CountComment();
        return;
    }
    // 2. Plain code: the bulk of source text ends here, after a memchr or two.
    if (!HasMarkerOrQuote(L)) {
        CountCode();
        return;
    }
    // 3. A line comment from the start of the line.
    if (StartsWithPair(L, '/', '/') && !m_bInComment && !m_bInString) {
        CountComment();
        return;
    }

    // 4. Scan every character but the last.
    const std::size_t n = L.size();
    std::size_t i = 0;
    while (i + 1 < n) {
        const char c = L[i];
        const char d = L[i + 1];
        const bool outside = !m_bInComment && !m_bInString;
        if (c == '/' && d == '/' && outside) {
            // 6. A line comment after the start of the line.
            CountMarkerComment();
            if (m_nMethod == 2 && m_bLineHasCode) --m_stats.nCode;
            if (m_nMethod == 0 && !m_bLineHasCode) CountComment();
            return;
        }
        if (c == '/' && d == '*' && outside) {
            CountMarkerComment();
            m_bInComment = m_bSawMarker = true;
            i += 2;
        } else if (!IsLineSpace(c) && !m_bInComment) {
            if (!m_bLineHasCode) CountCode();
            if (c == '"') m_bInString = !m_bInString;
            ++i;
        } else if (c == '*' && d == '/' && m_bInComment && !m_bInString) {
            CountMarkerComment();
            m_bInComment = false;
            m_bSawMarker = true;
            i += 2;
        } else {
            ++i;
        }
    }

    // 5. The last character.
    const char z = L[n - 1];
    const bool quoteAtEnd = z == '"' && !m_bInComment;
    if (quoteAtEnd) {
        m_bInString = !m_bInString;
        if (m_bInString) {
            LogThisLine();
        } else if (!m_bLineHasCode) {
            CountCode();
        }
    } else if (!IsLineSpace(z) && z != '/' && (n < 2 || L[n - 2] != '*') && !m_bInComment &&
               !m_bLineHasCode) {
        CountCode();
    }
    if (m_bSawMarker) {
        if (m_nMethod == 2 && m_bLineHasCode) --m_stats.nCode;
        if (m_nMethod == 0 && !m_bLineHasCode) CountComment();
    }
    if (!quoteAtEnd && m_bInString && z != '\\') LogThisLine();
}

}  // namespace

FileStats CountCFamilyLines(CLineReader& reader, MixedLineMethod method,
                            std::vector<std::int64_t>& suspiciousLines) {
    FileStats stats;
    CCFamilyJudge judge(method, stats, suspiciousLines);
    TallyLines(reader, stats, [&judge](std::string_view L) { judge.JudgeLine(L); });
    return stats;
}

FileStats CountCFamilyFile(const std::string& path, MixedLineMethod method,
                           std::vector<std::int64_t>& suspiciousLines) {
    CLineReader reader;
    return reader.Open(path) ? CountCFamilyLines(reader, method, suspiciousLines) : FileStats{};
}

FileStats CountCFamilyFile(const std::string& path, MixedLineMethod method,
                           const std::string& logPath) {
    std::vector<std::int64_t> suspiciousLines;
    const FileStats stats = CountCFamilyFile(path, method, suspiciousLines);
    for (const std::int64_t line : suspiciousLines) AppendStringLogEntry(logPath, path, line);
    return stats;
}
