// Any bytes given to the reader of saved reports: it takes them or refuses them with a message
// that names the file and a place, never more; a document it takes, written again and read
// back, gives the same rows, totals and options.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>

#include "core/export/JsonFile.h"
#include "core/export/JsonReport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::istringstream in(text);
    SavedReport report;
    try {
        report = ReadJsonReport(in, "fuzz.json");
    } catch (const CReportError& error) {
        if (std::string(error.what()).rfind("fuzz.json: line ", 0) != 0) std::abort();
        return 0;
    }
    std::ostringstream out;
    WriteJsonFile(out, report.rows, report.totals);
    std::istringstream again(out.str());
    const SavedReport read = ReadJsonReport(again, "again.json");
    if (read.rows.RowCount() != report.rows.RowCount() || !(read.totals == report.totals))
        std::abort();
    if (!report.rows.Options() != !read.rows.Options()) std::abort();
    if (report.rows.Options() && !(*report.rows.Options() == *read.rows.Options())) std::abort();
    for (std::size_t row = 0; row < read.rows.RowCount(); ++row) {
        const RowView a = report.rows.Row(row);
        const RowView b = read.rows.Row(row);
        if (a.name != b.name || a.folder != b.folder || a.type != b.type) std::abort();
        if (a.stats.nTotal != b.stats.nTotal || a.stats.nCode != b.stats.nCode ||
            a.stats.nComment != b.stats.nComment || a.stats.nBlank != b.stats.nBlank ||
            a.stats.bBinary != b.stats.bBinary)
            std::abort();
    }
    return 0;
}
