// Counts the lines of every file without a classifier of its own: total and blank lines only.
#pragma once

#include <string>

#include "core/engine/Records.h"
#include "core/engine/TextReader.h"
#include "core/engine/TextScan.h"

FileStats CountPlainLines(CTextReader& reader, ScanPath path = BestScanPath());
FileStats CountPlainFile(const std::string& path);
