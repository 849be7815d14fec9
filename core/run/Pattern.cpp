#include "core/run/Pattern.h"

#include <cstddef>

#include "core/fs/Paths.h"
#include "core/text/AsciiText.h"

namespace {

// Plain comparisons, not searches of a set: find_first_of and its kin search the set once for
// every byte they pass, and the walk matches every name it lists.
constexpr bool IsWhiteSpace(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}

constexpr bool IsPatternSeparator(char c) { return c == ';' || c == ',' || c == ':'; }

std::string_view TrimLeft(std::string_view s) {
    std::size_t first = 0;
    while (first < s.size() && IsWhiteSpace(s[first])) ++first;
    return s.substr(first);
}

std::string_view Trim(std::string_view s) {
    s = TrimLeft(s);
    std::size_t end = s.size();
    while (end > 0 && IsWhiteSpace(s[end - 1])) --end;
    return s.substr(0, end);
}

}  // namespace

bool NextPattern(std::string_view& rest, std::string_view& pattern) {
    rest = TrimLeft(rest);
    if (rest.empty()) return false;
    std::size_t sep = 0;
    while (sep < rest.size() && !IsPatternSeparator(rest[sep])) ++sep;
    if (sep == rest.size()) {
        pattern = rest;
        rest = std::string_view();
    } else {
        pattern = rest.substr(0, sep);
        rest.remove_prefix(sep + 1);
    }
    pattern = Trim(pattern);
    return true;
}

bool MatchWildcard(std::string_view pattern, std::string_view fullPath) {
    const std::string_view name = FileNameOf(fullPath);
    const std::size_t m = pattern.size();
    const std::size_t n = name.size();
    std::size_t i = 0;
    std::size_t j = 0;
    // Only the most recent asterisk needs to be revisited: letting it take one more character
    // covers every choice an earlier one could have made, so the match stays O(m * n) at worst
    // and linear for the usual patterns.
    std::size_t star = std::string_view::npos;
    std::size_t starName = 0;
    while (j < n) {
        if (i < m && pattern[i] == '*') {
            star = i++;
            starName = j;
        } else if (i < m &&
                   (pattern[i] == '?' || ToLowerAscii(pattern[i]) == ToLowerAscii(name[j]))) {
            ++i;
            ++j;
        } else if (star != std::string_view::npos) {
            i = star + 1;
            j = ++starName;
        } else {
            return false;
        }
    }
    while (i < m && pattern[i] == '*') ++i;
    return i == m;
}

bool MatchesAnyPattern(std::string_view patternText, std::string_view fullPath) {
    std::string_view pattern;
    while (NextPattern(patternText, pattern)) {
        if (MatchWildcard(pattern, fullPath)) return true;
    }
    return false;
}
