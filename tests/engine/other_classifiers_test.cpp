#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Printers.h"
#include "TempFolder.h"
#include "engine/FileKind.h"

namespace {

std::string Join(const std::vector<std::string>& lines, const char* lineEnd = "\n") {
    std::string text;
    for (const std::string& line : lines) text += line + lineEnd;
    return text;
}

TEST(SqlClassifier, CountsLineAndBlockComments) {
    const struct {
        std::vector<std::string> lines;
        std::int64_t nComment;
    } cases[] = {
        {{"-- comment"}, 1},
        {{"select 1; -- c"}, 0},
        {{"/* a */"}, 1},
        {{"/* a", "b", "c */"}, 3},
        {{"select /* a */ 1"}, 0},
        {{"select /* a", "b */"}, 1},
        {{"/* a */ -- b"}, 1},
        {{"/* a */--b"}, 1},
        {{"/* a */x -- b"}, 0},
        {{"/* a */ select"}, 0},
        {{"x */"}, 1},
        {{"/* a", "-- b", "c */ d"}, 2},
        {{"  -- x"}, 1},
        // The "*/" at the end is found once trailing white space is gone.
        {{"/* a", "b */ \t\f"}, 2},
        // Comments do not nest: the first "*/" closes, and what follows is SQL.
        {{"/* a /* b */", "select 1;"}, 1},
        // A comment opened after text still runs on to the next lines.
        {{"select 1; /* a", "b", "c */ select 2;"}, 1},
        // A file may end inside a comment; the next file starts outside one.
        {{"/* open"}, 1},
        {{"*/"}, 1},
        {{"*", "/"}, 0},
    };
    CTempFolder folder;
    for (const auto& c : cases) {
        for (const char* lineEnd : {"\n", "\r\n"}) {
            const std::string text = Join(c.lines, lineEnd);
            const std::string path = folder.Write("case.sql", text);
            const FileStats expected{std::int64_t(text.size()), std::int64_t(c.lines.size()), 0,
                                     c.nComment, 0};
            EXPECT_EQ(CountSqlFile(path), expected) << text;
        }
    }
}

TEST(OtherClassifiers, CountOnlyTotalCommentAndBlankLines) {
    CTempFolder folder;
    // Only the first line is a comment: an apostrophe after code does not count, nor does Rem.
    const std::string vb = folder.Write("a.bas", "' note\nx = 1 ' note\nRem note\n\n");
    EXPECT_EQ(CountApostropheFile(vb), (FileStats{30, 4, 0, 1, 1}));
    // White space may precede the apostrophe, a quote may not. The last line counts without a line
    // feed, which makes two comments in four lines.
    const std::string asp = folder.Write("a.asp", "  \t' indented\n\n\"'\"\n'");
    EXPECT_EQ(CountApostropheFile(asp), (FileStats{20, 4, 0, 2, 1}));

    const std::string text = folder.Write("a.txt", "a\n  \nb");
    EXPECT_EQ(CountPlainFile(text), (FileStats{6, 3, 0, 0, 1}));
    // Comment marks of other languages mean nothing here, and the line holding just a carriage
    // return is the blank one.
    const std::string source = folder.Write("a.rc", "// c\n/* d */\n\r\n-- e\n' f\n");
    EXPECT_EQ(CountPlainFile(source), (FileStats{24, 5, 0, 0, 1}));

    EXPECT_EQ(CountApostropheFile(folder.Write("empty.bas", "")), FileStats{});
    EXPECT_EQ(CountSqlFile(folder.Write("empty.sql", "")), FileStats{});
    EXPECT_EQ(CountPlainFile(folder.Write("empty.txt", "")), FileStats{});
}

}  // namespace
