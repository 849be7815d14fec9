#pragma once

#include <string>

#include "core/export/RowSource.h"

struct RunTotals;

// The formats the results can be saved in, chosen by the file name's extension.
enum class SaveFormat { Text, Csv, Excel, Json, Unknown };

// By the text after the last dot of the file name, without regard to ASCII case: "txt", "csv",
// "xls", "json".
SaveFormat SaveFormatForPath(const std::string& path);

struct SaveOutcome {
    bool bSaved = false;
    std::string error;  // why not, when not: the message the user is shown
};

// Writes with the format's writer, replacing the file only when it is whole. Unknown writes
// nothing and tells "wrong extension!".
[[nodiscard]] SaveOutcome SaveResults(SaveFormat format, const IRowSource& rows,
                                      const RunTotals& totals, const std::string& path);
