#pragma once

#include <memory>
#include <string_view>

#include "core/db/Connection.h"
#include "core/db/Workbook.h"

class CConnectString;

// The built-in driver for Excel 97-2003 workbooks. It honours CREATE_DB and DBQ (the file),
// FIRSTROWHASNAMES (a table's first row holds its column names) and READONLY, turns each
// CREATE TABLE into a sheet and each INSERT into a row, and writes the workbook on Close (or
// when released without Close): to a temporary file beside the target, renamed over it at the
// end, so that a failure never leaves half a workbook.
inline constexpr std::string_view kWorkbookDriverName = "MICROSOFT EXCEL DRIVER (*.XLS)";

std::unique_ptr<IDbConnection> OpenWorkbookConnection(const CConnectString& params);

// The connection's sheets, for tests that check what the statements made of them.
const CWorkbook& WorkbookOf(const IDbConnection& connection);
