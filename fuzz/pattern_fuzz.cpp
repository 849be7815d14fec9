// The pattern matcher against a plain dynamic-programming matcher, and the splitting of a
// pattern text against a plain split. Input: the pattern text, a NUL byte, the path (without the
// NUL byte, the path is the pattern text itself).
#include <string_view>
#include <vector>

#include "fuzz/FuzzSupport.h"
#include "core/run/Pattern.h"
#include "core/run/PatternSet.h"

namespace {

char Lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

std::string_view NameOf(std::string_view path) {
#ifdef _WIN32
    const std::size_t separator = path.find_last_of("/\\");
#else
    const std::size_t separator = path.rfind('/');
#endif
    return separator == std::string_view::npos ? path : path.substr(separator + 1);
}

// matches[j] says whether the pattern read so far matches the first j characters of the name.
bool ReferenceMatch(std::string_view pattern, std::string_view name) {
    std::vector<bool> matches(name.size() + 1, false);
    matches[0] = true;
    for (const char p : pattern) {
        if (p == '*') {
            for (std::size_t j = 1; j <= name.size(); ++j)
                matches[j] = matches[j] || matches[j - 1];
        } else {
            for (std::size_t j = name.size(); j >= 1; --j) {
                matches[j] = matches[j - 1] && (p == '?' || Lower(p) == Lower(name[j - 1]));
            }
            matches[0] = false;
        }
    }
    return matches[name.size()];
}

std::string_view Trim(std::string_view s) {
    constexpr std::string_view kSpace = " \t\r\n\v\f";
    const std::size_t first = s.find_first_not_of(kSpace);
    if (first == std::string_view::npos) return {};
    return s.substr(first, s.find_last_not_of(kSpace) - first + 1);
}

// Every piece between separators, trimmed, but for a last piece that is only white space.
std::vector<std::string_view> ReferencePatterns(std::string_view text) {
    std::vector<std::string_view> pieces;
    for (;;) {
        const std::size_t separator = text.find_first_of(";,:");
        pieces.push_back(text.substr(0, separator));
        if (separator == std::string_view::npos) break;
        text.remove_prefix(separator + 1);
    }
    if (Trim(pieces.back()).empty()) pieces.pop_back();
    for (std::string_view& piece : pieces) piece = Trim(piece);
    return pieces;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const std::size_t nul = input.find('\0');
    const std::string_view patternText = input.substr(0, nul);
    const std::string_view path = nul == std::string_view::npos ? input : input.substr(nul + 1);
    const std::string_view name = NameOf(path);

    FUZZ_CHECK(MatchWildcard(patternText, path) == ReferenceMatch(patternText, name));
    // The compiled set, which the walk matches with, against the plain list.
    FUZZ_CHECK(CPatternSet(patternText).Matches(name) == MatchesAnyPattern(patternText, path));

    const std::vector<std::string_view> expected = ReferencePatterns(patternText);
    std::vector<std::string_view> patterns;
    std::string_view rest = patternText;
    std::string_view pattern;
    while (NextPattern(rest, pattern)) {
        FUZZ_CHECK(patterns.size() < expected.size());
        patterns.push_back(pattern);
    }
    FUZZ_CHECK(patterns == expected);

    bool anyMatches = false;
    for (const std::string_view p : expected) anyMatches = anyMatches || ReferenceMatch(p, name);
    FUZZ_CHECK(MatchesAnyPattern(patternText, path) == anyMatches);
    return 0;
}
