/*
 * Writes the rows and totals of a run as CSV: comma-joined records ending in CR LF, headings
 * first, then the totals block. Saving opens the file before a row is read, so a file that cannot
 * be created stops the export at once.
 */
#include "export/CsvFile.h"

#include <ostream>

#include "engine/Records.h"
#include "export/Formats.h"
#include "export/OutputFile.h"
#include "export/TotalsBlock.h"

namespace {

void WriteRecord(std::ostream& out, const std::string (&fields)[kColumnCount]) {
    std::string record;
    for (int i = 0; i < kColumnCount; ++i) {
        if (i > 0) record += ',';
        record += QuoteCsvField(fields[i]);
    }
    record += "\r\n";
    out << record;
}

}  // namespace

std::string QuoteCsvField(std::string_view field) {
    // A field without comma, quote, CR or LF passes unchanged. Otherwise it is wrapped in quotes
    // and its own quotes are doubled: a"b becomes "a""b".
    if (field.find_first_of(",\"\r\n") == std::string_view::npos) return std::string(field);
    std::string quoted;
    quoted.reserve(field.size() + 2);
    quoted += '"';
    for (char c : field) {
        if (c == '"') quoted += '"';
        quoted += c;
    }
    quoted += '"';
    return quoted;
}

void WriteCsvFile(std::ostream& out, const IRowSource& rows, const RunTotals& totals) {
    ForEachRecord(rows,
                  [&](const std::string(&fields)[kColumnCount]) { WriteRecord(out, fields); });

    WriteTotalsBlock(out, totals,
                     {"Total files,%lld", "Total Size,%2.2f%s", "Total Lines,%lld (100%%)",
                      "Code Lines,%lld (%2.1f%%)", "Comment Lines,%lld (%2.1f%%)",
                      "Blank Lines,%lld (%2.1f%%)"});
}

void SaveAsCsvFile(const std::string& path, const IRowSource& rows, const RunTotals& totals) {
    COutputFile file(path);
    WriteCsvFile(file.Stream(), rows, totals);
    // The writes above go unchecked; a failed one surfaces here.
    file.Finish();
}
