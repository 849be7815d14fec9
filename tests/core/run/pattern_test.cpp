#include "core/run/Pattern.h"
#include "core/run/PatternSet.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct MatchCase {
    const char* pattern;
    const char* path;
    bool matches;
};

class MatchWildcardTest : public testing::TestWithParam<MatchCase> {};

TEST_P(MatchWildcardTest, MatchesTheWholeFileName) {
    const MatchCase& c = GetParam();
    EXPECT_EQ(MatchWildcard(c.pattern, c.path), c.matches) << c.pattern << " vs " << c.path;
}

INSTANTIATE_TEST_SUITE_P(
    Rows, MatchWildcardTest,
    testing::Values(
        MatchCase{"*.c", "main.c", true}, MatchCase{"*.c", "MAIN.C", true},
        MatchCase{"*.C", "main.c", true}, MatchCase{"*.c", "main.cpp", false},
        MatchCase{"*.*", "a.b", true}, MatchCase{"*.*", "makefile", false},
        MatchCase{"*", "anything at all.x", true}, MatchCase{"?.c", "x.c", true},
        MatchCase{"?.c", "xy.c", false}, MatchCase{"a*b*c", "axbyc", true},
        MatchCase{"*?c", "c", false}, MatchCase{"*.c", ".c", true},
        // An asterisk may take any run, so a later occurrence of what follows it
        // must still be found.
        MatchCase{"*.c", "a.b.c", true}, MatchCase{"*.cpp", "foo.test.cpp", true},
        MatchCase{"*x", "xyx", true}, MatchCase{"a*c", "abcbc", true},
        MatchCase{"a*b*c", "abcabd", false},
        // A trailing asterisk matches nothing as well.
        MatchCase{"abc*", "abc", true}, MatchCase{"*.c*", "x.c", true}, MatchCase{"a**", "a", true},
        // Each question mark needs a character of its own.
        MatchCase{"*??", "a", false}, MatchCase{"*??", "ab", true}, MatchCase{"??", "abc", false},
        // The pattern must cover the whole name, not a prefix of it.
        MatchCase{"main", "main.c", false}, MatchCase{"*.h", "a.h.bak", false},
        // Only the file name counts, never the folders above it.
        MatchCase{"*.c", "/src/old.c/readme", false}, MatchCase{"src*", "/src/main.c", false},
        MatchCase{"m*", "/src/main.c", true},
        // An asterisk in the pattern is always a wildcard, and an empty pattern
        // matches no file name.
        MatchCase{"a*", "a*b", true}, MatchCase{"", "a", false}, MatchCase{"*", "/src/", true}));

TEST(MatchWildcardTest, StaysFastOnPatternsThatBacktrack) {
    // A naive recursive matcher takes exponential time here; a correct answer is all we check.
    const std::string name(2000, 'a');
    EXPECT_FALSE(MatchWildcard("*a*a*a*a*a*a*a*a*a*a*b", name));
    EXPECT_TRUE(MatchWildcard("*a*a*a*a*a*a*a*a*a*a*", name));
}

#ifdef _WIN32
TEST(MatchWildcardTest, BackslashSeparatesFoldersOnWindows) {
    EXPECT_TRUE(MatchWildcard("*.c", "C:\\Src\\Main.c"));
    EXPECT_FALSE(MatchWildcard("src*", "C:\\src\\main.c"));
}
#endif

std::vector<std::string> AllPatterns(std::string_view text) {
    std::vector<std::string> patterns;
    std::string_view pattern;
    while (NextPattern(text, pattern)) patterns.emplace_back(pattern);
    return patterns;
}

TEST(NextPatternTest, SplitsAtEachSeparatorAndTrimsEachPattern) {
    using V = std::vector<std::string>;
    EXPECT_EQ(AllPatterns("*.c;*.cpp;*.h"), (V{"*.c", "*.cpp", "*.h"}));
    EXPECT_EQ(AllPatterns("*.c:*.h,*.txt"), (V{"*.c", "*.h", "*.txt"}));
    EXPECT_EQ(AllPatterns("  *.C; \t*.H  "), (V{"*.C", "*.H"}));
    EXPECT_EQ(AllPatterns("my file.c ; x"), (V{"my file.c", "x"}));
    // An empty pattern between separators is produced; one after the last separator is not,
    // since only white space is left.
    EXPECT_EQ(AllPatterns("*.c;;*.h;"), (V{"*.c", "", "*.h"}));
    EXPECT_EQ(AllPatterns(";"), (V{""}));
    EXPECT_EQ(AllPatterns(" \t "), V{});
}

TEST(NextPatternTest, ShortensTheRestPastTheSeparator) {
    std::string_view rest = " a ; b";
    std::string_view pattern;
    ASSERT_TRUE(NextPattern(rest, pattern));
    EXPECT_EQ(pattern, "a");
    EXPECT_EQ(rest, " b");
}

TEST(MatchesAnyPatternTest, AcceptsWhenAnyPatternOfTheTextMatches) {
    EXPECT_TRUE(MatchesAnyPattern("*.C; *.H", "/Src/Main.c"));
    EXPECT_TRUE(MatchesAnyPattern("*.c;;*.h", "/src/x.h"));
    EXPECT_TRUE(MatchesAnyPattern("*.c:*.h,*.txt", "/src/notes.TXT"));
    EXPECT_FALSE(MatchesAnyPattern("*.c;;*.h", "/src/x.cpp"));
    EXPECT_FALSE(MatchesAnyPattern(";", "/src/x.c"));
    EXPECT_FALSE(MatchesAnyPattern(" , ; ", "/src/x.c"));
    EXPECT_FALSE(MatchesAnyPattern("", "/src/x.c"));
}

// The compiled set matches what the list matches, by lookups where the pattern allows them.
TEST(PatternSetTest, MatchesWhatTheListMatches) {
    struct Case {
        const char* patterns;
        const char* name;
        bool matches;
    };
    const Case cases[] = {
        {"*.c;*.h", "main.C", true},        {"*.c;*.h", "main.cpp", false},
        {"*.c", ".c", true},                {"*.c", "c", false},
        {"*.tar.gz;*.c", "a.tar.gz", true}, {"*.tar.gz", "a.gz", false},
        {"*.gz", "a.tar.gz", true},         {"*.", "name.", true},
        {"*.", "name", false},              {"Makefile;*.c", "makefile", true},
        {"Makefile", "Makefile.am", false}, {"*", "anything", true},
        {"*.c*", "a.cpp", true},            {"a?c;*.h", "abc", true},
        {"test_*.py", "test_x.py", true},   {"test_*.py", "x_test.py", false},
        {";;", "x", false},                 {"", "x", false},
        {"*.a.b;*.c", "x.b", false},        {"*.a.b;*.c", "y.a.b", true},
        {"*.ÄB", "x.äB", false},  // letters beyond ASCII keep their case
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CPatternSet(c.patterns).Matches(c.name), c.matches)
            << c.patterns << " / " << c.name;
        EXPECT_EQ(MatchesAnyPattern(c.patterns, c.name), c.matches) << c.patterns << " / " << c.name;
    }
}

}  // namespace
