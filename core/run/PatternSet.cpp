/*
 * Splits the pattern text once, in the constructor, and files each pattern under the cheapest test
 * that decides it: a flag, a hash lookup or a wildcard match. Matches runs these tests in that
 * order and stops at the first hit. The two hash sets fold ASCII case in both hash and equality,
 * so a name is looked up without a lowered copy.
 */
#include "core/run/PatternSet.h"

#include <algorithm>

#include "core/run/Pattern.h"
#include "core/text/AsciiText.h"

namespace {

bool HasWildcard(std::string_view text) {
    return text.find_first_of("*?") != std::string_view::npos;
}

}  // namespace

std::size_t CPatternSet::FoldedHash::operator()(std::string_view text) const {
    // FNV-1a over the folded bytes.
    std::size_t hash = 14695981039346656037ull;
    for (const char c : text) {
        // Folded before hashing, because keys that FoldedEqual calls equal must also hash equal.
        hash ^= static_cast<unsigned char>(ToLowerAscii(c));
        hash *= 1099511628211ull;
    }
    return hash;
}

bool CPatternSet::FoldedEqual::operator()(std::string_view a, std::string_view b) const {
    return EqualsIgnoringAsciiCase(a, b);
}

CPatternSet::CPatternSet(std::string_view patternText) {
    std::string_view pattern;
    while (NextPattern(patternText, pattern)) {
        if (pattern == "*") {
            m_bAll = true;
        } else if (pattern.size() >= 2 && pattern.substr(0, 2) == "*." &&
                   !HasWildcard(pattern.substr(2))) {
            const std::string_view extension = pattern.substr(2);
            m_extensions.emplace(extension);
            // For "*.tar.gz" the extension holds one dot, so this becomes 2, and Matches tries
            // "gz" and then "tar.gz" on "a.tar.gz".
            m_nMostDots = std::max<std::size_t>(
                m_nMostDots,
                1 + static_cast<std::size_t>(std::count(extension.begin(), extension.end(), '.')));
        } else if (!HasWildcard(pattern)) {
            m_names.emplace(pattern);
        } else {
            m_others.emplace_back(pattern);
        }
    }
}

bool CPatternSet::Matches(std::string_view name) const {
    if (m_bAll) return true;
    if (!m_names.empty() && m_names.find(name) != m_names.end()) return true;
    if (!m_extensions.empty()) {
        // "*.EXT" matches a name that ends in ".EXT": try the text after each of the last dots,
        // as many as an EXT of the set holds and one more.
        std::size_t end = name.size();
        for (std::size_t dots = 0; dots < m_nMostDots; ++dots) {
            const std::size_t dot = name.rfind('.', end == 0 ? 0 : end - 1);
            // With ".c" the first pass leaves end at 0, where rfind would find the same dot again.
            if (dot == std::string_view::npos || end == 0) break;
            if (m_extensions.find(name.substr(dot + 1)) != m_extensions.end()) return true;
            end = dot;
        }
    }
    for (const std::string& pattern : m_others) {
        if (MatchWildcard(pattern, name)) return true;
    }
    return false;
}
