// Counts the lines of every file without a classifier of its own: total and blank lines only.
#pragma once

#include <string>

#include "engine/LineReader.h"
#include "engine/Records.h"

FileStats CountPlainLines(CLineReader& reader);
FileStats CountPlainFile(const std::string& path);
