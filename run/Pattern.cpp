/*
 * Splits a text of file-name patterns and matches them against the last component of a path.
 * MatchesAnyPattern takes patterns one by one from NextPattern, which shortens the remaining text,
 * and stops at the first that MatchWildcard accepts. The pieces are views into the caller's text,
 * so that text must outlive them.
 */
#include "run/Pattern.h"

#include <cstddef>

#include "engine/AsciiText.h"

namespace {

constexpr std::string_view kWhiteSpace = " \t\r\n\v\f";
constexpr std::string_view kSeparators = ";,:";

#ifdef _WIN32
constexpr std::string_view kPathSeparators = "/\\";
#else
constexpr std::string_view kPathSeparators = "/";
#endif

std::string_view TrimLeft(std::string_view s) {
    const std::size_t first = s.find_first_not_of(kWhiteSpace);
    return first == std::string_view::npos ? std::string_view() : s.substr(first);
}

std::string_view Trim(std::string_view s) {
    s = TrimLeft(s);
    const std::size_t last = s.find_last_not_of(kWhiteSpace);
    return last == std::string_view::npos ? std::string_view() : s.substr(0, last + 1);
}

}  // namespace

std::string_view FileNameOf(std::string_view path) {
    const std::size_t slash = path.find_last_of(kPathSeparators);
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

// Cuts one pattern off the front of rest: "*.c ; *.h" gives "*.c", then "*.h". A leading or
// doubled separator yields an empty pattern with true, which matches only an empty name; a
// trailing one yields nothing.
bool NextPattern(std::string_view& rest, std::string_view& pattern) {
    rest = TrimLeft(rest);
    if (rest.empty()) return false;
    const std::size_t sep = rest.find_first_of(kSeparators);
    if (sep == std::string_view::npos) {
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
        // Tested before the literal comparison, so an asterisk in the name cannot use up the
        // wildcard.
        if (i < m && pattern[i] == '*') {
            star = i++;
            starName = j;
        } else if (i < m &&
                   (pattern[i] == '?' || ToLowerAscii(pattern[i]) == ToLowerAscii(name[j]))) {
            ++i;
            ++j;
        } else if (star != std::string_view::npos) {
            // For "*.c" and "a.c.c" the pattern runs out at j = 3; restarting after the asterisk
            // from 2 and then 3 matches the final ".c".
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
