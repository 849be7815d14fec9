#include "export/SaveFormat.h"

#include "export/CsvFile.h"
#include "export/ExcelWorkbook.h"
#include "export/ExportError.h"
#include "export/TextReport.h"

SaveFormat SaveFormatForPath(const std::string& path) {
#ifdef _WIN32
    const std::size_t nameStart = path.find_last_of("\\/") + 1;
#else
    const std::size_t nameStart = path.find_last_of('/') + 1;
#endif
    const std::size_t dot = path.rfind('.');
    if (dot == std::string::npos || dot < nameStart) return SaveFormat::Unknown;

    std::string extension = path.substr(dot + 1);
    for (char& c : extension)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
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
    throw CExportError("wrong extension!");
}
