// A pattern text compiled for the walk: a list of hundreds of extensions and whole names is
// matched by a lookup or two per name, and only the patterns with wildcards elsewhere one by one.
// Matches exactly what MatchesAnyPattern matches.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

class CPatternSet {
public:
    CPatternSet() = default;
    explicit CPatternSet(std::string_view patternText);

    // Whether the file name (not a path) matches one of the patterns.
    bool Matches(std::string_view name) const;

private:
    // ASCII letters compared without case, as the patterns match them.
    struct FoldedHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view text) const;
    };
    struct FoldedEqual {
        using is_transparent = void;
        bool operator()(std::string_view a, std::string_view b) const;
    };
    using FoldedSet = std::unordered_set<std::string, FoldedHash, FoldedEqual>;

    bool m_bAll = false;        // "*": every name
    FoldedSet m_extensions;     // "*.EXT": the names that end in ".EXT"
    std::size_t m_nMostDots = 0;  // the most dots an EXT holds, plus one
    FoldedSet m_names;          // a name without wildcards: that name
    std::vector<std::string> m_others;
};
