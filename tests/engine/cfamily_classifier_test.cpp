#include "engine/CFamilyClassifier.h"

#include <gtest/gtest.h>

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
};

std::string Join(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) text += line + "\n";
    return text;
}

std::int64_t BlankLinesOf(const std::vector<std::string>& lines) {
    std::int64_t blank = 0;
    for (const std::string& line : lines) blank += line.find_first_not_of(" \t\r\v\f") == line.npos;
    return blank;
}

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
    const std::string path = folder.Write("case.cpp", text);
    for (MixedLineMethod method = 0; method < 3; ++method) {
        SCOPED_TRACE("method " + std::to_string(method) + ", file:\n" + text);
        std::vector<std::int64_t> suspicious;
        const FileStats gathered = CountCFamilyFile(path, method, suspicious);
        EXPECT_EQ(gathered.nTotal, std::int64_t(c.lines.size()));
        EXPECT_EQ(gathered.nSize, std::int64_t(text.size()));
        EXPECT_EQ(gathered.nCode, c.byMethod[method].nCode);
        EXPECT_EQ(gathered.nComment, c.byMethod[method].nComment);
        EXPECT_EQ(gathered.nBlank, BlankLinesOf(c.lines));
        EXPECT_EQ(suspicious, c.suspiciousLines);

        const std::string logPath = folder.PathOf("log" + std::to_string(method) + ".txt");
        EXPECT_EQ(CountFile(1, path, method, logPath), gathered);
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
    {{"c = '\"';", "x = 1; // c"}, {{2, 0}, {2, 0}, {2, 0}}, {1, 2}},
    {{"x = \"a\\\"b\";"}, {{1, 0}, {1, 0}, {1, 0}}, {1}},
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
        text.pop_back();
        ExpectCounts(c, text);
    }
}

TEST(CFamilyClassifier, StartsEveryFileWithNoCommentOrStringOpen) {
    CTempFolder folder;
    const std::string open = folder.Write("open.c", "/* open\n");
    const std::string plain = folder.Write("plain.c", "int a;\n");
    std::vector<std::int64_t> suspicious;
    EXPECT_EQ(CountCFamilyFile(open, 1, suspicious).nComment, 1);
    EXPECT_EQ(CountCFamilyFile(plain, 1, suspicious), (FileStats{7, 1, 1, 0, 0}));
    EXPECT_EQ(CountCFamilyFile(folder.Write("q.c", "\"\n"), 1, suspicious).nCode, 0);
    EXPECT_EQ(CountCFamilyFile(plain, 1, suspicious), (FileStats{7, 1, 1, 0, 0}));
}

TEST(CFamilyClassifier, CountsAnEmptyFileAsNoLines) {
    CTempFolder folder;
    std::vector<std::int64_t> suspicious;
    EXPECT_EQ(CountCFamilyFile(folder.Write("empty.c", ""), 1, suspicious), FileStats{});
    EXPECT_EQ(CountCFamilyFile(folder.Write("blank.c", " \n\t\r\n"), 1, suspicious),
              (FileStats{5, 2, 0, 0, 2}));
}

}  // namespace
