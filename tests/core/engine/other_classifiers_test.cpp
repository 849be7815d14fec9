/*
 * Checks the SQL, apostrophe and plain counts on small temporary files. These classifiers report
 * no code lines, so the code field is 0 in every expected record, even where a line plainly holds
 * code. SQL rows are also held to the whole-line count.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ClassifierTables.h"
#include "EveryWay.h"
#include "Printers.h"
#include "TempFolder.h"
#include "core/engine/CountFile.h"

namespace {

std::string Join(const std::vector<std::string>& lines, const char* lineEnd = "\n") {
    std::string text;
    for (const std::string& line : lines) text += line + lineEnd;
    return text;
}

TEST(SqlClassifier, CountsLineAndBlockComments) {
    CTempFolder folder;
    for (const SqlCase& c : kSqlCases) {
        for (const char* lineEnd : {"\n", "\r\n"}) {
            const std::string text = Join(c.lines, lineEnd);
            const std::string path = folder.Write("case.sql", text);
            // The size comes from the joined text, so it grows by one byte a line with "\r\n"
            // while the other figures stay.
            const FileStats expected{std::int64_t(text.size()), std::int64_t(c.lines.size()), 0,
                                     c.nComment, 0};
            EXPECT_EQ(CountSqlFile(path), expected) << text;
            EXPECT_EQ(CountWhole(15, text, MixedLineMethod::kBoth).stats, expected) << text;
        }
    }
}

TEST(OtherClassifiers, CountOnlyTotalCommentAndBlankLines) {
    CTempFolder folder;
    // Only a line that starts with the apostrophe is a comment: the note after x = 1 and the Rem
    // line add nothing, leaving 1.
    const std::string vb = folder.Write("a.bas", "' note\nx = 1 ' note\nRem note\n\n");
    EXPECT_EQ(CountApostropheFile(vb), (FileStats{30, 4, 0, 1, 1}));
    const std::string asp = folder.Write("a.asp", "  \t' indented\n\n\"'\"\n'");
    EXPECT_EQ(CountApostropheFile(asp), (FileStats{20, 4, 0, 2, 1}));

    const std::string text = folder.Write("a.txt", "a\n  \nb");
    EXPECT_EQ(CountPlainFile(text), (FileStats{6, 3, 0, 0, 1}));
    // Comment marks of other languages count for nothing here; the lone "\r\n" is the one blank
    // line.
    const std::string source = folder.Write("a.rc", "// c\n/* d */\n\r\n-- e\n' f\n");
    EXPECT_EQ(CountPlainFile(source), (FileStats{24, 5, 0, 0, 1}));

    EXPECT_EQ(CountApostropheFile(folder.Write("empty.bas", "")), FileStats{});
    EXPECT_EQ(CountSqlFile(folder.Write("empty.sql", "")), FileStats{});
    EXPECT_EQ(CountPlainFile(folder.Write("empty.txt", "")), FileStats{});
}

}  // namespace
