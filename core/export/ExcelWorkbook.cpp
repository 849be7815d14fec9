/*
 * Builds a workbook by sending SQL statements through a CDatabase, with the connection string
 * naming the file to create. The row count is checked first, then the database is opened, the
 * table is created, and the file rows and the totals are inserted in that order. Text of the rows
 * passes through Literal on its way into a statement, while counts are formatted as bare numbers.
 * A failure after the opening abandons the database and passes the exception on to the caller.
 */
#include "core/export/ExcelWorkbook.h"

#include "core/engine/Records.h"
#include "core/export/ExportError.h"
#include "core/export/Formats.h"
#include "core/db/ConnectString.h"
#include "core/db/Database.h"

namespace {

// U+FF08 and U+FF09, the full-width parentheses of the total records.
constexpr const char* kOpen = "\xEF\xBC\x88";
constexpr const char* kClose = "\xEF\xBC\x89";

// A SQL string literal that stores the text unchanged.
std::string Literal(std::string_view text) {
    // Quotes are doubled so that a name cannot end the literal early: it's.c becomes 'it''s.c'.
    std::string literal = "'";
    for (char c : text) {
        if (c == '\'') literal += '\'';
        literal += c;
    }
    literal += '\'';
    return literal;
}

// A connection-string value in braces, with "}}" for a brace inside.
std::string Braced(const std::string& value) {
    // Only the closing brace is doubled, since it alone would end the value: a{b}c becomes
    // {a{b}}c}.
    std::string braced = "{";
    for (char c : value) {
        braced += c;
        if (c == '}') braced += '}';
    }
    return braced + "}";
}

}  // namespace

// The test for an empty path must stay ahead of front() and back(), which need at least one
// character. An empty path therefore takes the braced form.
std::string ExcelConnectString(const std::string& path) {
    // The usual form for every ordinary path; braces only where the plain form would be read
    // back as another value.
    const bool plain = path.find_first_of(";{}\"") == std::string::npos && !path.empty() &&
                       kConnectStringBlanks.find(path.front()) == std::string_view::npos &&
                       kConnectStringBlanks.find(path.back()) == std::string_view::npos;
    // The path goes in twice, and the plain form has quotes only in CREATE_DB: out.xls gives
    // CREATE_DB="out.xls";DBQ=out.xls.
    return "DRIVER={MICROSOFT EXCEL DRIVER (*.XLS)};DSN='';FIRSTROWHASNAMES=1;READONLY=FALSE;"
           "CREATE_DB=" +
           (plain ? "\"" + path + "\"" : Braced(path)) + ";DBQ=" + (plain ? path : Braced(path));
}

void SaveAsExcelFile(const std::string& path, const IRowSource& rows, const RunTotals& totals) {
    SaveAsExcelFile(path, rows, totals, CDriverTable::BuiltIn());
}

void SaveAsExcelFile(const std::string& path, const IRowSource& rows, const RunTotals& totals,
                     const CDriverTable& drivers) {
    // The message holds the limit as text, so a changed constant stops the build here until both
    // agree.
    static_assert(kMaxExcelFileRows == 65528, "the message below names the limit");
    if (rows.RowCount() > kMaxExcelFileRows)
        throw CExportError(FormatText(
            "The run has %zu files, but an Excel 97-2003 sheet holds at most 65,528 file rows "
            "(65,536 rows with the header and the totals). Save it as a CSV or text file, which "
            "have no such limit.",
            rows.RowCount()));

    // Declared outside the try so that the handler can reach it. A failed OpenEx leaves directly,
    // without a call to Abandon.
    CDatabase database(drivers);
    database.OpenEx(ExcelConnectString(path));
    try {
        database.ExecuteSQL(
            "CREATE TABLE Tallix Result (FileName TEXT, Path TEXT, TotalLine NUMBER, CodeLine "
            "NUMBER, "
            "CommentLine NUMBER, BlankLine NUMBER, Type TEXT)");

        std::string sql;
        for (std::size_t row = 0; row < rows.RowCount(); ++row) {
            sql =
                "INSERT INTO Tallix Result (FileName, Path, TotalLine, CodeLine, CommentLine, "
                "BlankLine, Type) VALUES (";
            const RowView view = rows.Row(row);
            sql += Literal(view.name);
            sql += ", ";
            sql += Literal(view.folder);
            // Relies on the count columns being consecutive and in the order of the column list
            // above.
            for (int column = kTotalColumn; column <= kBlankColumn; ++column)
                sql += FormatText(", %lld", static_cast<long long>(view.Count(column)));
            sql += ", ";
            sql += Literal(view.type);
            sql += ")";
            database.ExecuteSQL(sql);
        }

        const auto count = [](std::int64_t n) { return static_cast<long long>(n); };
        const ScaledSize size = ScaleSize(totals.nBytes);
        const std::string insertTotal = "INSERT INTO Tallix Result (FileName, Path) VALUES (";
        // The seven total rows start here; kMaxExcelFileRows reserves room for exactly these, so
        // another one must lower that limit.
        database.ExecuteSQL("INSERT INTO Tallix Result (FileName) VALUES ('Total')");
        database.ExecuteSQL(insertTotal +
                            FormatText("'Total Files', '%lld')", count(totals.nFiles)));
        database.ExecuteSQL(insertTotal + FormatText("'Size', '%.2f%s')",
                                                     static_cast<double>(size.value), size.unit));
        database.ExecuteSQL(insertTotal + FormatText("'Total Lines', '%lld%s100%%%s')",
                                                     count(totals.nTotal), kOpen, kClose));
        // For 250 of 1000 lines the Path column reads 250, then 25.0% in full-width parentheses.
        // The names passed in hold no quote, so they go in without Literal.
        const auto share = [&](const char* name, std::int64_t part) {
            database.ExecuteSQL(insertTotal + FormatText("'%s', '%lld%s%2.1f%%%s')", name,
                                                         count(part), kOpen,
                                                         Share(part, totals.nTotal), kClose));
        };
        share("Code Lines", totals.nCode);
        share("Comment Lines", totals.nComment);
        share("Blank Lines", totals.nBlank);
        // Close belongs inside the try: an exception from it also leads to Abandon.
        database.Close();
    } catch (...) {
        // A workbook that misses rows is worse than none: drop it, keep the file as it was.
        database.Abandon();
        throw;
    }
}
