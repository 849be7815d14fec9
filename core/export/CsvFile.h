#pragma once

#include <iosfwd>
#include <string>
#include <string_view>

#include "core/export/RowSource.h"

struct RunTotals;

// A field as it stands, or between double quotes with inner quotes doubled when it holds a
// comma, a double quote, a CR or a LF. A field that begins with '=', '+', '-', '@', a tab or a
// CR, which a spreadsheet would take for a formula, gets an apostrophe before it, as spreadsheet
// guidance advises: the cell then shows as text.
std::string QuoteCsvField(std::string_view field);

// The comma-separated file: header record, one record per row, an empty line, the totals.
void WriteCsvFile(std::ostream& out, const IRowSource& rows, const RunTotals& totals);

// Writes the file to `path`, replacing it. Throws CExportError with the reason.
void SaveAsCsvFile(const std::string& path, const IRowSource& rows, const RunTotals& totals);
