#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <utility>

#include "TempFolder.h"
#include "VectorRows.h"
#include "core/engine/Records.h"
#include "core/export/ExportError.h"
#include "core/export/SaveFormat.h"
#include "core/export/TextReport.h"

namespace {

RunTotals SampleTotals() {
    return RunTotals{
        .nFiles = 2, .nBytes = 2048, .nTotal = 1000, .nCode = 250, .nComment = 600, .nBlank = 150};
}

const CVectorRows kSampleRows = {
    {"main.c", "src", "1234", "1000", "200", "34", "C source file"},
    {"abcdefghijklmnopqrstuvw.c", "src/very/deep/folder/that/is/long", "5", "0", "0", "5",
     "C header file"},
};

const char kSampleReport[] =
    "File Name           Path Name                         Total Lines     Code Lines  Comment "
    "Lines    Blank Lines  Type                          \r\n"
    "main.c              src                                      1234           1000            "
    "200             34  C source file                 \r\n"
    "abcdefghijklmnopq...src/very/deep/folder/that/i...              5              0              "
    "0              5  C header file                 \r\n"
    "\r\n"
    "Total\r\n"
    "Total files: 2\r\n"
    "Total Size: 2.00KB\r\n"
    "Total Lines: 1000 (100%)\r\n"
    "Code Lines: 250 (25.0%)\r\n"
    "Comment Lines: 600 (60.0%)\r\n"
    "Blank Lines: 150 (15.0%)\r\n";

}  // namespace

TEST(FitToWidth, PadsOrCutsToTheExactWidth) {
    struct Case {
        const char* text;
        int width;
        bool left;
        const char* expected;
    };
    const Case cases[] = {
        {"Type", 10, true, "Type      "},
        {"1234", 15, false, "           1234"},
        {"", 4, true, "    "},
        {"abcdefghijklmnopqrs", 20, true, "abcdefghijklmnopqrs "},   // 19 bytes: one space
        {"abcdefghijklmnopqrst", 20, true, "abcdefghijklmnopq..."},  // exactly 20: cut too
        {"abcdefghijklmnopqrstuvwxy", 20, true, "abcdefghijklmnopq..."},
        {"123456789012345", 15, false, "123456789012..."},
        // A cut that would split a UTF-8 character moves back to its start and pads.
        {"abcdefghijklmnop\xC3\xA9xyz", 20, true, "abcdefghijklmnop... "},        // é at 16..17
        {"abcdefghijklmno\xE6\x97\xA5xyz", 20, true, "abcdefghijklmno...  "},     // 日 at 15..17
        {"abcdefghijklmn\xF0\x9F\x98\x80xyz", 20, true, "abcdefghijklmn...   "},  // 😀 at 14..17
        {"abcdefghijklmnopq\xC3\xA9xyz", 20, true, "abcdefghijklmnopq..."},  // é after the cut
        {"\xE6\x97\xA5\xE6\x97\xA5\xE6\x97\xA5", 8, false, "  \xE6\x97\xA5..."},
        // Bytes that are no UTF-8 (a Latin-1 name) are cut where the width says.
        {"abcdefghijklmnopq\xA0\xA0\xA0z", 20, true, "abcdefghijklmnopq..."},
        {"abcdefghijklmno\xA0\xA0\xA0\xA0\xA0z", 20, true, "abcdefghijklmno\xA0\xA0..."},
    };
    for (const Case& c : cases) {
        const std::string fitted = FitToWidth(c.text, c.width, c.left);
        EXPECT_EQ(fitted, c.expected) << c.text;
        EXPECT_EQ(fitted.size(), static_cast<std::size_t>(c.width)) << c.text;
    }
}

TEST(TextReport, WritesHeaderRowsAndTotalsByteForByte) {
    std::ostringstream out;
    WriteTextReport(out, kSampleRows, SampleTotals());
    EXPECT_EQ(out.str(), kSampleReport);
}

TEST(TextReport, WritesControlCharactersOfNamesAsQuestionMarks) {
    const CVectorRows rows = {
        {"a\r\nb.c", "src\x1b[2J\t\x7f", "1", "1", "0", "0", "C source file"},
        {"x\r\nTotal files: 99999", "\x01", "1", "1", "0", "0", "C source file"},
    };
    std::ostringstream out;
    WriteTextReport(out, rows, SampleTotals());
    const std::string report = out.str();
    // Each row line keeps its 144 bytes; only the name and folder columns are looked at.
    EXPECT_EQ(report.substr(144, 50), "a??b.c              src?[2J??                     ");
    EXPECT_EQ(report.substr(288, 20), "x??Total files: 9...");
    EXPECT_EQ(report.find_first_of("\x1b\t\x7f"), std::string::npos);
    EXPECT_EQ(std::count(report.begin(), report.end(), '\n'), 3 + 8);
    EXPECT_EQ(std::count(report.begin(), report.end(), '\r'), 3 + 8);
}

// C1 controls and the bidirectional ones, a character of two or three bytes each, become one '?'
// before the cell is fitted, so that every line keeps its length; other characters, and bytes
// that are no UTF-8, stay.
TEST(TextReport, WritesC1AndBidirectionalControlsAsQuestionMarks) {
    const std::string c1 = "\xC2\x9B";
    std::string tenC1;
    for (int i = 0; i < 10; ++i) tenC1 += c1;
    const std::pair<std::string, std::string> cases[] = {
        {"csi" + c1 + "31m.c", "csi?31m.c"},
        {"rtl\xE2\x80\xAEgpj.c", "rtl?gpj.c"},
        {"\xE2\x80\xAA\xE2\x80\xAB\xE2\x80\xAC\xE2\x80\xAD.c", "????.c"},
        {"\xE2\x81\xA6\xE2\x81\xA7\xE2\x81\xA8\xE2\x81\xA9.c", "????.c"},
        {"\xC2\x80\xC2\x9F.c", "??.c"},
        {tenC1 + "_long.c", "??????????_long.c"},
        {tenC1 + "_longer_name.c", "??????????_longer_name.c"},
        // Kept: the neighbours of each range, and a lone byte of the C1 range, which is no UTF-8.
        {"\xC2\xA0\xE2\x80\xA9\xE2\x80\xAF\xE2\x81\xA5\xE2\x81\xAA.c",
         "\xC2\xA0\xE2\x80\xA9\xE2\x80\xAF\xE2\x81\xA5\xE2\x81\xAA.c"},
        {"\x9B"
         "31m\xC3\x9C.c",
         "\x9B"
         "31m\xC3\x9C.c"},
    };
    for (const auto& [name, shown] : cases) {
        SCOPED_TRACE(name);
        std::ostringstream out;
        WriteTextReport(out, CVectorRows{{name, name, "1", "1", "0", "0", "C source file"}},
                        SampleTotals());
        const std::string report = out.str();
        ASSERT_EQ(report.find("\r\n\r\nTotal\r\n"), 2 * 144 - 2u);
        EXPECT_EQ(report.substr(144, 50),
                  FitToWidth(shown, 20, true) + FitToWidth(shown, 30, true));
    }
}

TEST(TextReport, ZeroLinesGiveZeroSharesAndSmallSizesNoUnit) {
    const RunTotals totals{.nFiles = 1, .nBytes = 500};
    std::ostringstream out;
    WriteTextReport(out, CVectorRows{}, totals);
    const std::string report = out.str();
    EXPECT_NE(report.find("\r\n\r\nTotal\r\nTotal files: 1\r\nTotal Size: 500.00\r\n"
                          "Total Lines: 0 (100%)\r\nCode Lines: 0 (0.0%)\r\n"
                          "Comment Lines: 0 (0.0%)\r\nBlank Lines: 0 (0.0%)\r\n"),
              std::string::npos)
        << report;
    EXPECT_EQ(report.find("\r\n"), 142u);  // the header line alone, then the empty line
}

TEST(TextReport, SaveReplacesTheFileWithTheSameBytes) {
    CTempFolder dir;
    const std::string path = dir.PathOf("RESULT.TXT");
    {
        std::ofstream old(path);
        old << std::string(5000, 'x');
    }
    EXPECT_TRUE(SaveResults(SaveFormatForPath(path), kSampleRows, SampleTotals(), path).bSaved);
    EXPECT_EQ(ReadBytes(path), kSampleReport);
}

TEST(TextReport, FailuresCarryTheirReason) {
    CTempFolder dir;
    const std::string missing = dir.PathOf("no/such/folder/result.txt");
    try {
        SaveAsTextFile(missing, kSampleRows, SampleTotals());
        FAIL() << "saved into a missing folder";
    } catch (const CExportError& error) {
        EXPECT_EQ(std::string(error.what()),
                  "Cannot create the file " + missing + ": No such file or directory");
    }
#ifndef _WIN32  // Windows has no device that is always full (Wine shows Linux's, unwritable)
    if (std::ifstream("/dev/full").good()) {
        try {
            SaveAsTextFile("/dev/full", kSampleRows, SampleTotals());
            FAIL() << "a full disk was reported as saved";
        } catch (const CExportError& error) {
            EXPECT_STREQ(error.what(), "Cannot write the file /dev/full: No space left on device");
        }
    }
#endif
}

// An unknown extension and a writer's failure are told by the result, and nothing is written.
TEST(SaveResults, TellsWhyNothingWasSaved) {
    CTempFolder dir;
    const std::string unknown = dir.PathOf("result.doc");
    const std::string missing = dir.PathOf("no/such/folder/result.csv");
    const std::pair<std::string, std::string> cases[] = {
        {unknown, "wrong extension!"},
        {missing, "Cannot create the file " + missing + ": No such file or directory"},
    };
    for (const auto& [path, error] : cases) {
        const SaveOutcome outcome =
            SaveResults(SaveFormatForPath(path), kSampleRows, SampleTotals(), path);
        EXPECT_FALSE(outcome.bSaved) << path;
        EXPECT_EQ(outcome.error, error);
        EXPECT_FALSE(std::filesystem::exists(path));
    }
}
