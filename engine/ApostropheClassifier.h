// Counts the lines of Visual Basic and ASP sources: a line that begins with an apostrophe is a
// comment; no line counts as code.
#pragma once

#include <string>

#include "engine/LineReader.h"
#include "engine/Records.h"

FileStats CountApostropheLines(CLineReader& reader);
FileStats CountApostropheFile(const std::string& path);
