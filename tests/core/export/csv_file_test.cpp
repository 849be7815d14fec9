/*
 * Pins the CSV export down to its bytes: the records, the block of totals after them, the quoting
 * of single fields and the saving to disk. The stream writer is checked against literal text
 * first, and the saved file is then compared with what that writer produces. Rows and run totals
 * are passed separately, and the expected text shows which of the two a line is taken from.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "TempFolder.h"
#include "VectorRows.h"
#include "core/engine/Records.h"
#include "core/export/CsvFile.h"
#include "core/export/ExportError.h"

TEST(CsvFile, WritesRecordsAndTotalsByteForByte) {
    const CVectorRows rows = {
        {"main.c", "src", "1234", "1000", "200", "34", "C source file"},
        {"a,b.c", "say \"hi\"", "3", "1", "1", "1", "C source file"},
        {"=1+1.c", "-src", "2", "2", "0", "0", "C source file"},
    };
    // These totals differ from the rows on purpose of the check: three rows with 1239 lines stand
    // beside 2 files and 1000 lines. The expected block repeats the numbers given here, so the
    // writer must not add up the rows itself. The size of 1048577 bytes is 1024 * 1024 + 1 and
    // rounds to 1.00MB.
    const RunTotals totals{.nFiles = 2,
                           .nBytes = 1048577,
                           .nTotal = 1000,
                           .nCode = 250,
                           .nComment = 600,
                           .nBlank = 150};

    std::ostringstream out;
    WriteCsvFile(out, rows, totals);
    EXPECT_EQ(out.str(),
              "File Name,Path Name,Total Lines,Code Lines,Comment Lines,Blank Lines,Type\r\n"
              "main.c,src,1234,1000,200,34,C source file\r\n"
              "\"a,b.c\",\"say \"\"hi\"\"\",3,1,1,1,C source file\r\n"
              "'=1+1.c,'-src,2,2,0,0,C source file\r\n"
              "\r\n"
              "Total\r\n"
              "Total files,2\r\n"
              "Total Size,1.00MB\r\n"
              "Total Lines,1000 (100%)\r\n"
              "Code Lines,250 (25.0%)\r\n"
              "Comment Lines,600 (60.0%)\r\n"
              "Blank Lines,150 (15.0%)\r\n");
}

TEST(CsvFile, QuotesOnlyFieldsThatNeedIt) {
    // Each pair is a field and its written form. The apostrophe goes in before the quotes are put
    // around the field, so it stands inside them. A leading tab needs the apostrophe alone, a
    // leading carriage return needs both.
    const std::pair<const char*, const char*> cases[] = {
        {"plain name.c", "plain name.c"},
        {"", ""},
        {"O'Brien.c", "O'Brien.c"},
        {" spaced ", " spaced "},
        {"a,b", "\"a,b\""},
        {"say \"x\"", "\"say \"\"x\"\"\""},
        {"\"", "\"\"\"\""},
        {"line\nbreak", "\"line\nbreak\""},
        {"cr\rhere", "\"cr\rhere\""},
        // Other control characters are kept as they are, unquoted.
        {"tab\there\x1b[31m\x7f", "tab\there\x1b[31m\x7f"},
        // What a spreadsheet would run as a formula is shown as text, quoted or not.
        {"=1+1.c", "'=1+1.c"},
        {"=HYPERLINK(\"http:evil\";\"click me\")",
         "\"'=HYPERLINK(\"\"http:evil\"\";\"\"click me\"\")\""},
        {"+1.c", "'+1.c"},
        {"-x.c", "'-x.c"},
        {"@SUM(A1).c", "'@SUM(A1).c"},
        {"\tlead.c", "'\tlead.c"},
        {"\rlead.c", "\"'\rlead.c\""},
        {"=a,b", "\"'=a,b\""},
        {"a=b+c-d@e.c", "a=b+c-d@e.c"},
        {"'=quoted.c", "'=quoted.c"},
    };
    for (const auto& [field, written] : cases) EXPECT_EQ(QuoteCsvField(field), written) << field;
}

TEST(CsvFile, ZeroLinesGiveZeroShares) {
    RunTotals totals;
    std::ostringstream out;
    WriteCsvFile(out, CVectorRows{{"empty.c", "", "0", "0", "0", "0", "C source file"}}, totals);
    EXPECT_NE(out.str().find("empty.c,,0,0,0,0,C source file\r\n"), std::string::npos);
    // Total Lines shows a fixed 100% even for zero lines, while the other shares must come out as
    // 0.0 and not as the result of a division by zero. A size of zero has no unit.
    EXPECT_NE(out.str().find("Total Size,0.00\r\nTotal Lines,0 (100%)\r\nCode Lines,0 (0.0%)\r\n"
                             "Comment Lines,0 (0.0%)\r\nBlank Lines,0 (0.0%)\r\n"),
              std::string::npos);
}

TEST(CsvFile, SaveWritesTheFileAndReportsFailures) {
    CTempFolder dir;
    const CVectorRows rows = {{"x.c", "d", "1", "1", "0", "0", "C source file"}};
    const RunTotals totals{.nFiles = 1, .nTotal = 1, .nCode = 1};
    const std::string path = dir.PathOf("result.csv");
    SaveAsCsvFile(path, rows, totals);
    std::ostringstream expected;
    WriteCsvFile(expected, rows, totals);
    // The bytes on disk must equal the stream's text, so line ends written as \r\n may not be
    // translated again on the way to the file.
    EXPECT_EQ(ReadBytes(path), expected.str());

    // The folder named missing is not created here, so the file cannot be opened, and the caller
    // must learn this through an exception.
    EXPECT_THROW(SaveAsCsvFile(dir.PathOf("missing/result.csv"), rows, totals), CExportError);
}
