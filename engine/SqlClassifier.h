// Counts the lines of SQL scripts: "--" line comments and "/*" ... "*/" block comments, which may
// span lines and do not nest; no line counts as code.
#pragma once

#include <string>

#include "engine/Records.h"
#include "engine/TextReader.h"
#include "engine/TextScan.h"

FileStats CountSqlLines(CTextReader& reader, ScanPath path = BestScanPath());
FileStats CountSqlFile(const std::string& path);
