// The classifiers as they judge a whole line held in memory: the rules written plainly, line by
// line, with no streaming and no fast search. The engine's streaming classifiers are held to
// these byte for byte.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "core/engine/Records.h"

// Counts text as CountFile counts a file of kind (the method matters to the C-family kinds
// only); the lines that deserve a log entry are appended to suspiciousLines.
FileStats CountWholeLines(FileKind kind, std::string_view text, MixedLineMethod method,
                          std::vector<std::int64_t>& suspiciousLines);
