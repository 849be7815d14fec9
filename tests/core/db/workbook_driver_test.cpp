/*
 * Drives the workbook connection with SQL and inspects either the workbook it holds in memory or
 * the files it leaves in a temporary folder. Statements only change the workbook in memory;
 * closing or releasing the connection writes the file, and Abandon gives it up. Tests that look at
 * cells alone therefore end with Abandon. The others check the limits of a sheet, the wording of
 * errors, and that a refused statement or a failed open leaves nothing behind.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "TempFolder.h"
#include "core/db/ConnectString.h"
#include "core/db/DatabaseError.h"
#include "core/db/WorkbookDriver.h"

namespace {

// The options go in front of CREATE_DB as they are, so they must end with a semicolon, as
// "READONLY=TRUE;" does. The path is given twice, and the second time without quotes, so it must
// not hold a semicolon itself.
std::unique_ptr<IDbConnection> Connect(const std::string& path, const std::string& options = "") {
    return OpenWorkbookConnection(CConnectString::Parse("DRIVER={MICROSOFT EXCEL DRIVER (*.XLS)};" +
                                                        options + "CREATE_DB=\"" + path +
                                                        "\";DBQ=" + path));
}

// A text cell holds only a key into the workbook's table of strings, so the connection is needed
// to get at the text. Meant for text cells only.
std::string TextOf(const IDbConnection& connection, const WorkbookCell& cell) {
    return WorkbookOf(connection).Strings().at(cell.text);
}

std::vector<std::string> FilesIn(const std::filesystem::path& dir) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir))
        names.push_back(entry.path().filename().string());
    // A directory is listed in no particular order; sorting makes the result fit for comparison.
    std::sort(names.begin(), names.end());
    return names;
}

// Gives "accepted" when nothing was thrown, so that a statement wrongly let through shows up as a
// plain difference between two texts.
std::string MessageOf(IDbConnection& connection, const std::string& sql) {
    try {
        connection.ExecuteSQL(sql);
    } catch (const CDatabaseError& error) {
        return error.what();
    }
    return "accepted";
}

}  // namespace

TEST(WorkbookDriver, StoresTextAndNumberCellsUnderAHeaderRow) {
    CTempFolder dir;
    auto connection = Connect(dir.PathOf("t.xls"));
    connection->ExecuteSQL("CREATE TABLE Tallix Result (Name TEXT, Count NUMBER, Note TEXT)");
    connection->ExecuteSQL("INSERT INTO Tallix Result (Name, Count) VALUES ('it''s', 1.5)");
    // Without a column list the values go to the columns in the order of the table, and the table
    // is found whatever the case of its name.
    connection->ExecuteSQL("INSERT INTO tallix result VALUES ('b', ' 42 ', NULL)");
    // Here the columns are named out of order and one in another case, so each value has to follow
    // its name: 'c' goes to column 0 and 3 to column 2.
    connection->ExecuteSQL("INSERT INTO Tallix Result (Note, NAME) VALUES (3, 'c')");

    const CWorkbook& workbook = WorkbookOf(*connection);
    ASSERT_EQ(workbook.sheets.size(), 1u);
    const WorkbookSheet& sheet = workbook.sheets[0];
    EXPECT_EQ(sheet.name, "Tallix Result");
    // The header row and the three INSERTs.
    ASSERT_EQ(sheet.RowCount(), 4u);
    using Kind = WorkbookCell::Kind;
    EXPECT_EQ(TextOf(*connection, sheet.Cell(0, 0)), "Name");
    EXPECT_EQ(TextOf(*connection, sheet.Cell(0, 2)), "Note");
    EXPECT_EQ(TextOf(*connection, sheet.Cell(1, 0)), "it's");
    EXPECT_EQ(sheet.Cell(1, 1).kind, Kind::Number);
    EXPECT_EQ(sheet.Cell(1, 1).number, 1.5);
    EXPECT_EQ(sheet.Cell(1, 2).kind, Kind::Empty);   // left out of the INSERT
    EXPECT_EQ(sheet.Cell(2, 1).kind, Kind::Number);  // a numeric string into a NUMBER column
    EXPECT_EQ(sheet.Cell(2, 1).number, 42);
    EXPECT_EQ(sheet.Cell(2, 2).kind, Kind::Empty);  // NULL
    EXPECT_EQ(TextOf(*connection, sheet.Cell(3, 0)), "c");
    EXPECT_EQ(sheet.Cell(3, 1).kind, Kind::Empty);
    EXPECT_EQ(sheet.Cell(3, 2).kind, Kind::Text);  // a number into a TEXT column, as written
    EXPECT_EQ(TextOf(*connection, sheet.Cell(3, 2)), "3");
    connection->Abandon();
}

TEST(WorkbookDriver, RejectsWhatItCannotStoreAndAddsNoRow) {
    CTempFolder dir;
    // With FIRSTROWHASNAMES=0 the column names take up no row, so the first INSERT fills row 0.
    auto connection = Connect(dir.PathOf("t.xls"), "FIRSTROWHASNAMES=0;");
    connection->ExecuteSQL("CREATE TABLE t (name TEXT, n NUMBER)");
    connection->ExecuteSQL("INSERT INTO t VALUES ('kept', 1)");

    // Each statement has one thing wrong with it. The long table name has 32 characters, 26
    // letters and 6 digits, just one more than a sheet name may have. Names differing only in case
    // count as the same, for tables and columns alike.
    const std::pair<const char*, const char*> cases[] = {
        {"INSERT INTO u (name) VALUES ('x')", "The table u does not exist."},
        {"INSERT INTO t (size) VALUES (1)", "The table t has no column size."},
        {"INSERT INTO t (name, n) VALUES ('x')", "The INSERT into t gives 1 value for 2 columns."},
        {"INSERT INTO t VALUES ('x', 1, 2)", "The INSERT into t gives 3 values for 2 columns."},
        {"INSERT INTO t (name, n) VALUES ('x', 'many')",
         "The column n of t holds numbers; 'many' is not a number."},
        {"INSERT INTO t (name, n) VALUES ('x', '')",
         "The column n of t holds numbers; '' is not a number."},
        {"INSERT INTO t (name, NAME) VALUES ('x', 'y')", "The INSERT names the column NAME twice."},
        {"CREATE TABLE T (a TEXT)", "The table T exists already."},
        {"CREATE TABLE x (a TEXT, A NUMBER)", "The table x names the column A twice."},
        {"CREATE TABLE [a:b] (a TEXT)",
         "The table name a:b cannot name a sheet: it may not hold : \\ / ? * [ ] nor begin or end "
         "with an apostrophe."},
        {"CREATE TABLE [abcdefghijklmnopqrstuvwxyz012345] (a TEXT)",
         "The table name abcdefghijklmnopqrstuvwxyz012345 is too long: a sheet name holds at most "
         "31 "
         "characters."},
        {"SELECT name FROM t",
         "Syntax error in the SQL statement: the statement is neither CREATE TABLE nor INSERT INTO "
         "near "
         "\"SELECT name FROM t\"."},
    };
    for (const auto& [sql, message] : cases) EXPECT_EQ(MessageOf(*connection, sql), message) << sql;

    const CWorkbook& workbook = WorkbookOf(*connection);
    // The refused CREATE TABLE statements must not have left a sheet behind either.
    ASSERT_EQ(workbook.sheets.size(), 1u);
    EXPECT_EQ(workbook.sheets[0].RowCount(), 1u);  // no header row, and only the one good INSERT
    connection->Abandon();
}

TEST(WorkbookDriver, ACellHoldsAtMost32767Characters) {
    CTempFolder dir;
    auto connection = Connect(dir.PathOf("t.xls"));
    connection->ExecuteSQL("CREATE TABLE t (a TEXT)");
    std::string longest;
    // The text takes 65,534 bytes yet only 32,767 characters, so it would be refused if the limit
    // were applied to bytes. One more letter then goes over it.
    for (int i = 0; i < 32767; ++i) longest += "\xC3\xA9";  // é: two bytes, one character
    connection->ExecuteSQL("INSERT INTO t VALUES ('" + longest + "')");
    EXPECT_EQ(MessageOf(*connection, "INSERT INTO t VALUES ('" + longest + "x')"),
              "A text for the column a is longer than a cell holds (32,767 characters).");
    // The header and the longest text; the refused one added no row.
    EXPECT_EQ(WorkbookOf(*connection).sheets[0].RowCount(), 2u);
    connection->Abandon();
}

TEST(WorkbookDriver, ASheetHoldsAtMost65536Rows) {
    CTempFolder dir;
    auto connection = Connect(dir.PathOf("t.xls"));
    connection->ExecuteSQL("CREATE TABLE t (n NUMBER)");
    // Starts at 1 because the header already takes a row: 65,535 INSERTs fill the sheet to 65,536.
    for (int i = 1; i < 65536; ++i) connection->ExecuteSQL("INSERT INTO t VALUES (1)");
    EXPECT_EQ(MessageOf(*connection, "INSERT INTO t VALUES (1)"),
              "The sheet t is full: an Excel 97-2003 sheet holds at most 65,536 rows.");
    EXPECT_EQ(WorkbookOf(*connection).sheets[0].RowCount(), 65536u);
    connection->Abandon();
}

TEST(WorkbookDriver, WritesTheFileOnCloseOrReleaseAndNothingWhenAbandoned) {
    CTempFolder dir;
    const std::string path = dir.PathOf("out.xls");
    {
        // The inner block closes the stream, so the old text is on disk before a connection opens
        // on the same path.
        std::ofstream old(path);
        old << "the earlier workbook";
    }

    auto abandoned = Connect(path);
    abandoned->ExecuteSQL("CREATE TABLE t (a TEXT)");
#ifdef __linux__
    const std::size_t kWhileWritten = 1;  // the file being written has no name until it is whole
#else
    const std::size_t kWhileWritten = 2;  // the target and the temporary file beside it
#endif
    // Counted while the connection is still open: the old workbook must stay in place until the
    // new one is complete.
    EXPECT_EQ(FilesIn(dir.Path()).size(), kWhileWritten);
    // Has to come before the release, which would otherwise write the workbook over the old one.
    abandoned->Abandon();
    abandoned.reset();
    EXPECT_EQ(FilesIn(dir.Path()), std::vector<std::string>{"out.xls"});
    EXPECT_EQ(ReadBytes(path), "the earlier workbook");

    auto closed = Connect(path);
    closed->ExecuteSQL("CREATE TABLE t (a TEXT)");
    closed->Close();
    EXPECT_EQ(FilesIn(dir.Path()), std::vector<std::string>{"out.xls"});
    // The first bytes are no longer those of the old text, so Close did replace the file.
    EXPECT_EQ(ReadBytes(path).substr(0, 8), "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1");
    // Once closed, the connection takes no more statements, as they could not reach the file.
    EXPECT_THROW(closed->ExecuteSQL("INSERT INTO t VALUES ('late')"), CDatabaseError);

    const std::string released = dir.PathOf("released.xls");
    // The temporary connection is destroyed at the end of this statement, and that release alone
    // has to write the file.
    Connect(released)->ExecuteSQL("CREATE TABLE t (a TEXT)");
    EXPECT_TRUE(std::filesystem::exists(released));
    EXPECT_EQ(FilesIn(dir.Path()).size(), 2u);
}

TEST(WorkbookDriver, ReadOnlyRefusesWritesAndWritesNothing) {
    CTempFolder dir;
    const std::string path = dir.PathOf("ro.xls");
    auto connection = Connect(path, "READONLY=TRUE;");
    EXPECT_EQ(MessageOf(*connection, "CREATE TABLE t (a TEXT)"),
              "The workbook " + path + " is opened read-only (READONLY=TRUE).");
    // Even an explicit Close must not create a file here.
    connection->Close();
    EXPECT_TRUE(FilesIn(dir.Path()).empty());
}

TEST(WorkbookDriver, OpenFailuresAreReadable) {
    CTempFolder dir;
    const std::string missing = dir.PathOf("no/such/dir/x.xls");
    const std::string existing = dir.PathOf("old.xls");
    // The unnamed stream is closed at the end of the statement, so the file exists before the
    // cases run.
    std::ofstream(existing) << "x";
    // These strings name no driver, since the workbook driver is called directly. The last one
    // gives DBQ alone for a file that exists; the same path under CREATE_DB would be replaced, as
    // the test of Close shows.
    const std::pair<std::string, std::string> cases[] = {
        {"CREATE_DB=\"" + missing + "\"",
         "Cannot create the file " + missing + ": No such file or directory"},
        {"READONLY=maybe;DBQ=" + dir.PathOf("x.xls"),
         "The connection string gives READONLY the value \"maybe\"; it takes TRUE or FALSE."},
        {"FIRSTROWHASNAMES=1", "The connection string names no workbook file (DBQ or CREATE_DB)."},
        {"DBQ=" + existing, "The workbook " + existing +
                                " exists; this driver only creates new workbooks (CREATE_DB)."},
    };
    for (const auto& [connect, message] : cases) {
        try {
            OpenWorkbookConnection(CConnectString::Parse(connect));
            ADD_FAILURE() << connect;
        } catch (const CDatabaseError& error) {
            EXPECT_EQ(error.what(), message);
        }
    }
    // No failed open may leave a file of its own or remove the one that was there.
    EXPECT_EQ(FilesIn(dir.Path()), std::vector<std::string>{"old.xls"});
}
