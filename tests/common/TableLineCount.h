// The table's classifier as it judges a whole line held in memory: its rules written plainly,
// character by character, with no streaming, no fast search and no blocks. The streaming
// classifier (core/engine/TableClassifier.h) is held to it byte for byte.
#pragma once

#include <string_view>

#include "core/engine/Records.h"
#include "core/lang/Languages.h"

// Counts a file's bytes: its text as the reader decodes it, and none of a binary file.
FileStats CountTableWholeLines(const Language& language, std::string_view bytes,
                               MixedLineMethod method);
