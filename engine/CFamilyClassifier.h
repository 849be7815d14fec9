// Counts the lines of C, C++, Java and JSP sources: "//" and "/*" ... "*/" comments, double-quoted
// strings, and the lines on which a string runs on past the line end.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/LineReader.h"
#include "engine/Records.h"

// The classifier's core. The numbers of the lines that deserve a log entry are appended, in
// order, to suspiciousLines.
FileStats CountCFamilyLines(CLineReader& reader, MixedLineMethod method,
                            std::vector<std::int64_t>& suspiciousLines);

// Writes a log entry for each suspicious line to logPath.
FileStats CountCFamilyFile(const std::string& path, MixedLineMethod method,
                           const std::string& logPath);
// Writes no log; gathers the suspicious lines instead.
FileStats CountCFamilyFile(const std::string& path, MixedLineMethod method,
                           std::vector<std::int64_t>& suspiciousLines);
