// Counts the lines of Visual Basic and ASP sources: a line that begins with an apostrophe is a
// comment; no line counts as code.
#pragma once

#include <string>

#include "core/engine/Records.h"
#include "core/engine/TextReader.h"
#include "core/engine/TextScan.h"

FileStats CountApostropheLines(CTextReader& reader, ScanPath path = BestScanPath());
FileStats CountApostropheFile(const std::string& path);
