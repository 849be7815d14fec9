/*
 * Counts table rows and fixture sources under the three mixed-line methods and compares the
 * results with the figures stated for them. ExpectCounts writes a text to a temporary file and
 * takes it through the gathering count, the whole-line count and the logging count, which must all
 * agree; the table tests feed it the same rows with different line ends. Other tests check that
 * nothing left open passes into the next file and that empty input has no lines.
 */
#include "core/engine/CFamilyClassifier.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "ClassifierTables.h"
#include "EveryWay.h"
#include "Printers.h"
#include "TempFolder.h"
#include "core/engine/CountFile.h"

namespace {

std::string Join(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) text += line + "\n";
    return text;
}

// Each comparison adds 0 or 1. A line of nothing but white space is blank wherever it stands, even
// inside a block comment, and so is an empty line.
std::int64_t BlankLinesOf(const std::vector<std::string>& lines) {
    std::int64_t blank = 0;
    for (const std::string& line : lines) blank += line.find_first_not_of(" \t\r\v\f") == line.npos;
    return blank;
}

// The header stands only above at least one row: an empty list gives an empty string, while {1, 3}
// gives the header and two rows.
std::string LogOf(const std::string& path, const std::vector<std::int64_t>& lines) {
    std::string log = lines.empty() ? "" : "File\tLine\tWrong\r\n";
    for (std::int64_t line : lines) {
        log += path + "\t" + std::to_string(line) + "\ta string return without \\\r\n";
    }
    return log;
}

// Every file is counted under the three methods, by the logging and by the gathering form,
// which must agree with each other and with the expected log.
void ExpectCounts(const CFamilyCase& c, const std::string& text) {
    CTempFolder folder;
    const std::string path = folder.Write("case", text);
    for (const MixedLineMethod method : kMixedLineMethods) {
        SCOPED_TRACE("kind " + std::to_string(c.kind) + ", method " +
                     std::to_string(NumberOf(method)) + ", file:\n" + text);
        std::vector<std::int64_t> suspicious;
        const FileStats gathered = CountCFamilyFile(c.kind, path, method, suspicious);
        EXPECT_EQ(gathered.nTotal, std::int64_t(c.lines.size()));
        EXPECT_EQ(gathered.nSize, std::int64_t(text.size()));
        EXPECT_EQ(gathered.nCode, c.byMethod[NumberOf(method)].nCode);
        EXPECT_EQ(gathered.nComment, c.byMethod[NumberOf(method)].nComment);
        EXPECT_EQ(gathered.nBlank, BlankLinesOf(c.lines));
        EXPECT_EQ(suspicious, c.suspiciousLines);
        // The whole-line judging that the streaming is held to counts the same.
        const CCount whole = CountWhole(c.kind, text, method);
        EXPECT_EQ(whole.stats, gathered);
        EXPECT_EQ(whole.suspiciousLines, c.suspiciousLines);

        const std::string logPath =
            folder.PathOf("log" + std::to_string(NumberOf(method)) + ".txt");
        EXPECT_EQ(CountFile(c.kind, path, method, logPath), gathered);
        EXPECT_EQ(ReadBytes(logPath), LogOf(path, c.suspiciousLines));
    }
}

TEST(CFamilyClassifier, CountsEachFileUnderEveryMethod) {
    for (const CFamilyCase& c : kCases) ExpectCounts(c, Join(c.lines));
}

TEST(CFamilyClassifier, ReadsCrLfFilesAndALastLineWithoutLineFeedAlike) {
    for (const CFamilyCase& c : kCases) {
        std::string crlf;
        for (const std::string& line : c.lines) crlf += line + "\r\n";
        ExpectCounts(c, crlf);
        std::string text = Join(c.lines);
        // Dropping the last line feed must leave the line total alone. This holds because no row
        // ends with an empty line; one that did would count a line fewer here.
        text.pop_back();
        ExpectCounts(c, text);
    }
}

TEST(CFamilyClassifier, StartsEveryFileWithNoCommentOrStringOpen) {
    CTempFolder folder;
    // The order of calls matters: this file is counted straight after each one that ends with
    // something open, and a state carried over would change its 7 bytes, one line and one code
    // line.
    const std::string plain = folder.Write("plain.cpp", "int a;\n");
    const FileStats plainStats{7, 1, 1, 0, 0};
    std::vector<std::int64_t> suspicious;
    EXPECT_EQ(
        CountCFamilyFile(1, folder.Write("open.c", "/* open\n"), MixedLineMethod::kBoth, suspicious)
            .nComment,
        1);
    EXPECT_EQ(CountCFamilyFile(1, plain, MixedLineMethod::kBoth, suspicious), plainStats);
    EXPECT_EQ(
        CountCFamilyFile(1, folder.Write("q.c", "\"\n"), MixedLineMethod::kBoth, suspicious).nCode,
        0);
    EXPECT_EQ(CountCFamilyFile(1, plain, MixedLineMethod::kBoth, suspicious), plainStats);
    EXPECT_EQ(
        CountCFamilyFile(1, folder.Write("r.cpp", "R\"(\n"), MixedLineMethod::kBoth, suspicious)
            .nCode,
        1);
    EXPECT_EQ(CountCFamilyFile(1, plain, MixedLineMethod::kBoth, suspicious), plainStats);
    EXPECT_EQ(CountCFamilyFile(11, folder.Write("t.java", "s = \"\"\"\n"), MixedLineMethod::kBoth,
                               suspicious)
                  .nCode,
              1);
    // The kind is passed in, not taken from the name, so plain.cpp is read as Java here, the kind
    // that would carry on an open text block.
    EXPECT_EQ(CountCFamilyFile(11, plain, MixedLineMethod::kBoth, suspicious), plainStats);
}

TEST(CFamilyClassifier, CountsAnEmptyFileAsNoLines) {
    CTempFolder folder;
    std::vector<std::int64_t> suspicious;
    EXPECT_EQ(CountCFamilyFile(1, folder.Write("empty.c", ""), MixedLineMethod::kBoth, suspicious),
              FileStats{});
    // Space, feed, tab, return, feed: five bytes in two lines, both blank because the return
    // counts as white space.
    EXPECT_EQ(CountCFamilyFile(1, folder.Write("blank.c", " \n\t\r\n"), MixedLineMethod::kBoth,
                               suspicious),
              (FileStats{5, 2, 0, 0, 2}));
}

// The files of the fixture folder are ordinary sources full of the constructs that used to open
// strings that do not exist; each states its own expected counts on its first line.
std::vector<std::filesystem::path> FixtureFiles() {
    std::vector<std::filesystem::path> files;
    for (const auto& entry :
         std::filesystem::directory_iterator(TALLIX_TEST_SOURCE_DIR "/fixtures/cfamily")) {
        files.push_back(entry.path());
    }
    return files;
}

FileKind KindOf(const std::filesystem::path& path) {
    static const ExtensionTable table = MakeExtensionTable();
    return GetFileKind(path.string(), table);
}

TEST(CFamilyClassifier, CountsEachFixtureAsItsFirstLineStates) {
    const std::vector<std::filesystem::path> files = FixtureFiles();
    // Without a lower bound, an empty folder would let the loop pass with nothing checked.
    ASSERT_GE(files.size(), 3u);
    for (const std::filesystem::path& path : files) {
        SCOPED_TRACE(path.filename().string());
        const std::string text = ReadBytes(path);
        static const std::regex kExpected(
            "// expected: total (\\d+) blank (\\d+) \\| method 0 code (\\d+) comment (\\d+)"
            " \\| method 1 code (\\d+) comment (\\d+) \\| method 2 code (\\d+) comment (\\d+)");
        std::smatch found;
        // The match must begin at the file's first character, so figures further down are not
        // found. Its groups point into text, which has to outlive every use of found.
        ASSERT_TRUE(
            std::regex_search(text, found, kExpected, std::regex_constants::match_continuous));
        // total, blank, then code and comment under methods 0, 1 and 2
        const auto n = [&found](int k) { return std::stoll(found[k + 1].str()); };
        for (const MixedLineMethod method : kMixedLineMethods) {
            SCOPED_TRACE("method " + std::to_string(NumberOf(method)));
            std::vector<std::int64_t> suspicious;
            const FileStats stats =
                CountCFamilyFile(KindOf(path), path.string(), method, suspicious);
            EXPECT_EQ(stats.nTotal, n(0));
            EXPECT_EQ(stats.nBlank, n(1));
            // Under method 1 this reads n(4), the fifth group, and the comment count below reads
            // n(5), the sixth.
            EXPECT_EQ(stats.nCode, n(2 + 2 * NumberOf(method)));
            EXPECT_EQ(stats.nComment, n(3 + 2 * NumberOf(method)));
        }
    }
}

TEST(CFamilyClassifier, WritesNoLogForEscapesQuoteCharactersAndRawStrings) {
    CTempFolder folder;
    const std::string logPath = folder.PathOf("log.txt");
    // The fixtures share one log path, so a single suspicious line in any of them is enough to
    // fail the check after the loop.
    for (const std::filesystem::path& path : FixtureFiles()) {
        CountFile(KindOf(path), path.string(), MixedLineMethod::kBoth, logPath);
    }
    EXPECT_FALSE(std::filesystem::exists(logPath)) << ReadBytes(logPath);
}

}  // namespace
