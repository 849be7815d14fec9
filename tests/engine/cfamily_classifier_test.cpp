#include "engine/CFamilyClassifier.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "Printers.h"
#include "TempFolder.h"
#include "engine/FileKind.h"

namespace {

struct CodeComment {
    std::int64_t nCode;
    std::int64_t nComment;
};

struct CFamilyCase {
    std::vector<std::string> lines;  // written with a line feed after each
    CodeComment byMethod[3];
    std::vector<std::int64_t> suspiciousLines;
    FileKind kind = 1;  // cpp, which knows raw strings
};

std::string Join(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) text += line + "\n";
    return text;
}

// Works out the blank lines independently of the classifier, so the table need not state them. An
// empty line counts too, since the search finds nothing in it.
std::int64_t BlankLinesOf(const std::vector<std::string>& lines) {
    std::int64_t blank = 0;
    for (const std::string& line : lines) blank += line.find_first_not_of(" \t\r\v\f") == line.npos;
    return blank;
}

// With no suspicious lines the expected log is empty, without even the heading. Lines {1, 3} give
// the heading and then one entry for each, in that order.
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
    for (MixedLineMethod method = 0; method < 3; ++method) {
        SCOPED_TRACE("kind " + std::to_string(c.kind) + ", method " + std::to_string(method) +
                     ", file:\n" + text);
        std::vector<std::int64_t> suspicious;
        const FileStats gathered = CountCFamilyFile(c.kind, path, method, suspicious);
        EXPECT_EQ(gathered.nTotal, std::int64_t(c.lines.size()));
        EXPECT_EQ(gathered.nSize, std::int64_t(text.size()));
        EXPECT_EQ(gathered.nCode, c.byMethod[method].nCode);
        EXPECT_EQ(gathered.nComment, c.byMethod[method].nComment);
        EXPECT_EQ(gathered.nBlank, BlankLinesOf(c.lines));
        EXPECT_EQ(suspicious, c.suspiciousLines);

        const std::string logPath = folder.PathOf("log" + std::to_string(method) + ".txt");
        EXPECT_EQ(CountFile(c.kind, path, method, logPath), gathered);
        EXPECT_EQ(ReadBytes(logPath), LogOf(path, c.suspiciousLines));
    }
}

const CFamilyCase kCases[] = {
    {{"int a; // note"}, {{1, 0}, {1, 1}, {0, 1}}, {}},
    {{"// whole"}, {{0, 1}, {0, 1}, {0, 1}}, {}},
    {{"/* a", "b", "c */"}, {{0, 3}, {0, 3}, {0, 3}}, {}},
    {{"x = 1; /* c */ y = 2;"}, {{1, 0}, {1, 1}, {0, 1}}, {}},
    {{"/* c */ s = \"x\""}, {{1, 0}, {1, 1}, {0, 1}}, {}},
    {{"/* a */ // b"}, {{0, 1}, {0, 1}, {0, 1}}, {}},
    {{"/* a */ /* b */"}, {{0, 1}, {0, 1}, {0, 1}}, {}},
    {{"x; /* a", "b */ y;"}, {{2, 0}, {2, 2}, {0, 2}}, {}},
    {{"printf(\"/* no */\");"}, {{1, 0}, {1, 0}, {1, 0}}, {}},
    {{"s = \"abc", "def\";"}, {{2, 0}, {2, 0}, {2, 0}}, {1}},
    {{"s = \"abc\\", "def\";"}, {{2, 0}, {2, 0}, {2, 0}}, {}},
    {{"c = '\"';", "x = 1; // c"}, {{2, 0}, {2, 1}, {1, 1}}, {}},
    {{"x = \"a\\\"b\";"}, {{1, 0}, {1, 0}, {1, 0}}, {}},
    {{"*/"}, {{1, 0}, {1, 0}, {1, 0}}, {}},
    {{"\""}, {{0, 0}, {0, 0}, {0, 0}}, {1}},
    {{"/*/", "x", "*/"}, {{0, 3}, {0, 3}, {0, 3}}, {}},
    {{"a = b / c;"}, {{1, 0}, {1, 0}, {1, 0}}, {}},
    // A string left open runs on: its "//" is code, and the line numbers count blank lines.
    {{"s = \"a", "", "// in string", "b\";"}, {{3, 0}, {3, 0}, {3, 0}}, {1, 3}},
    // Spaces and tabs inside a block comment make a blank line, not a comment.
    {{"/* a", " \t ", "*/"}, {{0, 2}, {0, 2}, {0, 2}}, {}},
    // Leading white space goes before judging; "//" after it is a comment from the start.
    {{"\t  // c", " \f\vint a;"}, {{1, 1}, {1, 1}, {1, 1}}, {}},
    // A file may end inside a comment or a string: nothing carries over, nothing is logged.
    {{"x; /* open"}, {{1, 0}, {1, 1}, {0, 1}}, {}},
    {{"s = \"open\\"}, {{1, 0}, {1, 0}, {1, 0}}, {}},

    // Inside a string a backslash escapes the next character, a backslash too.
    {{R"(s = "a\"b /* c */ d";)"}, {{1, 0}, {1, 0}, {1, 0}}, {}},
    {{R"(s = "\\"; // c)"}, {{1, 0}, {1, 1}, {0, 1}}, {}},
    {{R"(p = "C:\\")", "/* c */"}, {{1, 1}, {1, 1}, {1, 1}}, {}},
    {{R"(s = "a\"b\\" /* c */)"}, {{1, 0}, {1, 1}, {0, 1}}, {}},
    // An escape that takes the last character leaves the string open, and that is logged; a
    // backslash that ends the line continues the string, and an escape may begin the next line.
    {{R"(s = "a\")", R"(b";)", "// c"}, {{2, 1}, {2, 1}, {2, 1}}, {1}},
    {{R"(s = "a\)", R"(\"b";)", "// c"}, {{2, 1}, {2, 1}, {2, 1}}, {}},
    // Outside a string a backslash is plain code and protects nothing.
    {{R"(x = \"y" // c)"}, {{1, 0}, {1, 1}, {0, 1}}, {}},
    // A double quote written as a character opens no string; between other characters it does.
    {{R"(if (c == '"' || c == '\"') /* q */)"}, {{1, 0}, {1, 1}, {0, 1}}, {}},
    {{R"(x = "'"; // c)"}, {{1, 0}, {1, 1}, {0, 1}}, {}},
    {{R"(x = "'" + '"' + "'"; // c)"}, {{1, 0}, {1, 1}, {0, 1}}, {}},
    {{R"(x = ' "'; // c)"}, {{1, 0}, {1, 0}, {1, 0}}, {1}},
    {{R"(x = '"a'; // c)"}, {{1, 0}, {1, 0}, {1, 0}}, {1}},
    {{R"(x = '\\"'; // c)"}, {{1, 0}, {1, 0}, {1, 0}}, {1}},
    // Raw strings, in the C++ kinds: nothing inside opens a comment or a string, and only
    // )delimiter" closes them.
    {{R"--(s = R"(a "b" // c)"; // d)--"}, {{1, 0}, {1, 1}, {0, 1}}, {}},
    {{R"--(s = R"d(a ")" // b)d"; // c)--"}, {{1, 0}, {1, 1}, {0, 1}}, {}},
    {{R"--(s = R"(")"; /* c */)--"}, {{1, 0}, {1, 1}, {0, 1}}, {}, 2},
    {{R"--(q = R"sql(SELECT "a")--", R"--(  "b" /* x */)--", "", "// not a comment",
      R"--()x still open)--", R"--()sql"; y = 1; // c)--", "// c"},
     {{5, 1}, {5, 2}, {4, 2}},
     {}},
    {{R"--(/* c */ s = R"(a)--", R"--(b)")--"}, {{2, 0}, {2, 1}, {1, 1}}, {}},
    {{R"--(s = R"(a)--", R"--()")--"}, {{2, 0}, {2, 0}, {2, 0}}, {}},
    {{R"--(s = R"()--", R"--()"x)--"}, {{2, 0}, {2, 0}, {2, 0}}, {}},
    {{R"--(s = R"x()x")--", "// c"}, {{1, 1}, {1, 1}, {1, 1}}, {}},
    // The encoding prefixes; an R that ends a longer name begins no raw string.
    {{R"--(s = u8R"(")"; // c)--"}, {{1, 0}, {1, 1}, {0, 1}}, {}},
    {{R"--(s = {LR"(")", uR"(")", UR"(")"}; // c)--"}, {{1, 0}, {1, 1}, {0, 1}}, {}},
    {{R"--(x = FOOR"(")"; // c)--"}, {{1, 0}, {1, 0}, {1, 0}}, {1}},
    {{R"--(x = xu8R"(")"; // c)--"}, {{1, 0}, {1, 0}, {1, 0}}, {1}},
    // A delimiter longer than sixteen characters, or holding a space, makes no raw string.
    {{R"--(x = R"abcdefghijklmnopq(")abcdefghijklmnopq"; // c)--"}, {{1, 0}, {1, 0}, {1, 0}}, {1}},
    {{R"--(x = R"abcdefghijklmnop(")abcdefghijklmnop"; // c)--"}, {{1, 0}, {1, 1}, {0, 1}}, {}},
    {{R"--(x = R" (")"; // c)--"}, {{1, 0}, {1, 0}, {1, 0}}, {1}},
    // C and Java have no raw strings.
    {{R"--(s = R"(")"; // c)--"}, {{1, 0}, {1, 0}, {1, 0}}, {1}, 10},
    {{R"--(s = R"(")"; // c)--"}, {{1, 0}, {1, 0}, {1, 0}}, {1}, 11},
    // A raw string still open at the end of a file is dropped like the other states.
    {{R"--(s = R"(a)--", "b"}, {{2, 0}, {2, 0}, {2, 0}}, {}},
};

TEST(CFamilyClassifier, CountsEachFileUnderEveryMethod) {
    for (const CFamilyCase& c : kCases) ExpectCounts(c, Join(c.lines));
}

TEST(CFamilyClassifier, ReadsCrLfFilesAndALastLineWithoutLineFeedAlike) {
    for (const CFamilyCase& c : kCases) {
        std::string crlf;
        for (const std::string& line : c.lines) crlf += line + "\r\n";
        ExpectCounts(c, crlf);
        std::string text = Join(c.lines);
        // Takes off only the last line feed. A case must therefore not end in an empty line: that
        // line would vanish here and nTotal would be one less than c.lines.size().
        text.pop_back();
        ExpectCounts(c, text);
    }
}

TEST(CFamilyClassifier, StartsEveryFileWithNoCommentOrStringOpen) {
    CTempFolder folder;
    const std::string plain = folder.Write("plain.cpp", "int a;\n");
    const FileStats plainStats{7, 1, 1, 0, 0};
    std::vector<std::int64_t> suspicious;
    EXPECT_EQ(CountCFamilyFile(1, folder.Write("open.c", "/* open\n"), 1, suspicious).nComment, 1);
    EXPECT_EQ(CountCFamilyFile(1, plain, 1, suspicious), plainStats);
    EXPECT_EQ(CountCFamilyFile(1, folder.Write("q.c", "\"\n"), 1, suspicious).nCode, 0);
    EXPECT_EQ(CountCFamilyFile(1, plain, 1, suspicious), plainStats);
    EXPECT_EQ(CountCFamilyFile(1, folder.Write("r.cpp", "R\"(\n"), 1, suspicious).nCode, 1);
    EXPECT_EQ(CountCFamilyFile(1, plain, 1, suspicious), plainStats);
}

TEST(CFamilyClassifier, CountsAnEmptyFileAsNoLines) {
    CTempFolder folder;
    std::vector<std::int64_t> suspicious;
    EXPECT_EQ(CountCFamilyFile(1, folder.Write("empty.c", ""), 1, suspicious), FileStats{});
    EXPECT_EQ(CountCFamilyFile(1, folder.Write("blank.c", " \n\t\r\n"), 1, suspicious),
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
    // Built on the first call and shared by the later ones. The kind matters here because raw
    // strings are recognised only in the C++ kinds.
    static const ExtensionTable table = MakeExtensionTable();
    return GetFileKind(path.string(), table);
}

TEST(CFamilyClassifier, CountsEachFixtureAsItsFirstLineStates) {
    const std::vector<std::filesystem::path> files = FixtureFiles();
    ASSERT_GE(files.size(), 3u);
    for (const std::filesystem::path& path : files) {
        SCOPED_TRACE(path.filename().string());
        const std::string text = ReadBytes(path);
        static const std::regex kExpected(
            "// expected: total (\\d+) blank (\\d+) \\| method 0 code (\\d+) comment (\\d+)"
            " \\| method 1 code (\\d+) comment (\\d+) \\| method 2 code (\\d+) comment (\\d+)");
        std::smatch found;
        ASSERT_TRUE(
            std::regex_search(text, found, kExpected, std::regex_constants::match_continuous));
        // total, blank, then code and comment under methods 0, 1 and 2
        const auto n = [&found](int k) { return std::stoll(found[k + 1].str()); };
        for (MixedLineMethod method = 0; method < 3; ++method) {
            SCOPED_TRACE("method " + std::to_string(method));
            std::vector<std::int64_t> suspicious;
            const FileStats stats =
                CountCFamilyFile(KindOf(path), path.string(), method, suspicious);
            EXPECT_EQ(stats.nTotal, n(0));
            EXPECT_EQ(stats.nBlank, n(1));
            EXPECT_EQ(stats.nCode, n(2 + 2 * method));
            EXPECT_EQ(stats.nComment, n(3 + 2 * method));
        }
    }
}

TEST(CFamilyClassifier, WritesNoLogForEscapesQuoteCharactersAndRawStrings) {
    CTempFolder folder;
    const std::string logPath = folder.PathOf("log.txt");
    for (const std::filesystem::path& path : FixtureFiles()) {
        CountFile(KindOf(path), path.string(), 1, logPath);
    }
    EXPECT_FALSE(std::filesystem::exists(logPath)) << ReadBytes(logPath);
}

}  // namespace
