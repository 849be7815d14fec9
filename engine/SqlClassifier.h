// Counts the lines of SQL scripts: "--" line comments and "/*" ... "*/" block comments, which may
// span lines and do not nest; no line counts as code.
#pragma once

#include <string>

#include "engine/LineReader.h"
#include "engine/Records.h"

FileStats CountSqlLines(CLineReader& reader);
FileStats CountSqlFile(const std::string& path);
