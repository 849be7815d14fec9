#include "engine/SqlClassifier.h"

#include "engine/LineTally.h"

namespace {

// Judges the non-blank lines of one script, carrying the open block comment between them.
class CSqlJudge {
public:
    explicit CSqlJudge(FileStats& stats) : m_stats(stats) {}

    void JudgeLine(std::string_view L);

private:
    FileStats& m_stats;
    bool m_bInComment = false;
};

void CSqlJudge::JudgeLine(std::string_view L) {
    // 1. A line comment from the start of the line.
    if (!m_bInComment && StartsWithPair(L, '-', '-')) {
        ++m_stats.nComment;
        return;
    }
    // 2. A block comment opens; one opened after text never makes the line a comment.
    bool opensAfterText = false;
    const std::size_t open = FindPair(L, '/', '*');
    if (open != std::string_view::npos && !m_bInComment) {
        m_bInComment = true;
        opensAfterText = open != 0;
    }
    // 3. Where the first "*/" stands decides the line.
    L = TrimTrailingSpace(L);
    const std::size_t n = L.size();
    const std::size_t close = FindPair(L, '*', '/');
    bool isComment;
    if (n >= 2 && close == n - 2) {
        m_bInComment = false;
        isComment = true;
    } else if (close == std::string_view::npos) {
        isComment = m_bInComment;
    } else {
        m_bInComment = false;
        isComment = StartsWithPair(TrimLeadingSpace(L.substr(close + 2)), '-', '-');
    }
    if (isComment && !opensAfterText) ++m_stats.nComment;
}

}  // namespace

FileStats CountSqlLines(CLineReader& reader) {
    FileStats stats;
    CSqlJudge judge(stats);
    TallyLines(reader, stats, [&judge](std::string_view L) { judge.JudgeLine(L); });
    return stats;
}

FileStats CountSqlFile(const std::string& path) {
    CLineReader reader;
    return reader.Open(path) ? CountSqlLines(reader) : FileStats{};
}
