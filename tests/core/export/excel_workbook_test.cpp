/*
 * Checks the workbook export without a real database driver. A driver table holds a fake driver
 * whose connections append what they are told to a Recording owned by the test. SaveAsExcelFile
 * looks up the driver, opens a connection, creates the table, inserts the file rows and then the
 * totals, and closes. The tests compare this sequence of events, or make one step fail and look at
 * what was recorded up to then. Connection strings are also checked on their own, by text and by
 * parsing them back.
 */
#include <gtest/gtest.h>

#include <memory>

#include "TempFolder.h"
#include "VectorRows.h"
#include "core/engine/Records.h"
#include "core/export/ExcelWorkbook.h"
#include "core/export/ExportError.h"
#include "core/db/ConnectString.h"
#include "core/db/DatabaseError.h"
#include "core/db/DriverTable.h"

namespace {

// What a recording driver saw, in order: "OPEN <connection string pairs>", each statement,
// "CLOSE" or "ABANDON".
struct Recording {
    std::vector<std::string> events;
    // The default of -1 matches no statement, because the connection counts from 0.
    int failAtStatement = -1;  // the statement (0 = CREATE TABLE) that the driver rejects
};

// Writes into a Recording it only refers to, so the events can still be read after the exporter
// has destroyed the connection. The Recording must outlive it.
class CRecordingConnection : public IDbConnection {
public:
    explicit CRecordingConnection(Recording& recording) : m_recording(recording) {}
    void ExecuteSQL(std::string_view sql) override {
        // The counter moves on for a rejected statement too, so only one statement fails per
        // connection. The throw comes before the append, so a rejected statement leaves no event.
        if (m_nStatements++ == m_recording.failAtStatement)
            throw CDatabaseError("The recording driver rejects this statement.");
        m_recording.events.emplace_back(sql);
    }
    void Close() override { m_recording.events.emplace_back("CLOSE"); }
    void Abandon() override { m_recording.events.emplace_back("ABANDON"); }

private:
    Recording& m_recording;
    int m_nStatements = 0;
};

// The registered function captures the Recording by reference and runs only when a connection is
// opened, so the Recording must live as long as the returned table is used.
CDriverTable RecordingDrivers(Recording& recording) {
    CDriverTable drivers;
    // The name is registered in mixed case while the connection string has it in capitals, so
    // these tests also need a lookup that ignores case.
    drivers.Register("Microsoft Excel Driver (*.xls)", [&recording](const CConnectString& params) {
        std::string opened = "OPEN";
        // The pairs are recorded after parsing, so the braces around the driver name and the
        // double quotes around the path no longer appear in the OPEN event.
        for (const auto& [key, value] : params.Pairs()) opened += " " + key + "=" + value;
        recording.events.push_back(opened);
        return std::make_unique<CRecordingConnection>(recording);
    });
    return drivers;
}

// File count and size are fixed at 3 and 2048 whatever rows a test uses, which is why the expected
// totals read '3' and '2.00KB'.
RunTotals Totals(std::int64_t total, std::int64_t code, std::int64_t comment, std::int64_t blank) {
    return RunTotals{.nFiles = 3,
                     .nBytes = 2048,
                     .nTotal = total,
                     .nCode = code,
                     .nComment = comment,
                     .nBlank = blank};
}

const char kInsertFile[] =
    "INSERT INTO Tallix Result (FileName, Path, TotalLine, CodeLine, CommentLine, BlankLine, Type) "
    "VALUES (";

}  // namespace

TEST(ExcelWorkbook, ConnectStringHoldsThePathTwice) {
    EXPECT_EQ(ExcelConnectString("/home/u/out/result.xls"),
              "DRIVER={MICROSOFT EXCEL DRIVER (*.XLS)};DSN='';FIRSTROWHASNAMES=1;READONLY=FALSE;"
              "CREATE_DB=\"/home/u/out/result.xls\";DBQ=/home/u/out/result.xls");
}

TEST(ExcelWorkbook, ConnectStringKeepsAnyPathWhole) {
    // These paths hold characters that have a meaning in a connection string, or blanks and tabs
    // at an end that a parser could trim. Only the parsed values are compared, so the way of
    // quoting is left open.
    for (const std::string path : {"/a;b/r.xls", "/a\"b/r.xls", "/a{x}/r.xls", " lead.xls",
                                   "trail.xls ", "\tlead.xls", "/a/trail.xls\t"}) {
        const CConnectString params = CConnectString::Parse(ExcelConnectString(path));
        EXPECT_EQ(params.Find("CREATE_DB"), path);
        EXPECT_EQ(params.Find("DBQ"), path);
        // A semicolon taken as a separator would cut the path and could add a pair, so the number
        // of pairs is checked as well as the values.
        EXPECT_EQ(params.Pairs().size(), 6u);
    }
}

TEST(ExcelWorkbook, IssuesCreateThenOneInsertPerRowThenSevenTotalsThenClose) {
    Recording recording;
    const CVectorRows rows = {
        {"main.c", "/src", "1000", "250", "600", "150", "C source file"},
        {"O'Brien.c", "/it's", "12", "-3", "0", "0", "C source file"},
        {"\xE6\x97\xA5.h", "/d\r\n\t\x1b[0m", "1", "1", "0", "0", "C header file"},
    };
    SaveAsExcelFile("/out/r.xls", rows, Totals(1000, 250, 600, 150), RecordingDrivers(recording));

    // Several literals are split right after a \x88 escape because a hex escape takes in every hex
    // digit that follows: written in one piece, \x88 and 100 would be read as a single, too large
    // value.
    const std::vector<std::string> expected = {
        "OPEN DRIVER=MICROSOFT EXCEL DRIVER (*.XLS) DSN='' FIRSTROWHASNAMES=1 READONLY=FALSE "
        "CREATE_DB=/out/r.xls DBQ=/out/r.xls",
        "CREATE TABLE Tallix Result (FileName TEXT, Path TEXT, TotalLine NUMBER, CodeLine NUMBER, "
        "CommentLine NUMBER, BlankLine NUMBER, Type TEXT)",
        std::string(kInsertFile) + "'main.c', '/src', 1000, 250, 600, 150, 'C source file')",
        // Apostrophes doubled; counts read as atoi reads them.
        std::string(kInsertFile) + "'O''Brien.c', '/it''s', 12, -3, 0, 0, 'C source file')",
        // Control characters kept as they are.
        std::string(kInsertFile) +
            "'\xE6\x97\xA5.h', '/d\r\n\t\x1b[0m', 1, 1, 0, 0, 'C header file')",
        "INSERT INTO Tallix Result (FileName) VALUES ('Total')",
        "INSERT INTO Tallix Result (FileName, Path) VALUES ('Total Files', '3')",
        "INSERT INTO Tallix Result (FileName, Path) VALUES ('Size', '2.00KB')",
        "INSERT INTO Tallix Result (FileName, Path) VALUES ('Total Lines', '1000\xEF\xBC\x88"
        "100%\xEF\xBC\x89')",
        "INSERT INTO Tallix Result (FileName, Path) VALUES ('Code Lines', '250\xEF\xBC\x88"
        "25.0%\xEF\xBC\x89')",
        "INSERT INTO Tallix Result (FileName, Path) VALUES ('Comment Lines', '600\xEF\xBC\x88"
        "60.0%\xEF\xBC\x89')",
        "INSERT INTO Tallix Result (FileName, Path) VALUES ('Blank Lines', '150\xEF\xBC\x88"
        "15.0%\xEF\xBC\x89')",
        "CLOSE",
    };
    EXPECT_EQ(recording.events, expected);
}

TEST(ExcelWorkbook, CountsAtTheEndsOfSixtyFourBitsAreWrittenExactly) {
    Recording recording;
    // The largest and the smallest 64-bit values catch a detour through a narrower type or a
    // double, which would round 9223372036854775807 to 9223372036854775808.
    const CVectorRows rows = {
        {"a.c", "/", "9223372036854775807", "-9223372036854775808", "0", "42", "C"},
    };
    SaveAsExcelFile("/out/r.xls", rows, Totals(0, 0, 0, 0), RecordingDrivers(recording));
    // An assertion that stops the test, since the next line indexes the vector: event 0 is OPEN, 1
    // is CREATE TABLE and 2 is the first file row.
    ASSERT_GE(recording.events.size(), 3u);
    EXPECT_EQ(recording.events[2], std::string(kInsertFile) +
                                       "'a.c', '/', 9223372036854775807, -9223372036854775808, "
                                       "0, 42, 'C')");
}

TEST(ExcelWorkbook, ZeroLinesGiveZeroShares) {
    Recording recording;
    SaveAsExcelFile("/out/r.xls", CVectorRows{}, Totals(0, 0, 0, 0), RecordingDrivers(recording));
    // One OPEN, one CREATE TABLE, seven totals and one CLOSE. With no file rows the totals start
    // at event 2, so Total Lines is event 5 and the code, comment and blank shares are events 6 to
    // 8.
    ASSERT_EQ(recording.events.size(), 1u + 1 + 7 + 1);
    EXPECT_EQ(recording.events[5],
              "INSERT INTO Tallix Result (FileName, Path) VALUES ('Total Lines', "
              "'0\xEF\xBC\x88"
              "100%\xEF\xBC\x89')");
    for (int i = 6; i <= 8; ++i)
        EXPECT_NE(recording.events[i].find("'0\xEF\xBC\x88"
                                           "0.0%\xEF\xBC\x89')"),
                  std::string::npos)
            << recording.events[i];
}

TEST(ExcelWorkbook, AFailedStatementAbandonsTheWorkbookAndReachesTheCaller) {
    Recording recording;
    // Statement 0 creates the table and statement 1 inserts a.c, so the failure meets a workbook
    // that is already partly written.
    recording.failAtStatement = 2;  // the second file row
    const CVectorRows rows = {{"a.c", "/", "1", "1", "0", "0", "C"},
                              {"b.c", "/", "1", "1", "0", "0", "C"}};
    EXPECT_THROW(
        SaveAsExcelFile("/out/r.xls", rows, Totals(2, 2, 0, 0), RecordingDrivers(recording)),
        CDatabaseError);
    // OPEN, CREATE TABLE, the row of a.c and ABANDON: after the failure neither the totals nor a
    // CLOSE may follow.
    ASSERT_EQ(recording.events.size(), 4u);
    EXPECT_EQ(recording.events.back(), "ABANDON");
}

TEST(ExcelWorkbook, AMissingDriverIsReported) {
    try {
        SaveAsExcelFile("/out/r.xls", CVectorRows{}, Totals(0, 0, 0, 0), CDriverTable{});
        FAIL() << "saved without a driver";
    } catch (const CDatabaseError& error) {
        EXPECT_STREQ(error.what(),
                     "The database driver \"MICROSOFT EXCEL DRIVER (*.XLS)\" is not installed.");
    }
}

TEST(ExcelWorkbook, RefusesMoreRowsThanASheetHoldsBeforeWritingAnything) {
    Recording recording;
    CVectorRows rows;
    // The <= adds one row more than the limit, 65529 in all. The limit of 65528 file rows plus one
    // heading row and seven totals rows makes 65536, the number of rows in an .xls sheet.
    for (std::size_t i = 0; i <= kMaxExcelFileRows; ++i)
        rows.Add({"f.c", "/", "1", "1", "0", "0", "C"});
    CTempFolder dir;
    const std::string path = dir.PathOf("big.xls");
    try {
        SaveAsExcelFile(path, rows, Totals(1, 1, 0, 0), RecordingDrivers(recording));
        FAIL() << "a sheet took 65,529 file rows";
    } catch (const CExportError& error) {
        const std::string message = error.what();
        EXPECT_NE(message.find("65529 files"), std::string::npos) << message;
        EXPECT_NE(message.find("at most 65,528 file rows"), std::string::npos) << message;
        EXPECT_NE(message.find("CSV or text"), std::string::npos) << message;
    }
    // Not even an OPEN is recorded, so the row count must be checked before the driver is asked
    // for a connection.
    EXPECT_TRUE(recording.events.empty());
    EXPECT_FALSE(std::filesystem::exists(path));
}
