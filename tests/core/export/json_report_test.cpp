/*
 * Checks that a saved JSON report is read back without loss and that a damaged or foreign one is
 * refused with a message about the fault. The round trip takes its document from the real writer,
 * the other tests build theirs by hand, and string streams carry the text to the reader; only the
 * last test names a path to open. A good document gives rows, totals and, where present, options
 * and mode, while a bad one ends in CReportError. The reader compares the totals with the files,
 * so test data must keep the two in step.
 */
#include <gtest/gtest.h>

#include <cerrno>
#include <sstream>
#include <string>

#include "core/export/JsonFile.h"
#include "core/export/JsonReport.h"

namespace {

// No file of this name is opened: "old.json" is a label that comes back as the report's source and
// begins the error messages.
SavedReport ReadText(const std::string& text) {
    std::istringstream in(text);
    return ReadJsonReport(in, "old.json");
}

std::string WrittenDocument(const IRowSource& rows, const RunTotals& totals) {
    std::ostringstream out;
    WriteJsonFile(out, rows, totals);
    return out.str();
}

// Adds up the rows instead of using fixed numbers, because the reader refuses a document whose
// totals differ from the sum of its files.
RunTotals TotalsOf(const IRowSource& rows) {
    RunTotals totals;
    for (std::size_t row = 0; row < rows.RowCount(); ++row) totals.Add(rows.Row(row).stats);
    return totals;
}

// A report of two files as an older build wrote it, with `files` and `totals` in place.
std::string Document(const std::string& files, const std::string& totals) {
    return "{\"format\": \"tallix-results\", \"version\": 1, \"files\": [" + files +
           "], \"totals\": " + totals + "}";
}
// This file and kTotals describe the same run: 3 lines, 2 of code and 1 of comment. The file has
// no "bytes", which counts as 0 and so matches the totals. Change one only with the other.
const std::string kFile =
    "{\"name\": \"a.c\", \"folder\": \"t\", \"total\": 3, \"code\": 2, \"comment\": 1, "
    "\"blank\": 0, \"type\": \"C source file\"}";
const std::string kTotals =
    "{\"files\": 1, \"bytes\": 0, \"total\": 3, \"code\": 2, \"comment\": 1, \"blank\": 0}";

}  // namespace

// What the writer writes, the reader gives back: names of every kind, the options, the mode, the
// binary files and those not opened.
TEST(JsonReport, ReadsBackWhatTheWriterWrote) {
    CRowStore rows;
    rows.SetMode(CountMode::kClassic);
    RunOptions options;
    options.pattern = "*.c;*.h";
    options.skipFolders = "";
    options.excludeFiles = "*_test.c";
    options.useIgnoreFiles = false;
    options.followLinks = true;
    options.includeSubfolders = false;
    options.method = MixedLineMethod::kComment;
    options.folders = {{"src", "/home/me/src"}, {"../lib/", "/home/lib"}};
    rows.SetOptions(options);
    rows.Add({"src/main.c", 4, "C source file", FileStats{301, 12, 8, 2, 2}});
    rows.Add({"src/\"q\"\\caf\xc3\xa9 \xf0\x9f\x98\x80.h", 4, "C header file",
              FileStats{10, 3, 1, 1, 1}});
    FileStats binary{900, 0, 0, 0, 0};
    binary.bBinary = true;
    // The doubled slash is deliberate: the name begins at offset 8, and the folder read back has
    // to equal the one the row had before writing.
    rows.Add({"../lib//logo.png", 8, "PNG file", binary});
    FileStats unopened;
    // The document holds the error as its message, not as its number, yet the stats read back are
    // compared with these.
    unopened.nOpenError = EACCES;
    rows.Add({"../lib/tab\there.c", 7, "C source file", unopened});
    const RunTotals totals = TotalsOf(rows);

    const SavedReport read = ReadText(WrittenDocument(rows, totals));
    EXPECT_EQ(read.source, "old.json");
    EXPECT_TRUE(read.hasMode);
    EXPECT_EQ(read.rows.Mode(), CountMode::kClassic);
    // Options are null for a report that has none, so the test must stop here before the next line
    // dereferences them.
    ASSERT_NE(read.rows.Options(), nullptr);
    EXPECT_EQ(*read.rows.Options(), options);
    EXPECT_EQ(read.totals, totals);
    // The loop uses one index for both sources, so a difference in length has to end the test
    // first.
    ASSERT_EQ(read.rows.RowCount(), rows.RowCount());
    for (std::size_t row = 0; row < rows.RowCount(); ++row) {
        const RowView a = rows.Row(row);
        const RowView b = read.rows.Row(row);
        EXPECT_EQ(b.name, a.name);
        EXPECT_EQ(b.folder, a.folder);
        EXPECT_EQ(b.type, a.type);
        EXPECT_EQ(b.stats, a.stats) << a.name;
    }
}

// A report of an older build has neither options, mode nor sizes; fields a later build adds
// are passed over.
TEST(JsonReport, TakesOlderAndLaterDocuments) {
    const SavedReport older = ReadText(Document(kFile, kTotals));
    EXPECT_FALSE(older.hasMode);
    EXPECT_EQ(older.rows.Options(), nullptr);
    ASSERT_EQ(older.rows.RowCount(), 1u);
    EXPECT_EQ(older.rows.Row(0).folder, "t");
    EXPECT_EQ(older.rows.Row(0).stats.nCode, 2);

    // The text begins with a UTF-8 byte order mark and ends with a newline, and both are accepted.
    // The unknown "host" nests an array with an exponent number, null and true, so passing over a
    // member means parsing a whole value of any depth; "hash" does the same inside a file.
    const SavedReport later = ReadText(
        "\xEF\xBB\xBF{\"format\": \"tallix-results\", \"version\": 1, \"host\": {\"cpus\": [1, "
        "2.5e3, null, true]}, \"files\": [{\"name\": \"a.c\", \"folder\": \"t\", \"total\": 3, "
        "\"code\": 2, \"comment\": 1, \"blank\": 0, \"type\": \"C\", \"hash\": \"ab\"}], "
        "\"totals\": " +
        kTotals + "}\n");
    EXPECT_EQ(later.rows.RowCount(), 1u);
}

// Each fault is named with the file and the place where it begins.
TEST(JsonReport, RefusesEachFaultNamingItsPlace) {
    const std::string big(kMaxJsonStringBytes + 1, 'x');
    // Inside the object of the case below this makes 66 arrays and 1 object, 67 levels against a
    // limit of 64. The brackets are balanced, so that depth is the only fault.
    const std::string deep =
        std::string(kMaxJsonDepth + 2, '[') + std::string(kMaxJsonDepth + 2, ']');
    // Columns start at 1 and count characters, not bytes: in the "caf" case the quote is at 12,
    // the four letters take 13 to 16, and the bad byte is at 17 although it is the 18th byte. A
    // fault is reported as soon as it is met, so {"version": 2} is refused for its version and not
    // for its missing members. The messages are fragments, and some leave out the place.
    const struct {
        std::string text;
        std::string message;
    } cases[] = {
        {"", "line 1, column 1: expected a JSON report, which begins with '{', found the end"},
        {"[]", "line 1, column 1: expected a JSON report"},
        {"{\"format\": \"tallix-results\",}", "line 1, column 29: expected a member's name"},
        {"{\"format\": \"tallix-results\"\n  \"version\": 1}",
         "line 2, column 3: expected ',' or '}'"},
        {"{\"format\": 'x'}", "line 1, column 12: a character that begins no JSON value"},
        {"{\"format\": \"a\x01\"}", "line 1, column 14: a control character inside a string"},
        {"{\"format\": \"caf\xc3\xa9\xff\"}", "line 1, column 17: a byte that is not UTF-8"},
        {"{\"format\": \"\\ud800\"}", "a high surrogate without a low one"},
        {"{\"format\": \"\\x\"}", "an unknown escape"},
        {"{\"format\": \"" + big + "\"}", "a string of more than 1048576 bytes"},
        {"{\"x\": " + deep + "}", "nested more than 64 deep"},
        {"{\"format\": \"tallix-changes\"}", "a comparison of two runs"},
        {"{\"format\": \"csv\"}", "\"format\" is \"csv\", not \"tallix-results\""},
        {"{\"version\": 2}", "line 1, column 13: version 2 is written by a later Tallix"},
        {"{\"version\": 1.0}", "version 1.0 is no version"},
        {"{\"format\": \"tallix-results\", \"format\": \"tallix-results\"}",
         "line 1, column 30: a second \"format\" in one object"},
        {"{\"format\": \"tallix-results\", \"version\": 1, \"files\": []}",
         "a report without its \"totals\""},
        {Document(kFile, kTotals) + " {}", "more after the end of the report"},
        {Document(kFile, kTotals) + "x", "a character that begins no JSON value"},
        {Document("{\"name\": \"a.c\"}", kTotals), "a file without its \"folder\""},
        {Document(kFile,
                  "{\"files\": 1, \"bytes\": 0, \"total\": 3, \"code\": 2, "
                  "\"comment\": 1, \"blank\": 1}"),
         "the totals are not those of the files"},
        {Document(kFile,
                  "{\"files\": 2, \"bytes\": 0, \"total\": 3, \"code\": 2, "
                  "\"comment\": 1, \"blank\": 0}"),
         "the totals are not those of the files"},
    };
    for (const auto& [text, message] : cases) {
        try {
            ReadText(text);
            // Reached only when the reader accepted the text. The text is cut because one case is
            // over a megabyte long.
            ADD_FAILURE() << "taken: " << text.substr(0, 200);
        } catch (const CReportError& error) {
            const std::string what = error.what();
            // Searching backwards from position 0 can match only at the very front, so this
            // requires the message to begin with the source and the line.
            EXPECT_EQ(what.rfind("old.json: line ", 0), 0u) << what;
            EXPECT_NE(what.find(message), std::string::npos) << what;
        }
    }
}

// A count is a whole number from 0 that fits; a file's classes never exceed its lines.
TEST(JsonReport, RefusesCountsThatAreNone) {
    // The spelling decides, not the value: 3.0 and 3e0 equal 3 and are still refused. The row of
    // nines is beyond a 64-bit integer. With a total of 1 the file has 2 lines of code, and that
    // fault must be reported before the mismatch with kTotals, which still says 3 lines.
    const std::pair<std::string, std::string> cases[] = {
        {"\"total\": -3", "expected a count (a whole number from 0), found -3"},
        {"\"total\": 3.0", "found 3.0"},
        {"\"total\": 3e0", "found 3e0"},
        {"\"total\": 03", "a number with a leading zero"},
        {"\"total\": 99999999999999999999", "found 99999999999999999999"},
        {"\"total\": \"3\"", "expected a count, found a string"},
        {"\"total\": null", "expected a count, found null"},
        {"\"total\": 1", "a file of more code lines than lines"},
    };
    for (const auto& [total, message] : cases) {
        std::string file = kFile;
        // The 10 is the length of the searched text, so the comma after it stays. If the spelling
        // in kFile changes, find gives npos and replace throws std::out_of_range.
        file.replace(file.find("\"total\": 3"), 10, total);
        try {
            ReadText(Document(file, kTotals));
            ADD_FAILURE() << "taken: " << total;
        } catch (const CReportError& error) {
            EXPECT_NE(std::string(error.what()).find(message), std::string::npos) << error.what();
        }
    }
}

TEST(JsonReport, AFileThatCannotBeOpenedIsNamed) {
    try {
        ReadJsonReportFile("no/such/report.json");
        ADD_FAILURE();
    } catch (const CReportError& error) {
        // Only the front of the message is compared, since the system's reason follows it. There
        // is no line or column here, because nothing was read.
        EXPECT_EQ(std::string(error.what()).rfind("cannot open no/such/report.json: ", 0), 0u)
            << error.what();
    }
}
