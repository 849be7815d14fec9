// The classifiers' tables of cases: each row a whole file, its lines written with a line feed
// after each, and what it counts to.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/engine/FileKind.h"
#include "core/engine/Records.h"

struct CodeComment {
    std::int64_t nCode;
    std::int64_t nComment;
};

struct CFamilyCase {
    std::vector<std::string> lines;  // written with a line feed after each
    CodeComment byMethod[3];
    std::vector<std::int64_t> suspiciousLines;
    FileKind kind = kKindCppSource;  // which knows raw strings
};

inline const CFamilyCase kCases[] = {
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

    // Java text blocks: code up to the closing """, with nothing inside them a comment or a
    // string; a line that ends inside one is not logged, even on a quote.
    {{R"(s = """a"""; // c)"}, {{1, 0}, {1, 1}, {0, 1}}, {}, 11},
    {{R"(s = """""" + x; /* c */)"}, {{1, 0}, {1, 1}, {0, 1}}, {}, 11},
    {{R"(String s = """)", R"(    a "quoted" word)", "    // not a comment", "    /* nor this",
      R"(    """;)", "x = 1; // c"},
     {{6, 0}, {6, 1}, {5, 1}},
     {},
     11},
    {{R"(s = """ // x /* y"""; z(); /* c */)"}, {{1, 0}, {1, 1}, {0, 1}}, {}, 11},
    // A backslash takes the character after it: \""" closes nothing, \\""" closes, and one at
    // the end of a line leaves the block open.
    {{R"(s = """)", R"(  a \""" b)", R"(  """;)", "// c"}, {{3, 1}, {3, 1}, {3, 1}}, {}, 11},
    {{R"(s = """a\\""" + 1; // c)"}, {{1, 0}, {1, 1}, {0, 1}}, {}, 11},
    {{R"(s = """)", R"(  a \)", R"(  b"""; // c)"}, {{3, 0}, {3, 1}, {2, 1}}, {}, 11},
    // One quote inside neither opens a string nor throws off the lines after the block.
    {{R"(s = """)", R"(  say "hi)", R"(  """;)", "t = 1; // c"}, {{4, 0}, {4, 1}, {3, 1}}, {}, 11},
    {{R"(s = """)", R"(  a")", R"(  """;)"}, {{3, 0}, {3, 0}, {3, 0}}, {}, 11},
    // Blank lines inside stay blank.
    {{R"(s = """)", "  a", "", " \t", "  b", R"(  """;)"}, {{4, 0}, {4, 0}, {4, 0}}, {}, 11},
    // After the block, a string that runs on past the line's end is logged as ever.
    {{R"(s = """a""" + "b)"}, {{1, 0}, {1, 0}, {1, 0}}, {1}, 11},
    // A block still open at the end of a file is dropped.
    {{R"(s = """)", "abc"}, {{2, 0}, {2, 0}, {2, 0}}, {}, 11},
    // Only Java has text blocks: in C and JSP """ is an empty string and an open one.
    {{R"(s = """)", "a // b"}, {{2, 0}, {2, 0}, {2, 0}}, {1, 2}, 10},
    {{R"(s = """)", "a // b"}, {{2, 0}, {2, 0}, {2, 0}}, {1, 2}, 14},
};

struct SqlCase {
    std::vector<std::string> lines;
    std::int64_t nComment;  // every script here has no blank line and no code
};

inline const SqlCase kSqlCases[] = {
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
