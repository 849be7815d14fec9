/*
 * Reads the text of a git config file and takes excludesfile and ignorecase from its [core]
 * section. One reader moves m_at forward through the text, hands a heading to ReadSection and what
 * follows '=' to ReadValue, and each leaves m_at behind what it has read. ReadSection tells
 * through inCore whether the keys that follow count. The first piece of bad syntax it meets ends
 * the reading with false, whatever section it stands in.
 */
#include "core/ignore/GitConfig.h"

#include <cctype>

namespace {

char LowerAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; }

bool SameWord(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (LowerAscii(a[i]) != LowerAscii(b[i])) return false;
    return true;
}

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f'; }
bool IsKeyChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-';
}

// git's boolean words and numbers; anything else is no boolean.
std::optional<bool> ParseBool(const std::optional<std::string>& value) {
    if (!value) return true;  // "ignorecase" alone says true
    const std::string& v = *value;
    if (v.empty() || SameWord(v, "false") || SameWord(v, "no") || SameWord(v, "off")) return false;
    if (SameWord(v, "true") || SameWord(v, "yes") || SameWord(v, "on")) return true;
    // A sign needs a digit after it. The digits are only searched for one that is not 0, so a long
    // number cannot overflow: "-0" and "00" are false, "010" is true.
    std::size_t i = v[0] == '-' || v[0] == '+' ? 1 : 0;
    if (i == v.size()) return std::nullopt;
    bool nonZero = false;
    for (; i < v.size(); ++i) {
        if (!std::isdigit(static_cast<unsigned char>(v[i]))) return std::nullopt;
        nonZero = nonZero || v[i] != '0';
    }
    return nonZero;
}

class CConfigReader {
public:
    explicit CConfigReader(std::string_view text) : m_text(text) {}

    bool Read(CGitIgnoreSettings& settings) {
        if (m_text.substr(0, 3) == "\xEF\xBB\xBF") m_at = 3;
        bool inCore = false;
        for (;;) {
            while (m_at < m_text.size() && (IsSpace(m_text[m_at]) || m_text[m_at] == '\n')) ++m_at;
            if (m_at >= m_text.size()) return true;
            const char c = m_text[m_at];
            if (c == '#' || c == ';') {
                SkipLine();
            } else if (c == '[') {
                if (!ReadSection(inCore)) return false;
            } else if (IsKeyChar(c) && std::isalpha(static_cast<unsigned char>(c))) {
                const std::size_t start = m_at;
                while (m_at < m_text.size() && IsKeyChar(m_text[m_at])) ++m_at;
                const std::string_view key = m_text.substr(start, m_at - start);
                while (m_at < m_text.size() && IsSpace(m_text[m_at])) ++m_at;
                std::optional<std::string> value;
                if (m_at < m_text.size() && m_text[m_at] == '=') {
                    ++m_at;
                    // An empty value differs from none: "ignorecase =" reads as false,
                    // "ignorecase" alone as true.
                    value.emplace();
                    if (!ReadValue(*value)) return false;
                } else if (m_at < m_text.size() && m_text[m_at] != '\n') {
                    // After a key only '=' or the line's end will do; even a comment there, as in
                    // "ignorecase # x", is refused.
                    return false;
                } else {
                    SkipLine();
                }
                // Keys of other sections are dropped only now, after their value is read, so that
                // m_at stands behind a value of several lines and bad syntax in it is found.
                if (!inCore) continue;
                if (SameWord(key, "excludesfile")) {
                    // A bare "excludesfile" has no path: git stops with an error there.
                    if (!value) return false;
                    // Assigned at each occurrence, so the last one in the text holds. A setting
                    // the text does not give keeps what the caller passed in.
                    settings.excludesFile = *value;
                } else if (SameWord(key, "ignorecase")) {
                    const std::optional<bool> flag = ParseBool(value);
                    if (!flag) return false;
                    settings.ignoreCase = flag;
                }
            } else {
                return false;
            }
        }
    }

private:
    void SkipLine() {
        while (m_at < m_text.size() && m_text[m_at] != '\n') ++m_at;
    }

    // "[core]", "[core \"sub\"]" or the old "[core.sub]"; only [core] itself holds what we read.
    bool ReadSection(bool& inCore) {
        ++m_at;
        const std::size_t start = m_at;
        while (m_at < m_text.size() && (IsKeyChar(m_text[m_at]) || m_text[m_at] == '.')) ++m_at;
        const std::string_view name = m_text.substr(start, m_at - start);
        if (m_at >= m_text.size()) return false;
        bool subsection = name.find('.') != std::string_view::npos;
        if (IsSpace(m_text[m_at])) {
            while (m_at < m_text.size() && IsSpace(m_text[m_at])) ++m_at;
            if (m_at >= m_text.size() || m_text[m_at] != '"') return false;
            ++m_at;
            for (;;) {
                if (m_at >= m_text.size() || m_text[m_at] == '\n') return false;
                const char c = m_text[m_at++];
                if (c == '"') break;
                // The character after a backslash is passed over, so an escaped quote does not end
                // the name.
                if (c == '\\') {
                    if (m_at >= m_text.size() || m_text[m_at] == '\n') return false;
                    ++m_at;
                }
            }
            subsection = true;
        }
        // The heading ends at ']' and not at the line's end, so "[core] ignorecase = true" on one
        // line works. inCore changes only when the heading is whole.
        if (m_at >= m_text.size() || m_text[m_at] != ']' || name.empty()) return false;
        ++m_at;
        inCore = !subsection && SameWord(name, "core");
        return true;
    }

    // Blanks before and after the value go, each one inside becomes a space; quotes keep blanks
    // and comment marks; a backslash escapes n, t, b, itself and '"', and one before the line's
    // end joins the next line.
    bool ReadValue(std::string& value) {
        bool quoted = false;
        bool comment = false;
        // Blanks seen since the last character kept. They are written when more text follows and
        // forgotten at the line's end: "a  b  # c" gives "a  b".
        std::size_t spaces = 0;
        for (;;) {
            if (m_at >= m_text.size()) return !quoted;
            char c = m_text[m_at++];
            if (c == '\r' && m_at < m_text.size() && m_text[m_at] == '\n') c = m_text[m_at++];
            if (c == '\n') return !quoted;
            // Tested before the backslash, so one at the end of a comment does not join the next
            // line.
            if (comment) continue;
            if (IsSpace(c) && !quoted) {
                if (!value.empty()) ++spaces;
                continue;
            }
            if (!quoted && (c == ';' || c == '#')) {
                comment = true;
                continue;
            }
            value.append(spaces, ' ');
            spaces = 0;
            if (c == '\\') {
                if (m_at >= m_text.size()) return false;
                c = m_text[m_at++];
                if (c == '\r' && m_at < m_text.size() && m_text[m_at] == '\n') c = m_text[m_at++];
                switch (c) {
                    case '\n':
                        // Joining adds nothing itself: "ab\" and then a line " cd" give "ab cd",
                        // the blank coming from the second line.
                        continue;
                    case 't':
                        c = '\t';
                        break;
                    case 'b':
                        c = '\b';
                        break;
                    case 'n':
                        c = '\n';
                        break;
                    case '\\':
                    case '"':
                        break;
                    default:
                        // Any other escape makes the text invalid: a path written "C:\dir" fails
                        // at "\d" and needs its backslash doubled.
                        return false;
                }
                value += c;
                continue;
            }
            if (c == '"') {
                quoted = !quoted;
                continue;
            }
            value += c;
        }
    }

    std::string_view m_text;
    std::size_t m_at = 0;
};

}  // namespace

// Values read before the bad syntax are already in settings when this returns false, so test the
// result before using them.
bool ReadGitIgnoreSettings(std::string_view text, CGitIgnoreSettings& settings) {
    return CConfigReader(text).Read(settings);
}
