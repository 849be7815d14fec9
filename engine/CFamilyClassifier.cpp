#include "engine/CFamilyClassifier.h"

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

// The first position in [from, end) holding a double quote, or end.
std::size_t FindQuote(std::string_view L, std::size_t from, std::size_t end) {
    return static_cast<std::size_t>(FindByte(L.data() + from, L.data() + end, '"') - L.data());
}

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
    // Under methods 1 and 2 the comment markers of a line count one comment between them.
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
    // 2. Plain code: the bulk of source text ends here, after one search for quotes and slashes.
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
    const std::size_t last = n - 1;
    std::size_t i = 0;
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
            // Once the line is code, only a quote and, outside a string, a slash change anything.
            i = m_bInString ? FindQuote(L, i, last) : FindQuoteOrSlash(L, i, last);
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
        if (!IsLineSpace(c)) {
            if (!m_bLineHasCode) CountCode();
            if (c == '"') m_bInString = !m_bInString;
        }
        ++i;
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
