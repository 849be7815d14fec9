// Counts the lines of SQL scripts: "--" line comments and "/*" ... "*/" block comments, which may
// span lines and do not nest; no line counts as code.
#pragma once

#include <string>

#include "core/engine/Records.h"
#include "core/engine/TextReader.h"
#include "core/engine/TextScan.h"

FileStats CountSqlLines(CTextReader& reader, ScanPath path = BestScanPath());
FileStats CountSqlFile(const std::string& path);
