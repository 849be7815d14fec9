#include "core/run/RowFilter.h"

#include <cstddef>

#include "core/fs/Paths.h"
#include "core/text/AsciiText.h"

namespace {

constexpr bool IsContinuationByte(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

// The bytes of the character that starts at text[i].
std::size_t CharacterLength(std::string_view text, std::size_t i) {
    std::size_t end = i + 1;
    const auto lead = static_cast<unsigned char>(text[i]);
    if (lead >= 0xC0) {
        while (end < text.size() && end - i < 4 && IsContinuationByte(text[end])) ++end;
    }
    return end - i;
}

// ASCII case aside; on Windows, where a path has either separator, '/' and '\\' alike.
bool SameByte(char a, char b) {
    return ToLowerAscii(a) == ToLowerAscii(b) || (IsPathSeparator(a) && IsPathSeparator(b));
}

bool IsWhiteSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

}  // namespace

bool ContainsWildcard(std::string_view pattern, std::string_view text) {
    // Character by character on both sides, so that a '*' never takes part of one. As the
    // whole-name match does it, with a '*' before and after the pattern: only the last asterisk
    // is revisited, each time one character further on.
    const std::size_t m = pattern.size();
    const std::size_t n = text.size();
    std::size_t i = 0;
    std::size_t j = 0;
    std::size_t star = std::string_view::npos;  // npos: the leading one, before pattern[0]
    std::size_t starText = 0;
    while (i < m) {  // at the pattern's end the trailing '*' takes the rest
        if (pattern[i] == '*') {
            star = i++;
            starText = j;
            continue;
        }
        const std::size_t nPattern = CharacterLength(pattern, i);
        if (j < n) {
            const std::size_t nText = CharacterLength(text, j);
            bool bSame = pattern[i] == '?';
            if (!bSame && nPattern == nText) {
                bSame = true;
                for (std::size_t k = 0; k < nText && bSame; ++k)
                    bSame = SameByte(pattern[i + k], text[j + k]);
            }
            if (bSame) {
                i += nPattern;
                j += nText;
                continue;
            }
        }
        if (starText >= n) return false;
        starText += CharacterLength(text, starText);
        i = star == std::string_view::npos ? 0 : star + 1;
        j = starText;
    }
    return true;
}

CRowFilter::CRowFilter(std::string_view text) {
    while (!text.empty() && IsWhiteSpace(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsWhiteSpace(text.back())) text.remove_suffix(1);
    m_pattern = text;
}

bool CRowFilter::Matches(const RowView& row) const {
    if (m_pattern.empty()) return true;
    if (ContainsWildcard(m_pattern, row.type)) return true;
    m_path.assign(row.folder);
    if (m_path.empty() || !IsPathSeparator(m_path.back())) m_path += kPathSeparator;
    m_path += row.name;
    return ContainsWildcard(m_pattern, m_path);
}
