/*
 * Writes real workbook files and reads them back through a Python script, so that the writer is
 * judged by a reader that shares no code with it. The script prints one line for each sheet and
 * cell, ReadWithXlrd turns these into maps keyed by row and column, and the tests compare the maps
 * with what went in. Without Python or xlrd the reading part is skipped, not failed. One test also
 * walks the raw record stream, and the last fills a sheet to its final row.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <sstream>

#include "../export/VectorRows.h"
#include "PythonReadBack.h"
#include "TempFolder.h"
#include "core/engine/Records.h"
#include "core/export/ExcelWorkbook.h"
#include "core/db/BiffWriter.h"
#include "core/db/ConnectString.h"
#include "core/db/WorkbookDriver.h"

namespace {

// A workbook as xlrd, an independent reader, sees it: text cells as "T:" + UTF-8, numbers as
// "N:" + Python's repr.
struct ReadSheet {
    std::string name;
    int rows = 0;
    int columns = 0;
    std::map<std::pair<int, int>, std::string> cells;
};

// Texts arrive as pairs of hex digits, so a tab or line break within one cannot upset the
// splitting into fields. "5061" gives "Pa"; an odd digit at the end is dropped.
std::string FromHex(const std::string& hex) {
    std::string bytes;
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2)
        bytes += static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16));
    return bytes;
}

// Runs tests/core/db/read_xls.py; an empty result with `skip` set when Python or xlrd is missing.
std::vector<ReadSheet> ReadWithXlrd(const std::string& path, std::string& skip) {
    const auto read = ReadBackWithPythonScript("core/db/read_xls.py", path, "workbook", skip);
    if (!read) return {};
    // Exit code 77 is the script's way of saying that xlrd is missing; any other code but 0 is a
    // real failure.
    if (read->nExitCode == 77) {
        skip = "python3-xlrd is not installed: the workbook cannot be read back";
        return {};
    }
    EXPECT_EQ(read->nExitCode, 0) << "xlrd could not read " << path << ":\n" << read->output;

    std::vector<ReadSheet> sheets;
    std::istringstream lines(read->output);
    for (std::string line; std::getline(lines, line);) {
        std::vector<std::string> fields;
        std::istringstream parts(line);
        for (std::string field; std::getline(parts, field, '\t');) fields.push_back(field);
        // A sheet line holds S, the name in hex, the rows and the columns. A cell line holds C,
        // row, column, kind and value, and belongs to the sheet line before it. So the fields C,
        // 0, 1, T, 50617468 store "T:Path" at {0, 1}.
        if (fields.size() == 4 && fields[0] == "S") {
            sheets.push_back({FromHex(fields[1]), std::stoi(fields[2]), std::stoi(fields[3]), {}});
        } else if (fields.size() == 5 && fields[0] == "C" && !sheets.empty()) {
            sheets.back().cells[{std::stoi(fields[1]), std::stoi(fields[2])}] =
                fields[3] + ":" + (fields[3] == "T" ? FromHex(fields[4]) : fields[4]);
        } else {
            ADD_FAILURE() << "unexpected reader output: " << line;
        }
    }
    return sheets;
}

// A macro and not a function, because GTEST_SKIP and ASSERT_FALSE return from the function they
// stand in, which has to be the test itself. It declares skip and sheets in the test's scope, so
// it can be used only once there.
#define READ_OR_SKIP(sheets, path)                  \
    std::string skip;                               \
    const auto sheets = ReadWithXlrd((path), skip); \
    if (!skip.empty()) GTEST_SKIP() << skip;        \
    ASSERT_FALSE(sheets.empty())

// Chosen for easy percentages: of 1,000 lines, 250, 600 and 150 are 25, 60 and 15 per cent. The
// size is one byte over a megabyte and still shows as 1.00MB. The figures are not the sums of the
// rows they are saved with.
RunTotals SampleTotals() {
    return RunTotals{.nFiles = 3,
                     .nBytes = 1048577,
                     .nTotal = 1000,
                     .nCode = 250,
                     .nComment = 600,
                     .nBlank = 150};
}

std::string Text(const std::string& utf8) { return "T:" + utf8; }

}  // namespace

TEST(WorkbookFile, ReadsBackCellByCell) {
    const CVectorRows rows = {
        {"O'Brien.c", "/home/o'neil/src", "1000", "250", "600", "150", "C source file"},
        {"\xE6\x97\xA5\xE6\x9C\xAC.h", "/\xD0\xBF\xD1\x83\xD1\x82\xD1\x8C/\xC3\xBC", "7", "5", "1",
         "1", "C header file"},
        {"smile\xF0\x9F\x98\x80.py", "/caf\xC3\xA9", "0", "0", "0", "0", "Python source file"},
    };
    CTempFolder dir;
    const std::string path = dir.PathOf("result.xls");
    SaveAsExcelFile(path, rows, SampleTotals());
    READ_OR_SKIP(sheets, path);

    ASSERT_EQ(sheets.size(), 1u);
    const ReadSheet& sheet = sheets[0];
    EXPECT_EQ(sheet.name, "Tallix Result");
    // The header, the three files and the seven lines of totals.
    EXPECT_EQ(sheet.rows, 1 + 3 + 7);
    EXPECT_EQ(sheet.columns, 7);

    std::map<std::pair<int, int>, std::string> expected;
    const char* header[] = {"FileName",    "Path",      "TotalLine", "CodeLine",
                            "CommentLine", "BlankLine", "Type"};
    for (int column = 0; column < 7; ++column) expected[{0, column}] = Text(header[column]);
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 7; ++column) {
            const std::string cell = rows.Cell(row, column);
            // Columns 2 to 5 are the line counts and must be stored as numbers. xlrd gives those
            // as floats, so "7" comes back as "N:7.0".
            expected[{row + 1, column}] =
                column >= 2 && column <= 5 ? "N:" + cell + ".0" : Text(cell);
        }
    // The literals are split after \x88 because a hex escape takes in every hex digit that
    // follows, and the digits of "100%" would become part of it.
    const std::pair<const char*, const char*> totals[] = {
        {"Total", nullptr},
        {"Total Files", "3"},
        {"Size", "1.00MB"},
        {"Total Lines",
         "1000\xEF\xBC\x88"
         "100%\xEF\xBC\x89"},
        {"Code Lines",
         "250\xEF\xBC\x88"
         "25.0%\xEF\xBC\x89"},
        {"Comment Lines",
         "600\xEF\xBC\x88"
         "60.0%\xEF\xBC\x89"},
        {"Blank Lines",
         "150\xEF\xBC\x88"
         "15.0%\xEF\xBC\x89"},
    };
    for (int i = 0; i < 7; ++i) {
        // The totals start at row 4, after the header in row 0 and the files in rows 1 to 3.
        // "Total" has no neighbour, so no cell is expected beside it.
        expected[{4 + i, 0}] = Text(totals[i].first);
        if (totals[i].second) expected[{4 + i, 1}] = Text(totals[i].second);
    }
    // Comparing whole maps also catches a cell that should not be there.
    EXPECT_EQ(sheet.cells, expected);
}

TEST(WorkbookFile, SharedStringsContinuePastOneRecord) {
    // Enough distinct texts to fill several records, some far longer than one record, of
    // Latin-1 and of UTF-16 with surrogate pairs at every alignment against the boundaries.
    std::vector<std::pair<std::string, std::string>> texts;  // as inserted, as read back
    for (int i = 0; i < 3000; ++i) {
        const std::string text = "file number " + std::to_string(i) + ".cpp";
        texts.emplace_back(text, text);
    }
    // Each round makes the long texts one character longer, which moves everything after them
    // against the record boundaries. The emoji text takes about 12,000 bytes in UTF-16, more than
    // the 8,224 a record may hold.
    for (int shift = 0; shift < 4; ++shift) {
        std::string emoji(shift, 'x');
        for (int i = 0; i < 3000; ++i) emoji += "\xF0\x9F\x98\x80";  // 😀, two UTF-16 units
        texts.emplace_back(emoji, emoji);
        const std::string latin1 = "\xC3\xA9" + std::string(5000 + shift, 'w');  // é: one byte each
        texts.emplace_back(latin1, latin1);
        texts.emplace_back(std::string(9000 + shift, 'z'), std::string(9000 + shift, 'z'));
        // Bytes that are no UTF-8 are stored as U+FFFD.
        std::string replaced;
        for (int i = 0; i <= shift; ++i) replaced += "\xEF\xBF\xBD";
        // Each stray byte is replaced on its own: two of them before the "y" come back as two
        // U+FFFD and the "y".
        texts.emplace_back(std::string(shift + 1, '\xE6') + "y", replaced + "y");
    }

    CTempFolder dir;
    const std::string path = dir.PathOf("strings.xls");
    auto connection = OpenWorkbookConnection(CConnectString::Parse("DBQ=" + path));
    connection->ExecuteSQL("CREATE TABLE Strings (Text TEXT)");
    for (const auto& text : texts)
        connection->ExecuteSQL("INSERT INTO Strings VALUES ('" + text.first + "')");

    // The raw stream: the SST record is followed by CONTINUE records.
    const std::string stream = BuildBiff8Workbook(WorkbookOf(*connection));
    int continues = 0;
    bool inSst = false;
    // A record starts with its type and its size, two bytes each with the low byte first, so the
    // next one begins 4 + size bytes further on.
    for (std::size_t at = 0; at + 4 <= stream.size();) {
        const unsigned type = static_cast<unsigned char>(stream[at]) |
                              static_cast<unsigned char>(stream[at + 1]) << 8;
        const unsigned size = static_cast<unsigned char>(stream[at + 2]) |
                              static_cast<unsigned char>(stream[at + 3]) << 8;
        EXPECT_LE(size, 8224u);
        // CONTINUE records count only after the SST has been seen, and the first record of another
        // type ends the search.
        if (type == 0x00FC)
            inSst = true;
        else if (type == 0x003C && inSst)
            ++continues;
        else if (inSst)
            break;
        at += 4 + size;
    }
    // The long texts alone take about 104,000 bytes, which at 8,224 a record fill more than
    // twelve.
    EXPECT_GE(continues, 10);

    connection->Close();
    // Only after Close, which puts the file on disk.
    READ_OR_SKIP(sheets, path);
    const ReadSheet& sheet = sheets[0];
    ASSERT_EQ(sheet.rows, static_cast<int>(texts.size()) + 1);
    for (std::size_t i = 0; i < texts.size(); ++i) {
        // Text i is in row i + 1, below the header.
        const auto cell = sheet.cells.find({static_cast<int>(i) + 1, 0});
        ASSERT_NE(cell, sheet.cells.end()) << i;
        EXPECT_EQ(cell->second, Text(texts[i].second)) << "row " << i + 1;
    }
}

TEST(WorkbookFile, TheLargestRunFillsTheSheetExactly) {
    CVectorRows rows;
    for (std::size_t i = 0; i < kMaxExcelFileRows; ++i)
        rows.Add({"file" + std::to_string(i) + ".c", "/src/" + std::to_string(i % 97),
                  std::to_string(i), "1", "2", "3", "C source file"});
    CTempFolder dir;
    const std::string path = dir.PathOf("full.xls");
    SaveAsExcelFile(path, rows, SampleTotals());
    // That is 7,143,424 bytes. It is checked before the reading, so it is tested even where Python
    // is missing.
    EXPECT_GT(std::filesystem::file_size(path), 109u * 128 * 512);  // beyond the header's FAT list

    READ_OR_SKIP(sheets, path);
    const ReadSheet& sheet = sheets[0];
    // The limit leaves room for exactly one header row and seven rows of totals: 1 + 65,528 + 7 =
    // 65,536.
    EXPECT_EQ(sheet.rows, 65536);
    // Seven header cells, seven for each file, one for "Total" and two for each of the six lines
    // below it.
    EXPECT_EQ(sheet.cells.size(), 7u + kMaxExcelFileRows * 7 + 1 + 6 * 2);
    EXPECT_EQ(sheet.cells.at({65528, 0}), Text("file65527.c"));
    // The last file has index 65,527, and 65,527 % 97 is 52.
    EXPECT_EQ(sheet.cells.at({65528, 1}), Text("/src/52"));
    EXPECT_EQ(sheet.cells.at({65528, 2}), "N:65527.0");
    EXPECT_EQ(sheet.cells.at({65535, 0}), Text("Blank Lines"));
}
