/*
 * Counts the total, blank, code and comment lines of a file held whole in memory, by rules chosen
 * from its kind. CountWholeLines picks a judge; TallyLines decodes the bytes through TextAsRead,
 * cuts them into lines and settles size, total and blank, and the judge adds its counts for the
 * remaining lines. What a line leaves open, such as a block comment or a string, is kept in the
 * judge or in a captured flag, so lines must arrive in file order and each file needs fresh state.
 * Only the CCFamilyJudge path uses the mixed-line method and the list of suspicious lines.
 */
#include "WholeLineCount.h"

#include <algorithm>
#include <string>

namespace {

using std::string_view;
constexpr std::size_t npos = string_view::npos;

bool IsTrimmed(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

string_view TrimLeading(string_view s) {
    while (!s.empty() && IsTrimmed(s.front())) s.remove_prefix(1);
    return s;
}

string_view TrimTrailing(string_view s) {
    while (!s.empty() && IsTrimmed(s.back())) s.remove_suffix(1);
    return s;
}

bool Contains(string_view s, string_view what) { return s.find(what) != npos; }

bool StartsWith(string_view s, string_view what) { return s.substr(0, what.size()) == what; }

// Narrower than IsTrimmed: a form feed inside a line is not white space here, so Judge takes it
// for code.
bool IsLineSpace(char c) { return c == ' ' || c == '\t'; }

bool IsIdentifierChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

// Shifts bind tighter than |, so each lead byte is its length mark plus the top bits: U+00E9 gives
// 0xc0 | 3 and 0x80 | 0x29, the bytes c3 a9.
void AppendUtf8(std::string& out, std::uint32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xc0 | c >> 6);
        out += static_cast<char>(0x80 | (c & 0x3f));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xe0 | c >> 12);
        out += static_cast<char>(0x80 | (c >> 6 & 0x3f));
        out += static_cast<char>(0x80 | (c & 0x3f));
    } else {
        out += static_cast<char>(0xf0 | c >> 18);
        out += static_cast<char>(0x80 | (c >> 12 & 0x3f));
        out += static_cast<char>(0x80 | (c >> 6 & 0x3f));
        out += static_cast<char>(0x80 | (c & 0x3f));
    }
}

// The code units of the UTF-16 bytes, then the characters they make.
std::string DecodeUtf16(string_view bytes, bool bigEndian) {
    std::vector<std::uint32_t> units;
    for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
        const auto first = static_cast<unsigned char>(bytes[i]);
        const auto second = static_cast<unsigned char>(bytes[i + 1]);
        units.push_back(bigEndian ? first * 256u + second : second * 256u + first);
    }
    const bool oddByte = bytes.size() % 2 != 0;
    std::string text;
    for (std::size_t k = 0; k < units.size(); ++k) {
        const std::uint32_t u = units[k];
        const bool high = u >= 0xd800 && u <= 0xdbff;
        const bool low = u >= 0xdc00 && u <= 0xdfff;
        if (high && k + 1 < units.size() && units[k + 1] >= 0xdc00 && units[k + 1] <= 0xdfff) {
            // A pair joins two ten-bit halves: d83d de00 gives 0x10000 + 0x3d * 0x400 + 0x200 =
            // 0x1f600. A surrogate without its partner becomes U+FFFD below.
            AppendUtf8(text, 0x10000 + (u - 0xd800) * 0x400 + (units[k + 1] - 0xdc00));
            ++k;
        } else {
            AppendUtf8(text, high || low ? 0xfffd : u);
        }
    }
    if (oddByte) AppendUtf8(text, 0xfffd);
    return text;
}

// Splits at line feeds, drops a carriage return directly before one, trims the leading white
// space; judge(L) gets every line that is not blank then. The file's bytes are decoded first.
template <class Judge>
FileStats TallyLines(string_view bytes, Judge&& judge) {
    FileStats stats;
    // The size is that of the raw bytes, taken before decoding changes their number.
    stats.nSize = static_cast<std::int64_t>(bytes.size());
    const std::string decoded = TextAsRead(bytes, stats.bBinary);
    string_view text = decoded;
    while (!text.empty()) {
        const std::size_t lineFeed = text.find('\n');
        string_view line = text.substr(0, lineFeed);
        // A last line without a line feed still counts, while a line feed at the very end starts
        // no further line: "a\n\nb" has three lines, one of them blank.
        text.remove_prefix(lineFeed == npos ? text.size() : lineFeed + 1);
        if (lineFeed != npos && !line.empty() && line.back() == '\r') line.remove_suffix(1);
        // Raised before the judge runs, so that nTotal is the current line's number, from 1, when
        // Judge logs it.
        ++stats.nTotal;
        const string_view L = TrimLeading(line);
        if (L.empty()) {
            ++stats.nBlank;
        } else {
            judge(L, stats);
        }
    }
    return stats;
}

// Judges one file's lines in turn. At most one of comment, string, raw string and text block is
// open at a time, since each opens only while the others are closed, and it stays open across
// lines until its end is found.
class CCFamilyJudge {
public:
    CCFamilyJudge(FileKind kind, MixedLineMethod method, std::vector<std::int64_t>& log)
        : m_bRawStrings(kind == 1 || kind == 2),
          m_bTextBlocks(kind == 11),
          m_nMethod(method),
          m_log(log) {}

    void Judge(string_view L, FileStats& stats);

private:
    void CountCode(FileStats& stats) {
        ++stats.nCode;
        m_bHasCode = true;
    }
    void CountMarkerComment(FileStats& stats) {
        if ((m_nMethod == MixedLineMethod::kBoth || m_nMethod == MixedLineMethod::kComment) &&
            !m_bCommentCounted) {
            ++stats.nComment;
            m_bCommentCounted = true;
        }
    }
    // True for the quote in '"' and in '\"', which opens no string. Reads L[i + 1], so i must not
    // be the last position.
    static bool IsQuoteCharacter(string_view L, std::size_t i) {
        if (i == 0 || L[i + 1] != '\'') return false;
        return L[i - 1] == '\'' || (L[i - 1] == '\\' && i >= 2 && L[i - 2] == '\'');
    }
    // Accepts R, uR, UR, LR and u8R only where the prefix begins a word, so the R that ends an
    // identifier such as FOOR does not count.
    static bool IsRawStringPrefix(string_view L, std::size_t r) {
        const auto beginsWord = [L](std::size_t k) {
            return k == 0 || !IsIdentifierChar(L[k - 1]);
        };
        if (L[r] != 'R') return false;
        if (beginsWord(r)) return true;
        const char before = L[r - 1];
        if ((before == 'u' || before == 'U' || before == 'L') && beginsWord(r - 1)) return true;
        return before == '8' && r >= 2 && L[r - 2] == 'u' && beginsWord(r - 2);
    }
    static std::size_t RawStringParenthesis(string_view L, std::size_t i) {
        if (i == 0 || !IsRawStringPrefix(L, i - 1)) return npos;
        // Room for a delimiter of 16 characters and the parenthesis after it, at i + 17 at the
        // latest.
        const std::size_t end = std::min(L.size(), i + 2 + 16);
        for (std::size_t j = i + 1; j < end; ++j) {
            if (L[j] == '(') return j;
            if (IsLineSpace(L[j]) || L[j] == ')' || L[j] == '\\') break;
        }
        return npos;
    }
    // The position after the open raw string's closing text, found at or after from, which
    // closes it; npos when the line does not hold it.
    std::size_t CloseRawString(string_view L, std::size_t from) {
        const std::size_t close = L.find(m_rawClose, from);
        if (close == npos) return npos;
        const std::size_t after = close + m_rawClose.size();
        m_rawClose.clear();
        return after;
    }

    // The position after the closing """ of the open text block, searched from from, which
    // closes it; npos when the line does not hold it. A backslash takes the character after it.
    std::size_t CloseTextBlock(string_view L, std::size_t from) {
        for (std::size_t j = from; j < L.size(); ++j) {
            if (L[j] == '\\') {
                ++j;
            } else if (L.substr(j, 3) == "\"\"\"") {
                m_bInTextBlock = false;
                return j + 3;
            }
        }
        return npos;
    }

    const bool m_bRawStrings;
    const bool m_bTextBlocks;
    const MixedLineMethod m_nMethod;
    std::vector<std::int64_t>& m_log;
    // This and the next three fields carry over from line to line; the last three are reset by
    // each Judge call.
    bool m_bInComment = false;
    bool m_bInString = false;
    std::string m_rawClose;  // empty while no raw string is open
    bool m_bInTextBlock = false;
    bool m_bHasCode = false;
    bool m_bCommentCounted = false;
    bool m_bSawMarker = false;
};

void CCFamilyJudge::Judge(string_view L, FileStats& stats) {
    m_bHasCode = m_bCommentCounted = m_bSawMarker = false;
    const std::size_t n = L.size();
    // L is never empty, as TallyLines keeps blank lines back; otherwise this would wrap around.
    const std::size_t last = n - 1;
    std::size_t i = 0;

    if (!m_rawClose.empty()) {
        CountCode(stats);
        i = CloseRawString(L, 0);
        if (i == npos) return;
    } else if (m_bInTextBlock) {
        CountCode(stats);
        i = CloseTextBlock(L, 0);
        if (i == npos) return;
    } else {
        // 1.
        if (m_bInComment && !Contains(L, "*/")) {
            ++stats.nComment;
            return;
        }
        // 2.
        if (!Contains(L, "//") && !Contains(L, "/*") && !Contains(L, "*/") && !Contains(L, "\"")) {
            // Without a marker or a quote nothing can open or close, so the line is code, even
            // inside a string left open earlier.
            CountCode(stats);
            return;
        }
        // 3.
        if (StartsWith(L, "//") && !m_bInComment && !m_bInString) {
            ++stats.nComment;
            return;
        }
    }

    // 4.
    while (i < last) {
        const char c = L[i];
        const char d = L[i + 1];
        if (c == '/' && d == '/' && !m_bInComment && !m_bInString) {
            // 6.
            CountMarkerComment(stats);
            // The line was counted as code when its first code character was met; kComment takes
            // that back, so "x; // a" ends as one comment and no code.
            if (m_nMethod == MixedLineMethod::kComment && m_bHasCode) --stats.nCode;
            if (m_nMethod == MixedLineMethod::kCode && !m_bHasCode) ++stats.nComment;
            return;
        }
        if (c == '/' && d == '*' && !m_bInComment && !m_bInString) {
            CountMarkerComment(stats);
            m_bInComment = m_bSawMarker = true;
            i += 2;
        } else if (!IsLineSpace(c) && !m_bInComment) {
            if (!m_bHasCode) CountCode(stats);
            if (m_bInString && c == '\\') {
                // The escaped character is skipped unseen: in "a\" the final quote is taken here
                // and the string stays open.
                i += 2;
                continue;
            }
            if (m_bInString) {
                if (c == '"') m_bInString = false;
            } else if (c == '"' && !IsQuoteCharacter(L, i) && m_bTextBlocks &&
                       L.substr(i, 3) == "\"\"\"") {
                m_bInTextBlock = true;
                i = CloseTextBlock(L, i + 3);
                // The rest of the line belongs to the block, so the scan ends and step 5 leaves
                // the last character alone.
                if (i == npos) i = n;
                continue;
            } else if (c == '"' && !IsQuoteCharacter(L, i)) {
                const std::size_t parenthesis = m_bRawStrings ? RawStringParenthesis(L, i) : npos;
                if (parenthesis == npos) {
                    m_bInString = true;
                } else {
                    // For R"ab(x)ab" the closing text is )ab", searched from just after the
                    // parenthesis.
                    m_rawClose = ")" + std::string(L.substr(i + 1, parenthesis - i - 1)) + "\"";
                    i = CloseRawString(L, parenthesis + 1);
                    if (i == npos) i = n;
                    continue;
                }
            }
            ++i;
        } else if (c == '*' && d == '/' && m_bInComment && !m_bInString) {
            CountMarkerComment(stats);
            m_bInComment = false;
            m_bSawMarker = true;
            i += 2;
        } else {
            ++i;
        }
    }

    // 5.
    const char z = L[last];
    const bool lastTaken = i > last;
    const bool quoteAtEnd = !lastTaken && z == '"' && !m_bInComment;
    if (quoteAtEnd) {
        // A quote in last place either closes the open string or opens one that runs past the
        // line, which is logged.
        m_bInString = !m_bInString;
        if (m_bInString) {
            m_log.push_back(stats.nTotal);
        } else if (!m_bHasCode) {
            CountCode(stats);
        }
    } else if (!lastTaken && !IsLineSpace(z) && z != '/' && (n < 2 || L[n - 2] != '*') &&
               !m_bInComment && !m_bHasCode) {
        CountCode(stats);
    }
    if (m_bSawMarker) {
        if (m_nMethod == MixedLineMethod::kComment && m_bHasCode) --stats.nCode;
        if (m_nMethod == MixedLineMethod::kCode && !m_bHasCode) ++stats.nComment;
    }
    // A string still open at the end is suspicious unless a backslash continues the line.
    if (!quoteAtEnd && m_bInString && z != '\\') m_log.push_back(stats.nTotal);
}

// Adds comment lines only; nCode is left untouched. A line with text before its opening marker is
// no comment, yet the lines after it are until the close.
FileStats CountSql(string_view text) {
    bool inComment = false;
    return TallyLines(text, [&inComment](string_view L, FileStats& stats) {
        // 1.
        if (!inComment && StartsWith(L, "--")) {
            ++stats.nComment;
            return;
        }
        // 2.
        bool opensAfterText = false;
        const std::size_t open = L.find("/*");
        if (open != npos && !inComment) {
            inComment = true;
            opensAfterText = open != 0;
        }
        // 3.
        L = TrimTrailing(L);
        const std::size_t n = L.size();
        const std::size_t close = L.find("*/");
        bool isComment;
        // The size check matters: for a single character n - 2 wraps around to npos and would
        // match a failed search.
        if (n >= 2 && close == n - 2) {
            inComment = false;
            isComment = true;
        } else if (close == npos) {
            isComment = inComment;
        } else {
            inComment = false;
            isComment = StartsWith(TrimLeading(L.substr(close + 2)), "--");
        }
        if (isComment && !opensAfterText) ++stats.nComment;
    });
}

}  // namespace

std::string TextAsRead(string_view bytes, bool& binary) {
    binary = false;
    // The UTF-16 marks are tested before the search for zero bytes, since plain Latin text in
    // UTF-16 is full of them and would pass for binary.
    if (StartsWith(bytes, "\xff\xfe")) return DecodeUtf16(bytes.substr(2), false);
    if (StartsWith(bytes, "\xfe\xff")) return DecodeUtf16(bytes.substr(2), true);
    // A zero byte beyond the first 8000 bytes does not make the file binary. A binary file yields
    // empty text, so TallyLines counts no lines and records just its size.
    if (bytes.substr(0, 8000).find('\0') != npos) {
        binary = true;
        return {};
    }
    if (StartsWith(bytes, "\xef\xbb\xbf")) bytes.remove_prefix(3);
    return std::string(bytes);
}

FileStats CountWholeLines(FileKind kind, string_view text, MixedLineMethod method,
                          std::vector<std::int64_t>& suspiciousLines) {
    switch (kind) {
        case 1:
        case 2:
        case 10:
        case 11:
        case 14: {
            // One judge serves the whole file, captured by reference so that its open state
            // survives from line to line.
            CCFamilyJudge judge(kind, method, suspiciousLines);
            return TallyLines(text, [&judge](string_view L, FileStats& s) { judge.Judge(L, s); });
        }
        case 12:
        case 13:
            // L[0] exists because blank lines are never judged; the comparison adds 1 or 0.
            return TallyLines(text,
                              [](string_view L, FileStats& s) { s.nComment += L[0] == '\''; });
        case 15:
            return CountSql(text);
        // Other kinds get size, total and blank lines only.
        default:
            return TallyLines(text, [](string_view, FileStats&) {});
    }
}
