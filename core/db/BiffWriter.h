#pragma once

#include <string>

#include "core/db/Workbook.h"

// The workbook as an Excel 97-2003 (BIFF8) workbook stream: the globals (fonts, formats,
// styles, sheets, shared strings) and one worksheet substream per sheet.
std::string BuildBiff8Workbook(const CWorkbook& workbook);
