// The classifiers as they judge a whole line held in memory: the rules written plainly, line by
// line, with no streaming and no fast search. The engine's streaming classifiers are held to
// these byte for byte.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/engine/Records.h"

// The text that a file of these bytes shows its classifier, written plainly: UTF-16 after its
// byte-order mark decoded to UTF-8, a UTF-8 byte-order mark dropped, and nothing at all when a
// NUL among the first 8,000 bytes makes the file binary (binary is then set).
std::string TextAsRead(std::string_view bytes, bool& binary);

// Counts text as CountFile counts a file of kind (the method matters to the C-family kinds
// only); the lines that deserve a log entry are appended to suspiciousLines.
FileStats CountWholeLines(FileKind kind, std::string_view text, MixedLineMethod method,
                          std::vector<std::int64_t>& suspiciousLines);
