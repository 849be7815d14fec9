/*
 * Picks the save format from a path's extension and hands the rows and totals to that format's
 * writer.
 */
#include "export/SaveFormat.h"

#include "engine/AsciiText.h"
#include "export/CsvFile.h"
#include "export/ExcelWorkbook.h"
#include "export/ExportError.h"
#include "export/TextReport.h"
#include "run/Pattern.h"

SaveFormat SaveFormatForPath(const std::string& path) {
    // Lower-casing first makes the match ignore case: Report.CSV gives Csv.
    const std::string extension = ToLowerAscii(ExtensionOfName(FileNameOf(path)));
    if (extension == "txt") return SaveFormat::Text;
    if (extension == "csv") return SaveFormat::Csv;
    if (extension == "xls") return SaveFormat::Excel;
    return SaveFormat::Unknown;
}

void SaveResults(SaveFormat format, const std::string& path, const IRowSource& rows,
                 const RunTotals& totals) {
    switch (format) {
        case SaveFormat::Text:
            return SaveAsTextFile(path, rows, totals);
        case SaveFormat::Csv:
            return SaveAsCsvFile(path, rows, totals);
        case SaveFormat::Excel:
            return SaveAsExcelFile(path, rows, totals);
        case SaveFormat::Unknown:
            break;
    }
    // The three known formats have returned by now, so an Unknown format throws before a file is
    // opened.
    throw CExportError("wrong extension!");
}
