/*
 * Checks the text that the file table and the type table print, comparing it with literal output
 * so that a change in width, order or rounding shows. Rows come from literal cells in a
 * CVectorRows. Small helpers total or summarise them, run the writer into a string stream and hand
 * back the text. The tests share no state, and the totals are computed from the same rows, so the
 * last line of a table must agree with the lines above it.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "Portable.h"
#include "VectorRows.h"
#include "core/engine/Records.h"
#include "core/export/AlignedTables.h"
#include "core/export/TypeSummary.h"

namespace {

// Goes through Row() rather than the literal cells, so the sums use the same parsed counts that
// the writer reads.
RunTotals TotalsOf(const CVectorRows& rows) {
    RunTotals totals;
    for (std::size_t i = 0; i < rows.RowCount(); ++i) totals.Add(rows.Row(i).stats);
    return totals;
}

// With nullopt for the root the paths are written whole. An empty optional is thus a different
// request from a root that matches no row.
std::string FileTable(const CVectorRows& rows, std::optional<std::string_view> root) {
    std::ostringstream out;
    WriteFileTable(out, rows, TotalsOf(rows), root);
    return out.str();
}

std::string TypeTable(const CVectorRows& rows) {
    std::ostringstream out;
    WriteTypeTable(out, SummarizeByType(rows));
    return out.str();
}

}  // namespace

// Columns as wide as their widest cell, counted in characters, not bytes: "é" and "中" take one
// column each, as a byte that begins no character does.
TEST(AlignedTables, TypeTableFitsItsWidestCellsCountedInCharacters) {
    // Code% is a type's code over the lines of the whole run, not over its own lines: b.x has 2
    // code lines of its 8, yet shows 0.0, because 2 is divided by 1234575.
    const CVectorRows rows = {
        {"a.c", "src", "1234567", "1000000", "2000", "34567", "C source file"},
        {"b.x", "src", "8", "2", "0", "6", "Fichier spécial 中"},
        {"c.x", "src", "0", "0", "0", "0", "Bad \xff"},
    };
    EXPECT_EQ(TypeTable(rows),
              "Type               Files    Lines     Code  Comment  Blank  Code%\n"
              "C source file          1  1234567  1000000     2000  34567   81.0\n"
              "Fichier spécial 中      1        8        2        0      6    0.0\n"
              "Bad \xff                  1        0        0        0      0    0.0\n"
              "Total                  3  1234575  1000002     2000  34573   81.0\n");
}

TEST(AlignedTables, AnEmptyRunIsTheHeadingsAndAZeroTotal) {
    // With no rows the first column is still five wide, since the word Total is longer than the
    // headings Type and Path.
    EXPECT_EQ(TypeTable({}),
              "Type   Files  Lines  Code  Comment  Blank  Code%\n"
              "Total      0      0     0        0      0    0.0\n");
    EXPECT_EQ(FileTable({}, "tree"),
              "Path   Lines  Code  Comment  Blank  Type\n"
              "Total      0     0        0      0\n");
}

// The path below the root however the root was typed, the whole path for a row not under it;
// never cut, the last column never padded.
TEST(AlignedTables, FileTableShowsPathsBelowTheRootWhole) {
    // The folder treetop begins with the letters of the root tree but is not below it, so a bare
    // prefix comparison would wrongly shorten its path.
    const CVectorRows rows = {
        {"main.c", "tree", "4", "2", "2", "1", "C source file"},
        {"a very long file name of many words.c", Native("tree/sub/deeper"), "10", "9", "0", "1",
         "C source file"},
        {"other.c", "treetop", "1", "1", "0", "0", "C"},
    };
    const std::string expected = Native(
        "Path                                              Lines  Code  Comment  Blank  Type\n"
        "main.c                                                4     2        2      1  C source "
        "file\n"
        "sub/deeper/a very long file name of many words.c     10     9        0      1  C source "
        "file\n"
        "treetop/other.c                                       1     1        0      0  C\n"
        "Total                                                15    12        2      2\n");
    for (const char* root : {"tree", "tree/", "tree//"}) {
        SCOPED_TRACE(root);
        EXPECT_EQ(FileTable(rows, Native(root)), expected);
    }
    const std::string whole = FileTable(rows, std::nullopt);
    // The line end in front pins the path to the start of a line, so a path shortened to main.c
    // could not match.
    EXPECT_NE(whole.find(Native("\ntree/main.c  ")), std::string::npos) << whole;
    EXPECT_NE(whole.find(Native("\ntree/sub/deeper/a very long file name of many words.c  ")),
              std::string::npos)
        << whole;
}

// The walk of "/" reaches "/x.c", whose folder is empty, and "/usr/y.c".
TEST(AlignedTables, FileTableBelowTheRootFolderOfTheSystem) {
#ifdef _WIN32
    GTEST_SKIP() << "no single root folder";
#else
    const CVectorRows rows = {
        {"x.c", "", "1", "1", "0", "0", "C"},
        {"y.c", "/usr", "1", "1", "0", "0", "C"},
    };
    EXPECT_EQ(FileTable(rows, "/"),
              "Path     Lines  Code  Comment  Blank  Type\n"
              "x.c          1     1        0      0  C\n"
              "usr/y.c      1     1        0      0  C\n"
              "Total        2     2        0      0\n");
    // An empty folder is still joined with a separator, which gives /x.c and not x.c.
    EXPECT_NE(FileTable(rows, std::nullopt).find("\n/x.c "), std::string::npos);
#endif
}

// A name with a line end or a terminal command forges no line and reaches no terminal, and
// keeps its width, so that the columns stay aligned.
TEST(AlignedTables, ControlCharactersOfNamesAreWrittenAsQuestionMarks) {
    const CVectorRows rows = {
        {"x\r\nTotal\x1b[2J.c", "t", "1", "1", "0", "0", "Type\tname"},
        {"y.c", "t", "1", "1", "0", "0", "C"},
    };
    EXPECT_EQ(FileTable(rows, "t"),
              "Path            Lines  Code  Comment  Blank  Type\n"
              "x??Total?[2J.c      1     1        0      0  Type?name\n"
              "y.c                 1     1        0      0  C\n"
              "Total               2     2        0      0\n");
    // Both types have one code line, and C is listed first although its row comes second, so the
    // order here is not that of the rows.
    EXPECT_EQ(TypeTable(rows),
              "Type       Files  Lines  Code  Comment  Blank  Code%\n"
              "C              1      1     1        0      0   50.0\n"
              "Type?name      1      1     1        0      0   50.0\n"
              "Total          2      2     2        0      0  100.0\n");
}
