// The log of suspicious lines: lines on which a double-quoted string runs on past the line end.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Appends "<filePath>\t<line>\ta string return without \" and CR LF to the log, after the header
// "File\tLine\tWrong" when the log is empty; creates the log when it is missing. A log that
// cannot be opened loses the entry silently. Control characters of the path are written as '?'.
void AppendStringLogEntry(const std::string& logPath, const std::string& filePath,
                          std::int64_t line);

// The entries of every line of lines, in order, as AppendStringLogEntry would append them one by
// one, with the log opened once. Nothing is opened when there are none.
void AppendStringLogEntries(const std::string& logPath, const std::string& filePath,
                            const std::vector<std::int64_t>& lines);
