#pragma once

#include <string>

#include "export/RowSource.h"

struct RunTotals;

// The three formats the results can be saved in, chosen by the file name's extension.
enum class SaveFormat { Text, Csv, Excel, Unknown };

// By the lower-cased text after the last dot of the file name: "txt", "csv", "xls".
SaveFormat SaveFormatForPath(const std::string& path);

// Writes with the format's writer; Unknown throws CExportError("wrong extension!").
void SaveResults(SaveFormat format, const std::string& path, const IRowSource& rows,
                 const RunTotals& totals);
