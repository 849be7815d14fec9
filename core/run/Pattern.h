// The pattern text of a run ("*.c;*.cpp;*.h") and its wildcard matcher: which file names to count.
#pragma once

#include <string_view>

#include "core/fs/Paths.h"

// Takes the next pattern off the front of rest: patterns are separated by ';', ',' or ':' and
// trimmed of white space. Returns false when rest holds nothing but white space; otherwise sets
// pattern (possibly empty) and shortens rest past the separator.
bool NextPattern(std::string_view& rest, std::string_view& pattern);

// True when the file name of fullPath (the text after its last path separator) matches pattern
// as a whole: '*' matches any run of characters, none included, '?' exactly one character, every
// other character itself, ASCII letters without regard to case.
bool MatchWildcard(std::string_view pattern, std::string_view fullPath);

// True when the file name of fullPath matches at least one pattern of patternText.
bool MatchesAnyPattern(std::string_view patternText, std::string_view fullPath);
