/*
 * Checks the JSON document written from rows and run totals. Two tests save into a temporary
 * folder and let Python's json module parse the file, so that an independent parser judges both
 * its syntax and its content; without Python they skip. The others look at escaped strings or at
 * the raw text, where the order of members is still the writer's own, and at a save that has to
 * fail.
 */
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <sstream>
#include <string>

#include "PythonReadBack.h"
#include "TempFolder.h"
#include "VectorRows.h"
#include "core/engine/Records.h"
#include "core/export/ExportError.h"
#include "core/export/JsonFile.h"
#include "core/export/SaveFormat.h"

namespace {

// The document as Python's json module reads it back, printed with sorted keys and ASCII
// escapes; empty with `skip` set where Python is missing.
std::string ReadBackWithPython(const std::string& path, std::string& skip) {
    const auto read = ReadBackWithPythonScript("core/export/read_json.py", path, "document", skip);
    if (!read) return {};
    // A failed expectation does not end the function, so the script's output still reaches the
    // caller, whose own comparison then shows it too.
    EXPECT_EQ(read->nExitCode, 0) << read->output;
    return read->output;
}

// The line counts agree with the rows of the first test: 12 + 10 + 8 + 10 = 40 lines and 8 + 6 + 5
// + 6 = 25 of code. The classes add up to 42, so they need not sum to the lines. The rows have no
// sizes, so 5000 bytes can reach the document's totals only from here, while its files and folders
// show 0.
const RunTotals kTotals{
    .nFiles = 4, .nBytes = 5000, .nTotal = 40, .nCode = 25, .nComment = 10, .nBlank = 7};

}  // namespace

TEST(JsonFile, NumbersAreNumbersAndNamesStringsAsPythonReadsThem) {
    // The columns are name, folder, total, code, comment, blank and type. The counts go in as text
    // and have to come out as JSON numbers.
    const CVectorRows rows = {
        {"main.c", "src", "12", "8", "2", "2", "C source file"},
        // A byte that is not UTF-8 in the name, quotes and a backslash in the folder.
        {"b\377ad.h", "say \"hi\"\\x", "10", "6", "4", "1", "C header file"},
        {"line\nbreak.c", "", "8", "5", "1", "2", "C source file"},
        {"caf\xc3\xa9.sql", "\xe4\xb8\xad", "10", "6", "3", "2", "SQL script"},
    };
    CTempFolder folder;
    const std::string path = folder.PathOf("counts.json");
    SaveAsJsonFile(path, rows, kTotals);

    std::string skip;
    const std::string read = ReadBackWithPython(path, skip);
    // This must come before the comparison, because the text is empty when Python did not run.
    if (!skip.empty()) GTEST_SKIP() << skip;
    // The keys are in the script's sorted order, but the arrays keep the writer's: folders and
    // types have most code first, here 13, 6, 6 for the types. Shares are percentages of the run's
    // 40 lines, not of a folder's own: "src" has 8 lines of code, so 8 / 40 = 20.0, and the two C
    // source files have 8 + 5 = 13, so 32.5. Only the file whose name lost a byte has "replaced",
    // and "replacedNames" counts it.
    EXPECT_EQ(read,
              "{\"files\": ["
              "{\"blank\": 2, \"bytes\": 0, \"code\": 8, \"comment\": 2, \"folder\": \"src\", \"name\": "
              "\"main.c\", \"total\": 12, \"type\": \"C source file\"}, "
              "{\"blank\": 1, \"bytes\": 0, \"code\": 6, \"comment\": 4, \"folder\": \"say \\\"hi\\\"\\\\x\", "
              "\"name\": \"b\\ufffdad.h\", \"replaced\": true, \"total\": 10, \"type\": \"C "
              "header file\"}, "
              "{\"blank\": 2, \"bytes\": 0, \"code\": 5, \"comment\": 1, \"folder\": \"\", \"name\": "
              "\"line\\nbreak.c\", \"total\": 8, \"type\": \"C source file\"}, "
              "{\"blank\": 2, \"bytes\": 0, \"code\": 6, \"comment\": 3, \"folder\": \"\\u4e2d\", \"name\": "
              "\"caf\\u00e9.sql\", \"total\": 10, \"type\": \"SQL script\"}], "
              // Four folders of no common parent: the root is above them all. A file straight
              // in the system's root has an empty folder, whose path is the root's, "/".
              "\"folders\": ["
              "{\"blank\": 7, \"blankShare\": 17.5, \"bytes\": 0, \"code\": 25, \"codeShare\": "
              "62.5, \"comment\": 10, \"commentShare\": 25.0, \"files\": 4, \"path\": \"\", "
              "\"total\": 40}, "
              "{\"blank\": 2, \"blankShare\": 5.0, \"bytes\": 0, \"code\": 8, \"codeShare\": "
              "20.0, \"comment\": 2, \"commentShare\": 5.0, \"files\": 1, \"path\": \"src\", "
              "\"total\": 12}, "
              "{\"blank\": 1, \"blankShare\": 2.5, \"bytes\": 0, \"code\": 6, \"codeShare\": "
              "15.0, \"comment\": 4, \"commentShare\": 10.0, \"files\": 1, \"path\": \"say "
              "\\\"hi\\\"\\\\x\", \"total\": 10}, "
              "{\"blank\": 2, \"blankShare\": 5.0, \"bytes\": 0, \"code\": 6, \"codeShare\": "
              "15.0, \"comment\": 3, \"commentShare\": 7.5, \"files\": 1, \"path\": "
              "\"\\u4e2d\", \"total\": 10}, "
              "{\"blank\": 2, \"blankShare\": 5.0, \"bytes\": 0, \"code\": 5, \"codeShare\": "
              "12.5, \"comment\": 1, \"commentShare\": 2.5, \"files\": 1, \"path\": \"/\", "
              "\"total\": 8}], "
              "\"format\": \"tallix-results\", \"mode\": \"languages\", \"replacedNames\": 1, "
              "\"summary\": ["
              "{\"blank\": 4, \"blankShare\": 10.0, \"code\": 13, \"codeShare\": 32.5, "
              "\"comment\": 3, \"commentShare\": 7.5, \"files\": 2, \"total\": 20, \"type\": \"C "
              "source file\"}, "
              "{\"blank\": 1, \"blankShare\": 2.5, \"code\": 6, \"codeShare\": 15.0, \"comment\": "
              "4, \"commentShare\": 10.0, \"files\": 1, \"total\": 10, \"type\": \"C header "
              "file\"}, "
              "{\"blank\": 2, \"blankShare\": 5.0, \"code\": 6, \"codeShare\": 15.0, \"comment\": "
              "3, \"commentShare\": 7.5, \"files\": 1, \"total\": 10, \"type\": \"SQL script\"}], "
              "\"totals\": {\"blank\": 7, \"blankShare\": 17.5, \"bytes\": 5000, \"code\": 25, "
              "\"codeShare\": 62.5, \"comment\": 10, \"commentShare\": 25.0, \"files\": 4, "
              "\"total\": 40}, \"version\": 1}\n");
}

TEST(JsonFile, AnEmptyRunIsAWholeDocument) {
    CTempFolder folder;
    const std::string path = folder.PathOf("empty.json");
    // Saving through SaveResults also covers the step from the ".json" extension to this writer.
    // If the save fails there is nothing to read back, so the test stops here.
    ASSERT_TRUE(SaveResults(SaveFormatForPath(path), CVectorRows{}, RunTotals{}, path).bSaved);
    std::string skip;
    const std::string read = ReadBackWithPython(path, skip);
    if (!skip.empty()) GTEST_SKIP() << skip;
    // No rows give empty arrays, not absent ones, and no root folder entry. Shares of 0 lines have
    // to be 0.0, since the result of 0 / 0 has no JSON number.
    EXPECT_EQ(read,
              "{\"files\": [], \"folders\": [], \"format\": \"tallix-results\", "
              "\"mode\": \"languages\", \"replacedNames\": 0, \"summary\": "
              "[], \"totals\": {\"blank\": 0, \"blankShare\": 0.0, \"bytes\": 0, \"code\": 0, "
              "\"codeShare\": 0.0, \"comment\": 0, \"commentShare\": 0.0, \"files\": 0, "
              "\"total\": 0}, \"version\": 1}\n");
}

TEST(JsonFile, StringsEscapeControlsAndReplaceEachByteThatIsNotUtf8) {
    // Valid sequences of two, three and four bytes pass unescaped, while 0x7f is escaped although
    // JSON does not demand it. Each refused byte gets its own U+FFFD, written EF BF BD: the four
    // bytes F4 90 80 80 become four of them, not one for the whole sequence.
    const std::pair<std::string, std::string> cases[] = {
        {"plain", "\"plain\""},
        {"tab\there\r\n", "\"tab\\there\\r\\n\""},
        {"\x01\x1f\x7f", "\"\\u0001\\u001f\\u007f\""},
        {"\xc3\xa9\xe2\x82\xac\xf0\x9f\x98\x80", "\"\xc3\xa9\xe2\x82\xac\xf0\x9f\x98\x80\""},
        // A lone continuation byte, a cut sequence, an overlong '/', a surrogate, beyond U+10FFFF.
        {"a\x80z", "\"a\xef\xbf\xbdz\""},
        {"\xe2\x82", "\"\xef\xbf\xbd\xef\xbf\xbd\""},
        {"\xc0\xaf", "\"\xef\xbf\xbd\xef\xbf\xbd\""},
        {"\xed\xa0\x80", "\"\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd\""},
        {"\xf4\x90\x80\x80", "\"\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd\""},
    };
    for (const auto& [text, written] : cases) {
        std::string out;
        const bool replaced = AppendJsonString(out, text);
        EXPECT_EQ(out, written);
        // The expected flag is derived from the expected text. That works because no input holds a
        // genuine U+FFFD; a case with one would need its flag given separately.
        EXPECT_EQ(replaced, written.find("\xef\xbf\xbd") != std::string::npos) << written;
    }
}

// The document says how the run counted, and which files were binary and so counted no lines.
TEST(JsonFile, SaysTheModeTheBinaryFilesAndThoseNotOpened) {
    CRowStore rows;
    FileStats binary;
    binary.nSize = 900;
    binary.bBinary = true;
    // The number after each path is the offset at which the file's name begins: "/d/" takes 3
    // bytes.
    rows.Add({"/d/logo.png", 3, "PNG file", binary});
    rows.Add({"/d/a.c", 3, "C source file", FileStats{7, 1, 1, 0, 0}});
    FileStats unopened;
    unopened.nOpenError = ENOENT;
    rows.Add({"/d/gone.c", 3, "C source file", unopened});
    rows.SetMode(CountMode::kClassic);
    std::ostringstream out;
    WriteJsonFile(out, rows, RunTotals{});
    const std::string text = out.str();
    EXPECT_NE(text.find("\"mode\": \"classic\""), std::string::npos) << text;
    // The closing brace in the searched text matters: it shows that a binary file's entry ends
    // there, with no line counts.
    EXPECT_NE(text.find("\"type\": \"PNG file\", \"bytes\": 900, \"binary\": true}"), std::string::npos) << text;
    // The search runs from "a.c" to the end of the text, so it relies on rows being written in the
    // order they were added, with the binary file first.
    EXPECT_EQ(text.find("binary", text.find("a.c")), std::string::npos) << text;
    // The expected message is built with strerror because its wording belongs to the C library and
    // differs between platforms.
    EXPECT_NE(text.find("\"type\": \"C source file\", \"bytes\": 0, \"error\": \"" +
                        std::string(std::strerror(ENOENT)) + "\"}"),
              std::string::npos)
        << text;
}

TEST(JsonFile, AFailedSaveSaysWhy) {
    CTempFolder folder;
    // Called directly, the writer throws; SaveResults, used above, hands back an outcome with
    // bSaved instead.
    EXPECT_THROW(SaveAsJsonFile(folder.PathOf("missing/x.json"), CVectorRows{}, RunTotals{}),
                 CExportError);
}
