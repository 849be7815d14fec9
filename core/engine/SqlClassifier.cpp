#include "core/engine/SqlClassifier.h"

#include "core/engine/LineScan.h"

namespace {

// Judges the lines of one script as they stream past, carrying the open block comment between
// them. Of a line only its first "/*", its first "*/" and what follows that matter, and those
// are noted as they pass; the line is decided at its end.
template <class Path>
class CSqlScan : public CLineScan<CSqlScan<Path>, typename Path::template Search<'\n', '/'>> {
    using Base = CLineScan<CSqlScan<Path>, typename Path::template Search<'\n', '/'>>;
    friend Base;
    using Base::Before;
    using Base::m_pEofEnd;
    using Base::m_pLimit;
    using Base::m_stats;

public:
    explicit CSqlScan(FileStats& stats) : Base(stats) {}

private:
    // What follows the line's first "*/", as far as it decides anything.
    enum class AfterClose : std::uint8_t {
        kNoClose,  // no "*/" met yet
        kSpace,    // only white space so far
        kDash,     // white space and one "-"
        kDashes,   // white space and "--": a line comment
        kText,     // anything else
    };

    // Without a slash a line neither opens nor closes a block comment, and a line comment needs
    // a "-" first: such a line is a comment inside a block comment and nothing outside one.
    template <class Use>
    auto WithQuietRule(Use use) {
        if (m_bInComment) return use(CQuietRule<CBytes<'/'>>{QuietClass::kComment});
        return use(CQuietRule<CBytes<'/'>, CBytes<'-'>>{QuietClass::kNeither});
    }

    const char* StartLine(const char* p) {
        m_bOpenFound = m_bOpensAfterText = false;
        m_afterClose = AfterClose::kNoClose;
        // 1. A line comment from the start of the line.
        m_bLineComment = !m_bInComment && p[0] == '-' && p + 1 != m_pEofEnd && p[1] == '-';
        if (m_bLineComment) {
            ++m_stats.nComment;
            return p + 2;
        }
        return p;
    }

    const char* JudgeLine(const char* i) {
        for (;;) {
            if (m_afterClose == AfterClose::kSpace || m_afterClose == AfterClose::kDash) {
                if (i >= m_pLimit) return i == m_pEofEnd ? EndLine(i) : i;
                if (Base::IsLineEnd(i)) return EndLine(i);
                const char c = *i;
                if (m_afterClose == AfterClose::kSpace && IsTrimSpace(c)) {
                    ++i;
                } else if (c == '-') {
                    m_afterClose = m_afterClose == AfterClose::kSpace ? AfterClose::kDash
                                                                      : AfterClose::kDashes;
                    ++i;
                } else {
                    m_afterClose = AfterClose::kText;  // c may still begin a "/*"
                }
                continue;
            }
            // A "/*" met while a comment is open is ignored: comments do not nest.
            const bool wantsOpen = !m_bLineComment && !m_bInComment && !m_bOpenFound;
            const bool wantsClose = !m_bLineComment && m_afterClose == AfterClose::kNoClose;
            if (wantsOpen || wantsClose) {
                i = Base::template Find<'/', '\n'>(i);
            } else {
                i = Base::template Find<'\n'>(i);
            }
            if (i >= m_pLimit || *i == '\n') {
                const char* const e = Base::LineEndAtStop(i);
                return e ? EndLine(e) : i;
            }
            // i is a slash of the line.
            if (wantsOpen && i + 1 != m_pEofEnd && i[1] == '*') {
                m_bOpenFound = true;
                m_bOpensAfterText = Base::LineCharsBefore(i) != 0;
            }
            if (wantsClose && Before(i, 1) == '*') m_afterClose = AfterClose::kSpace;
            ++i;
        }
    }

    const char* EndLine(const char* e) {
        ++m_stats.nTotal;
        if (!m_bLineComment) JudgeLineEnd();
        return Base::EndLineAt(e);
    }

    void JudgeLineEnd() {
        // 2. A block comment opens; one opened after text never makes the line a comment.
        if (m_bOpenFound) m_bInComment = true;
        // 3. Where the first "*/" stands decides the line.
        bool isComment;
        switch (m_afterClose) {
            case AfterClose::kNoClose:
                isComment = m_bInComment;
                break;
            case AfterClose::kSpace:  // the "*/" ends the line, but for white space
                m_bInComment = false;
                isComment = true;
                break;
            default:
                m_bInComment = false;
                isComment = m_afterClose == AfterClose::kDashes;
                break;
        }
        if (isComment && !m_bOpensAfterText) ++m_stats.nComment;
    }

    bool m_bInComment = false;
    // Of the line being judged.
    bool m_bLineComment = false;
    bool m_bOpenFound = false;
    bool m_bOpensAfterText = false;
    AfterClose m_afterClose = AfterClose::kNoClose;
};

}  // namespace

FileStats CountSqlLines(CTextReader& reader, ScanPath path) {
    FileStats stats;
    WithScanPath(path, [&](auto scanPath) {
        CSqlScan<decltype(scanPath)> scan(stats);
        ScanText(reader, scan, stats);
    });
    return stats;
}

FileStats CountSqlFile(const std::string& path) {
    CTextReader reader;
    return reader.Open(path) ? CountSqlLines(reader) : FileStats{};
}
