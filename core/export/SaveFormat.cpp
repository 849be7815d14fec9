/*
 * Picks a report writer by a file name's extension and runs it, turning a standard exception from
 * the writer into the outcome's message, so that callers test bSaved instead of catching.
 */
#include "core/export/SaveFormat.h"

#include <exception>

#include "core/fs/Paths.h"
#include "core/text/AsciiText.h"
#include "core/export/CsvFile.h"
#include "core/export/ExcelWorkbook.h"
#include "core/export/JsonFile.h"
#include "core/export/TextReport.h"
#include "core/text/StringTable.h"
#include "core/run/Pattern.h"

SaveFormat SaveFormatForPath(const std::string& path) {
    // The folders are dropped first, so that a dot in a folder's name does not pass for the start
    // of an extension; "a.b/Report.TXT" gives "txt".
    const std::string extension = ToLowerAscii(ExtensionOfName(FileNameOf(path)));
    if (extension == "txt") return SaveFormat::Text;
    if (extension == "csv") return SaveFormat::Csv;
    if (extension == "xls") return SaveFormat::Excel;
    if (extension == "json") return SaveFormat::Json;
    return SaveFormat::Unknown;
}

SaveOutcome SaveResults(SaveFormat format, const IRowSource& rows, const RunTotals& totals,
                        const std::string& path) {
    try {
        switch (format) {
            case SaveFormat::Text:
                SaveAsTextFile(path, rows, totals);
                return {true, {}};
            case SaveFormat::Csv:
                SaveAsCsvFile(path, rows, totals);
                return {true, {}};
            case SaveFormat::Excel:
                SaveAsExcelFile(path, rows, totals);
                return {true, {}};
            case SaveFormat::Json:
                SaveAsJsonFile(path, rows, totals);
                return {true, {}};
            case SaveFormat::Unknown:
                break;
        }
    } catch (const std::exception& error) {
        return {false, error.what()};
    }
    // Reached for Unknown, which has no writer; the cases of the four formats return or throw.
    return {false, GetStringResourceUtf8(IDS_WRONG_EXTENSION)};
}
