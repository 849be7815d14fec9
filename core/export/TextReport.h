#pragma once

#include <iosfwd>
#include <string>
#include <string_view>

#include "core/export/RowSource.h"

struct RunTotals;

// Pads a text with spaces to exactly `width` bytes, or cuts it to width - 3 bytes plus "..."
// when it does not fit (a text of exactly `width` bytes is cut too). A cut never splits a
// UTF-8 character: it moves back to the character's start and pads to keep the width.
std::string FitToWidth(std::string_view text, int width, bool leftAlign);

// The fixed-width report: header, one line per row, the totals block; CR LF line ends. A
// control character of a cell (bytes 0-31 and 127) is written as '?'.
void WriteTextReport(std::ostream& out, const IRowSource& rows, const RunTotals& totals);

// Writes the report to `path`, replacing the file. Throws CExportError with the reason.
void SaveAsTextFile(const std::string& path, const IRowSource& rows, const RunTotals& totals);
