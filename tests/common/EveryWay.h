// Counting a text in every way the engine reads one: in place, and through windows whose seams
// fall at every position, on every search path this processor runs.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/engine/CountFile.h"

struct CCount {
    FileStats stats;
    std::vector<std::int64_t> suspiciousLines;
    friend bool operator==(const CCount&, const CCount&) = default;
};

// Counts text with the classifier of kind, as the whole-line judging does.
CCount CountWhole(FileKind kind, std::string_view text, MixedLineMethod method);

// Counts text every way; adds a test failure, naming the way, for each result that differs from
// the first, which it returns.
CCount CountEveryWay(FileKind kind, std::string_view text, MixedLineMethod method);

std::string Describe(const CCount& count);
