#pragma once

#include <cstddef>
#include <string>

#include "core/export/RowSource.h"

struct RunTotals;
class CDriverTable;

// An Excel 97-2003 sheet holds 65,536 rows: the header row, the file rows and seven totals.
inline constexpr std::size_t kMaxExcelFileRows = 65536 - 1 - 7;

// The connection string that creates the workbook at `path`.
std::string ExcelConnectString(const std::string& path);

// Writes the rows and totals into a new workbook at `path` through the database layer: one
// CREATE TABLE, one INSERT per row, seven total INSERTs, then Close. Refuses runs with more
// than kMaxExcelFileRows rows before anything is written. Every failure is thrown
// (CExportError or CDatabaseError) with its reason. `drivers` lets tests record statements.
void SaveAsExcelFile(const std::string& path, const IRowSource& rows, const RunTotals& totals);
void SaveAsExcelFile(const std::string& path, const IRowSource& rows, const RunTotals& totals,
                     const CDriverTable& drivers);
