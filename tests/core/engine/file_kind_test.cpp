/*
 * Checks the way from a path to a classifier: the extension table gives a kind for an extension,
 * GetFileKind cuts the extension out of a path and looks it up, and CountFile picks the classifier
 * by that kind. The adding up of run totals is tested here too. A kind of -1 means that no
 * extension matched, and CountFile must accept it.
 */
#include "core/engine/CountFile.h"

#include <gtest/gtest.h>

#include <limits>

#include "Printers.h"
#include "TempFolder.h"

namespace {

TEST(ExtensionTable, HoldsEveryExtensionWithItsCode) {
    const ExtensionTable table = MakeExtensionTable();
    // The lists below hold 24 different extensions. As each is found and the table has 24 entries,
    // there is no room for a duplicate or an unexpected one.
    ASSERT_EQ(table.Size(), 24u);
    EXPECT_EQ(table.Extension(0), "cpp");
    EXPECT_EQ(table.Extension(23), "*");
    const struct {
        FileKind code;
        std::vector<const char*> extensions;
    } kinds[] = {
        {0, {"def", "*"}}, {1, {"cpp", "cxx"}},  {2, {"h", "tli", "tlh", "hpp"}},
        {3, {"txt"}},      {4, {"dsw"}},         {5, {"rc"}},
        {6, {"wri"}},      {7, {"htm", "html"}}, {9, {"hpj"}},
        {10, {"c"}},       {11, {"java"}},       {12, {"frm", "bas", "ctl", "cls"}},
        {13, {"asp"}},     {14, {"jsp"}},        {15, {"sql"}},
    };
    for (const auto& kind : kinds) {
        for (const char* extension : kind.extensions) {
            EXPECT_EQ(table.Find(extension), kind.code) << extension;
        }
    }
}

TEST(ExtensionTable, FindsWholeStringsIgnoringAsciiCaseOnlyAndTakesTheFirstMatch) {
    ExtensionTable table;
    table.Append("Cpp", 1);
    table.Append("cpp", 7);
    table.Append("\xC3\xA9", 3);  // é in UTF-8
    // The table stores the extension in lower case, so "Cpp" reads back as "cpp" and hides the
    // second entry, whose code 7 is never returned.
    EXPECT_EQ(table.Extension(0), "cpp");
    EXPECT_EQ(table.Find("CPP"), 1);
    EXPECT_EQ(table.Find("cp"), -1);
    EXPECT_EQ(table.Find("cppx"), -1);
    EXPECT_EQ(table.Find(""), -1);
    EXPECT_EQ(table.Find("\xC3\xA9"), 3);
    EXPECT_EQ(table.Find("\xC3\x89"), -1);  // É: only ASCII letters fold
}

TEST(GetFileKind, TakesTheTextAfterTheLastDotOfTheWholePath) {
    const ExtensionTable table = MakeExtensionTable();
    const struct {
        const char* path;
        FileKind kind;
    } cases[] = {
        {"/src/MAIN.CPP", 1},
        {"/src/page.HTML", 7},
        {"/db/schema.Sql", 15},
        {"/src/util.h", 2},
        {"/src/Form1.frm", 12},
        {"/src/a.*", 0},
        {"/src/Makefile", -1},       // no dot: the extension is the whole path
        {"txt", 3},                  // ... which can match
        {"src/lib.old/README", -1},  // the extension is "old/README"
        {"/src/old.c.bak", -1},
        {"/src/x.", -1},
        {"/src/we\\ird.cpp", 1},  // a backslash is an ordinary character here
        {"/src/.hidden.java", 11},
    };
    // The star in "/src/a.*" is matched as a plain character, not as a wildcard, and the empty
    // extension of "/src/x." matches nothing.
    for (const auto& c : cases) EXPECT_EQ(GetFileKind(c.path, table), c.kind) << c.path;
}

TEST(RunTotals, AddsEveryFieldAndKeepsSizesBeyond32Bits) {
    const std::int64_t threeGiB = std::int64_t{3} << 30;
    RunTotals totals;
    // One size, 3,221,225,472, is already too big for 32 signed bits. The sums differ from field
    // to field, so adding a value to the wrong field would show.
    totals.Add({threeGiB, 70'000'000, 50'000'000, 10'000'000, 5'000'000});
    totals.Add({threeGiB, 80'000'000, 60'000'000, 20'000'000, 6'000'000});
    totals.Add({});  // a file that could not be opened still counts as a file
    EXPECT_EQ(totals,
              (RunTotals{3, 2 * threeGiB, 150'000'000, 110'000'000, 30'000'000, 11'000'000}));
    EXPECT_GT(totals.nBytes, std::numeric_limits<std::int32_t>::max());
}

// One text that each classifier judges differently shows which one CountFile chose.
TEST(CountFile, ChoosesTheClassifierByKind) {
    CTempFolder folder;
    const std::string path = folder.Write("mixed", "' a\n' b\n-- sql\n// c\nx\n");
    // Fields run size, total, code, comment, blank. The text has two apostrophe lines, one "--"
    // line and one "//" line, so the comment counts 2, 1, 1 and 0, with the code count, tell the
    // four classifiers apart.
    const FileStats cFamily{22, 5, 4, 1, 0};
    const FileStats apostrophe{22, 5, 0, 2, 0};
    const FileStats sql{22, 5, 0, 1, 0};
    const FileStats plain{22, 5, 0, 0, 0};
    const struct {
        FileKind kind;
        FileStats expected;
    } cases[] = {
        {-1, plain},   {0, plain},       {1, cFamily},     {2, cFamily},  {3, plain}, {4, plain},
        {5, plain},    {6, plain},       {7, plain},       {8, plain},    {9, plain}, {10, cFamily},
        {11, cFamily}, {12, apostrophe}, {13, apostrophe}, {14, cFamily}, {15, sql},  {16, plain},
    };
    // Kinds 8 and 16 belong to no extension in the table and, like -1, fall back to the plain
    // count.
    for (const auto& c : cases) {
        std::vector<std::int64_t> suspicious;
        EXPECT_EQ(CountFile(c.kind, path, MixedLineMethod::kBoth, folder.PathOf("log.txt")),
                  c.expected)
            << c.kind;
        EXPECT_EQ(CountFile(c.kind, path, MixedLineMethod::kBoth, suspicious), c.expected)
            << c.kind;
        // The text holds no double quote, so no classifier can find a string left open.
        EXPECT_TRUE(suspicious.empty());
    }
}

}  // namespace
