// The CSV writer, read back by a strict CSV parser: every cell comes back as it was, whatever
// bytes it holds (behind an apostrophe where a spreadsheet would run it as a formula), and the
// totals block has its names and figures. The file written to disk holds the same bytes.
#include <fuzzer/FuzzedDataProvider.h>

#include <array>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>

#include "core/export/CsvFile.h"
#include "fuzz/FuzzSupport.h"

namespace {

using CRecord = std::vector<std::string>;

struct CRow {
    std::string name, folder, type;
    FileStats stats;
};

class CRows : public IRowSource {
public:
    std::vector<CRow> m_rows;
    std::size_t RowCount() const override { return m_rows.size(); }
    RowView Row(std::size_t row) const override {
        const CRow& stored = m_rows[row];
        return {stored.name, stored.folder, stored.type, stored.stats};
    }
};

// Records of RFC 4180: fields separated by commas, records ended by CR LF; a field holding a
// comma, a quote, a CR or a LF is quoted, with its quotes doubled. Anything else fails a check.
std::vector<CRecord> ParseCsv(std::string_view text) {
    std::vector<CRecord> records;
    std::size_t i = 0;
    while (i < text.size()) {
        CRecord record;
        for (;;) {
            std::string field;
            if (text[i] == '"') {
                for (++i;; ++i) {
                    FUZZ_CHECK(i < text.size());
                    if (text[i] == '"') {
                        if (i + 1 < text.size() && text[i + 1] == '"') {
                            field += '"';
                            ++i;
                        } else {
                            ++i;
                            break;
                        }
                    } else {
                        field += text[i];
                    }
                }
            } else {
                const std::size_t end = text.find_first_of(",\"\r\n", i);
                FUZZ_CHECK(end != std::string_view::npos && text[end] != '"');
                field.assign(text.substr(i, end - i));
                i = end;
            }
            record.push_back(std::move(field));
            FUZZ_CHECK(i < text.size());
            if (text[i] == ',') {
                ++i;
                continue;
            }
            FUZZ_CHECK(text.substr(i, 2) == "\r\n");
            i += 2;
            break;
        }
        records.push_back(std::move(record));
    }
    return records;
}

// "<figure><rest>" with the figure as a double; checks that rest follows it.
double FigureBefore(const std::string& field, std::string_view rest) {
    char* end = nullptr;
    const double figure = std::strtod(field.c_str(), &end);
    FUZZ_CHECK(end != field.c_str() && std::string_view(end) == rest);
    return figure;
}

// A share as written, "<count> (<percent>%)", to one decimal.
void CheckShare(const CRecord& record, const char* name, std::int64_t part, std::int64_t total) {
    FUZZ_CHECK(record.size() == 2 && record[0] == name);
    const std::string count = std::to_string(part);
    FUZZ_CHECK(record[1].compare(0, count.size() + 2, count + " (") == 0);
    const double exact = total == 0 ? 0 : static_cast<double>(part) * 100.0 / total;
    const double written = FigureBefore(record[1].substr(count.size() + 2), "%)");
    FUZZ_CHECK(std::fabs(written - exact) <= 0.05 + std::fabs(exact) * 1e-9);
}

// The size scaled to bytes, KB or MB, to two decimals, single precision.
void CheckSize(const CRecord& record, std::int64_t bytes) {
    FUZZ_CHECK(record.size() == 2 && record[0] == "Total Size");
    const std::string& field = record[1];
    const std::size_t unitAt = field.find_first_not_of("0123456789.");
    const std::string unit = unitAt == std::string::npos ? "" : field.substr(unitAt);
    FUZZ_CHECK(unit.empty() || unit == "KB" || unit == "MB");
    const double scale = unit.empty() ? 1 : unit == "KB" ? 1024 : 1024 * 1024;
    const double written = FigureBefore(field, unit);
    if (unit != "MB") FUZZ_CHECK(written <= 1024.005);
    FUZZ_CHECK(std::fabs(written * scale - static_cast<double>(bytes)) <=
               0.005 * scale + static_cast<double>(bytes) * 1e-6);
}

// The cell as the file must hold it: an apostrophe before the first character of a formula.
std::string AsWritten(const std::string& cell) {
    const bool formula =
        !cell.empty() && std::string_view("=+-@\t\r").find(cell[0]) != std::string_view::npos;
    return formula ? "'" + cell : cell;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider provider(data, size);
    CRows rows;
    const auto count = [&provider] {
        return provider.ConsumeIntegralInRange<std::int64_t>(0, INT64_MAX);
    };
    rows.m_rows.resize(provider.ConsumeIntegralInRange<std::size_t>(0, 6));
    for (CRow& row : rows.m_rows) {
        row.name = provider.ConsumeRandomLengthString(40);
        row.folder = provider.ConsumeRandomLengthString(40);
        row.type = provider.ConsumeRandomLengthString(40);
        row.stats = {count(), count(), count(), count(), count()};
    }
    const RunTotals totals{.nFiles = count(),
                           .nBytes = count(),
                           .nTotal = count(),
                           .nCode = count(),
                           .nComment = count(),
                           .nBlank = count()};

    std::ostringstream out;
    WriteCsvFile(out, rows, totals);
    const std::string written = out.str();
    const std::vector<CRecord> records = ParseCsv(written);

    const std::size_t n = rows.m_rows.size();
    FUZZ_CHECK(records.size() == 1 + n + 2 + 6);
    FUZZ_CHECK(records[0] == CRecord(std::begin(kColumnHeadings), std::end(kColumnHeadings)));
    for (std::size_t row = 0; row < n; ++row) {
        const CRow& cells = rows.m_rows[row];
        FUZZ_CHECK((records[1 + row] ==
                    CRecord{AsWritten(cells.name), AsWritten(cells.folder),
                            std::to_string(cells.stats.nTotal), std::to_string(cells.stats.nCode),
                            std::to_string(cells.stats.nComment),
                            std::to_string(cells.stats.nBlank), AsWritten(cells.type)}));
    }
    const CRecord* total = &records[1 + n];
    FUZZ_CHECK(total[0] == CRecord{""});
    FUZZ_CHECK(total[1] == CRecord{"Total"});
    FUZZ_CHECK((total[2] == CRecord{"Total files", std::to_string(totals.nFiles)}));
    CheckSize(total[3], totals.nBytes);
    FUZZ_CHECK((total[4] == CRecord{"Total Lines", std::to_string(totals.nTotal) + " (100%)"}));
    CheckShare(total[5], "Code Lines", totals.nCode, totals.nTotal);
    CheckShare(total[6], "Comment Lines", totals.nComment, totals.nTotal);
    CheckShare(total[7], "Blank Lines", totals.nBlank, totals.nTotal);

    const std::string& path = WriteScratchFile("");
    SaveAsCsvFile(path, rows, totals);
    std::ifstream saved(path, std::ios::binary);
    FUZZ_CHECK(std::string(std::istreambuf_iterator<char>(saved), {}) == written);
    return 0;
}
