// Counts the lines of C, C++, Java and JSP sources: "//" and "/*" ... "*/" comments, double-quoted
// strings with their backslash escapes, a double quote written as a character, C++ raw strings,
// Java text blocks, and the lines on which a string runs on past the line end.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/engine/Records.h"
#include "core/engine/TextReader.h"
#include "core/engine/TextScan.h"

// The classifier's core. The kind is one of the C-family kinds; only the C++ ones (1 and 2) know
// raw strings, and only Java (11) knows text blocks. The numbers of the lines that deserve a log
// entry are appended, in order, to suspiciousLines. Every path gives the same result; only its
// speed differs.
FileStats CountCFamilyLines(CTextReader& reader, FileKind kind, MixedLineMethod method,
                            std::vector<std::int64_t>& suspiciousLines,
                            ScanPath path = BestScanPath());

// Writes a log entry for each suspicious line to logPath.
FileStats CountCFamilyFile(FileKind kind, const std::string& path, MixedLineMethod method,
                           const std::string& logPath);
// Writes no log; gathers the suspicious lines instead.
FileStats CountCFamilyFile(FileKind kind, const std::string& path, MixedLineMethod method,
                           std::vector<std::int64_t>& suspiciousLines);
