#include "core/ignore/IgnoreRules.h"

#include <gtest/gtest.h>

#include <string>

namespace {

constexpr IgnoreVerdict kNone = IgnoreVerdict::kNone;
constexpr IgnoreVerdict kIgnore = IgnoreVerdict::kIgnore;
constexpr IgnoreVerdict kKeep = IgnoreVerdict::kKeep;

struct RuleCase {
    const char* rules;
    const char* path;  // from the rules' folder; a trailing '/' marks a folder
    IgnoreVerdict verdict;
    bool ignoreCase = false;
};

std::ostream& operator<<(std::ostream& out, const RuleCase& c) {
    return out << "rules \"" << c.rules << "\" path \"" << c.path << "\""
               << (c.ignoreCase ? " ignoring case" : "");
}

class IgnoreRulesTest : public testing::TestWithParam<RuleCase> {};

TEST_P(IgnoreRulesTest, DecidesAsGit) {
    const RuleCase& c = GetParam();
    std::string path = c.path;
    const bool isFolder = !path.empty() && path.back() == '/';
    if (isFolder) path.pop_back();
    const std::size_t slash = path.rfind('/');
    const std::string dir = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
    const std::string name = path.substr(dir.size());
    const CIgnoreRules rules = CIgnoreRules::Parse(c.rules, c.ignoreCase);
    EXPECT_EQ(rules.Match(CIgnorePath{dir, name}, isFolder), c.verdict);
}

INSTANTIATE_TEST_SUITE_P(Negation, IgnoreRulesTest,
                         testing::Values(RuleCase{"*.o\n!keep.o", "keep.o", kKeep},
                                         RuleCase{"*.o\n!keep.o", "x.o", kIgnore},
                                         // The last rule that matches decides.
                                         RuleCase{"!keep.o\n*.o", "keep.o", kIgnore},
                                         RuleCase{"\\!keep.o", "!keep.o", kIgnore},
                                         RuleCase{"!", "!", kNone}, RuleCase{"a\nb", "c", kNone}));

INSTANTIATE_TEST_SUITE_P(
    Anchoring, IgnoreRulesTest,
    testing::Values(RuleCase{"/build", "build", kIgnore}, RuleCase{"/build", "src/build", kNone},
                    // Without a slash a pattern takes the name at any depth.
                    RuleCase{"build", "src/deep/build", kIgnore},
                    // A slash anywhere but at the end anchors it too.
                    RuleCase{"doc/frotz", "doc/frotz", kIgnore},
                    RuleCase{"doc/frotz", "a/doc/frotz", kNone},
                    RuleCase{"doc/frotz/", "doc/frotz/", kIgnore}, RuleCase{"*/x", "a/x", kIgnore},
                    RuleCase{"*/x", "a/b/x", kNone}, RuleCase{"a?b", "a/b", kNone},
                    RuleCase{"a[/]b", "a/b", kNone}, RuleCase{"//x", "x", kNone}));

INSTANTIATE_TEST_SUITE_P(FoldersOnly, IgnoreRulesTest,
                         testing::Values(RuleCase{"build/", "build", kNone},
                                         RuleCase{"build/", "build/", kIgnore},
                                         RuleCase{"build/", "a/b/build/", kIgnore},
                                         RuleCase{"!build/\nbuild", "build/", kIgnore},
                                         RuleCase{"build\n!build/", "build", kIgnore},
                                         RuleCase{"/", "x/", kNone}));

INSTANTIATE_TEST_SUITE_P(
    StarStar, IgnoreRulesTest,
    testing::Values(RuleCase{"**/foo", "foo", kIgnore}, RuleCase{"**/foo", "a/b/foo", kIgnore},
                    RuleCase{"**/foo/bar", "x/foo/bar", kIgnore},
                    RuleCase{"**/foo/bar", "foo/bar", kIgnore},
                    RuleCase{"abc/**", "abc/x/y", kIgnore}, RuleCase{"abc/**", "abc", kNone},
                    RuleCase{"a/**/b", "a/b", kIgnore}, RuleCase{"a/**/b", "a/x/y/b", kIgnore},
                    RuleCase{"a/**/b", "a/xb", kNone}, RuleCase{"a/**/**/b", "a/b", kIgnore},
                    RuleCase{"**", "any/thing", kIgnore}, RuleCase{"a**b", "axxb", kIgnore},
                    // Elsewhere "**" is a plain star, which stays within a name.
                    RuleCase{"a/x**/b", "a/xyz/b", kIgnore}, RuleCase{"a/x**/b", "a/x/y/b", kNone},
                    RuleCase{"a/**x/b", "a/p/x/b", kNone},
                    // As git does since 2.52: the literal start of the pattern does not make the
                    // "**" after it leading.
                    RuleCase{"foo**/bar", "foo/x/bar", kNone},
                    RuleCase{"foo**/bar", "foobar/bar", kIgnore}, RuleCase{"a**/**", "abc", kNone},
                    // An escaped slash after "**" is a slash that must be there.
                    RuleCase{"a/**\\/b", "a/x/b", kIgnore}, RuleCase{"a/**\\/b", "a/b", kNone}));

INSTANTIATE_TEST_SUITE_P(
    Escapes, IgnoreRulesTest,
    testing::Values(RuleCase{"\\#c", "#c", kIgnore}, RuleCase{"#c", "#c", kNone},
                    RuleCase{"\\*", "*", kIgnore}, RuleCase{"\\*", "a", kNone},
                    RuleCase{"\\[x]", "[x]", kIgnore}, RuleCase{"\\?", "a", kNone},
                    RuleCase{"t\\\\", "t\\", kIgnore},
                    // A lone backslash at the end escapes nothing and so matches nothing.
                    RuleCase{"foo\\", "foo", kNone}, RuleCase{"foo\\", "foo\\", kNone},
                    RuleCase{"a\\/b", "a/b", kIgnore}));

INSTANTIATE_TEST_SUITE_P(
    Spaces, IgnoreRulesTest,
    testing::Values(RuleCase{"foo  ", "foo", kIgnore}, RuleCase{"foo  ", "foo ", kNone},
                    RuleCase{"foo\\ ", "foo ", kIgnore}, RuleCase{"foo\\ ", "foo", kNone},
                    RuleCase{"foo\\  ", "foo ", kIgnore}, RuleCase{"a \\ b ", "a  b", kIgnore},
                    RuleCase{"foo \r\nbar", "foo", kIgnore},
                    // Leading spaces count, and a tab is no trailing space.
                    RuleCase{" foo", "foo", kNone}, RuleCase{" foo", " foo", kIgnore},
                    RuleCase{"foo\t", "foo", kNone}, RuleCase{"   ", " ", kNone}));

INSTANTIATE_TEST_SUITE_P(
    Classes, IgnoreRulesTest,
    testing::Values(RuleCase{"[ab]c", "ac", kIgnore}, RuleCase{"[ab]c", "cc", kNone},
                    RuleCase{"[!a]c", "bc", kIgnore}, RuleCase{"[!a]c", "ac", kNone},
                    RuleCase{"[^a]c", "ac", kNone}, RuleCase{"[a-c]x", "bx", kIgnore},
                    RuleCase{"[a-c]x", "dx", kNone}, RuleCase{"[]]", "]", kIgnore},
                    RuleCase{"[!]]", "a", kIgnore}, RuleCase{"[!]]", "]", kNone},
                    RuleCase{"[a-]", "-", kIgnore}, RuleCase{"[a-c-e]", "-", kIgnore},
                    RuleCase{"[a-c-e]", "d", kNone}, RuleCase{"[\\]]", "]", kIgnore},
                    RuleCase{"[[:digit:]]x", "5x", kIgnore}, RuleCase{"[[:digit:]]x", "ax", kNone},
                    RuleCase{"[[:space:][:punct:]]", "!", kIgnore},
                    RuleCase{"[[:alpha:]]", "\xC3", kNone},
                    // A class git does not know, or one left open, makes the pattern match
                    // nothing.
                    RuleCase{"[[:bogus:]]", "b", kNone}, RuleCase{"[ab", "[ab", kNone},
                    RuleCase{"[[:]", ":", kIgnore}));

INSTANTIATE_TEST_SUITE_P(
    Case, IgnoreRulesTest,
    testing::Values(RuleCase{"*.C", "x.c", kNone}, RuleCase{"*.C", "x.c", kIgnore, true},
                    RuleCase{"Build/", "BUILD/", kIgnore, true},
                    RuleCase{"doc/A*", "DOC/abc", kIgnore, true},
                    RuleCase{"[A-Z]x", "ax", kIgnore, true},
                    RuleCase{"[[:upper:]]x", "ax", kIgnore, true},
                    // git compares class members and escaped letters as written against the text
                    // folded to lower case: a capital one takes no letter at all.
                    RuleCase{"[A]x", "Ax", kNone, true}, RuleCase{"\\A", "a", kNone, true},
                    RuleCase{"\\a", "A", kIgnore, true},
                    // Only ASCII letters have a case.
                    RuleCase{"\xC3\x89", "\xC3\xA9", kNone, true}));

// Names, endings, paths and wildcards are each looked up their own way: whichever kind the last
// matching rule is, it decides over every earlier rule of any kind.
INSTANTIATE_TEST_SUITE_P(
    LastOfEveryKind, IgnoreRulesTest,
    testing::Values(
        RuleCase{"*.c\n!foo.c", "foo.c", kKeep}, RuleCase{"!foo.c\n*.c", "foo.c", kIgnore},
        RuleCase{"*.c\n!f*.c", "foo.c", kKeep}, RuleCase{"!f*.c\n*.c", "foo.c", kIgnore},
        RuleCase{"f*.c\n!foo.c", "foo.c", kKeep}, RuleCase{"x.c\n!x.c\nx.c", "x.c", kIgnore},
        RuleCase{"x.c\n!x.c", "x.c", kKeep}, RuleCase{"!*.c\n*.mod.c", "a.mod.c", kIgnore},
        RuleCase{"*.mod.c\n!*.c", "a.mod.c", kKeep}, RuleCase{"*.mod.c", "a.c", kNone},
        RuleCase{"*\n!*.c", "a.c", kKeep}, RuleCase{"!*.c\n*", "a.c", kIgnore},
        RuleCase{"a/b.c\n!b.c", "a/b.c", kKeep}, RuleCase{"!b.c\na/b.c", "a/b.c", kIgnore},
        // The same text as a folder-only rule counts for folders alone.
        RuleCase{"!build\nbuild/", "build/", kIgnore}, RuleCase{"!build\nbuild/", "build", kKeep},
        RuleCase{"!*.d\n*.d/", "x.d", kKeep},
        // Texts that differ only in case are one text where case is ignored.
        RuleCase{"Foo\n!foo", "FOO", kKeep, true}, RuleCase{"Foo\n!foo", "Foo", kIgnore},
        RuleCase{"Foo\n!foo", "foo", kKeep}, RuleCase{"*.O\n!*.o", "x.O", kIgnore},
        RuleCase{"*.O\n!*.o", "x.O", kKeep, true}));

INSTANTIATE_TEST_SUITE_P(
    EndingsAndPaths, IgnoreRulesTest,
    testing::Values(
        RuleCase{"*~", "a.c~", kIgnore}, RuleCase{"*_defconfig", "x86_defconfig", kIgnore},
        RuleCase{"*_defconfig", "defconfig", kNone}, RuleCase{"*_defconfig", "_defconfig", kIgnore},
        RuleCase{"*.tar.gz", "a.b.tar.gz", kIgnore}, RuleCase{"*.tar.gz", "a.gz", kNone},
        RuleCase{"a/b.c", "b.c", kNone}, RuleCase{"a/b.c", "x/a/b.c", kNone},
        RuleCase{"/b.c", "a/b.c", kNone}, RuleCase{"/b.c", "b.c", kIgnore},
        // A path longer than the hashes kept of it.
        RuleCase{"/some/rather/deep/folder/down/in/a/tree/of/sources/and/headers.h",
                 "some/rather/deep/folder/down/in/a/tree/of/sources/and/headers.h", kIgnore},
        RuleCase{"/some/rather/deep/folder/down/in/a/tree/of/sources/and/headers.h",
                 "some/rather/deep/folder/down/in/a/tree/of/sources/and/header.h", kNone}));

// What rules a name out before the wildcard steps are run: the steps after the last star, the
// bytes it must hold, its length, its slashes.
INSTANTIATE_TEST_SUITE_P(
    WildcardsRuledOutEarly, IgnoreRulesTest,
    testing::Values(
        RuleCase{"*.tab.[ch]", "x.tab.c", kIgnore}, RuleCase{"*.tab.[ch]", "x.tab.o", kNone},
        RuleCase{"*.tab.[ch]", "tab.c", kNone}, RuleCase{"*.tab.[ch]", ".tab.h", kIgnore},
        RuleCase{"*.o.*", "a.o.cmd", kIgnore}, RuleCase{"*.o.*", "a.c.cmd", kNone},
        RuleCase{"*.O.*", "A.o.X", kIgnore, true}, RuleCase{"**/b", "b", kIgnore},
        RuleCase{"a/**/b?", "a/bc", kIgnore}, RuleCase{"a/**/[b]", "a/b", kIgnore},
        RuleCase{"/arch/*/include/generated/", "arch/x86/include/generated/", kIgnore},
        RuleCase{"/arch/*/include/generated/", "arch/x86/um/include/generated/", kNone},
        RuleCase{"/*.tar", "kernel.tar", kIgnore},
        RuleCase{"**/generated/**", "a/generated/b/c", kIgnore},
        RuleCase{"**/generated/**", "a/generate/b", kNone},
        RuleCase{"**/gen/xy*", "a/gen/xyz", kIgnore}, RuleCase{"**/gen/xy*", "a/gen/xz", kNone},
        RuleCase{"**/ab/c*", "ab/cd", kIgnore}, RuleCase{"/*.tar", "pkg/kernel.tar", kNone}));

INSTANTIATE_TEST_SUITE_P(FileText, IgnoreRulesTest,
                         testing::Values(RuleCase{"\xEF\xBB\xBF#x\nfoo", "#x", kNone},
                                         RuleCase{"\xEF\xBB\xBF#x\nfoo", "foo", kIgnore},
                                         RuleCase{"\xEF\xBB\xBF"
                                                  "foo",
                                                  "foo", kIgnore},
                                         RuleCase{"a\n\n\nb\n", "b", kIgnore},
                                         RuleCase{"a\r\n", "a", kIgnore},
                                         RuleCase{"*.txt", ".txt", kIgnore},
                                         RuleCase{"*.txt", "a.txt.x", kNone}));

TEST(IgnoreRulesTest, ANulByteEndsItsLine) {
    const CIgnoreRules rules = CIgnoreRules::Parse(std::string("foo\0bar\nx", 9), false);
    EXPECT_EQ(rules.Match("foo", false), kIgnore);
    EXPECT_EQ(rules.Match("x", false), kIgnore);
    EXPECT_EQ(rules.Match(std::string("foo\0bar", 7), false), kNone);
}

TEST(IgnoreRulesTest, LongPatternsMatchInTimeAndRoom) {
    // More steps than fit the matcher's room on the stack, and stars that a backtracking matcher
    // would try in exponentially many ways.
    std::string many;
    for (int i = 0; i < 200; ++i) many += "*a";
    const std::string name(300, 'a');
    EXPECT_EQ(CIgnoreRules::Parse(many, false).Match(name, false), kIgnore);
    EXPECT_EQ(CIgnoreRules::Parse(many + "b", false).Match(name, false), kNone);
    EXPECT_EQ(
        CIgnoreRules::Parse("*a*a*a*a*a*a*a*a*a*a*b", false).Match(std::string(5000, 'a'), false),
        kNone);
    EXPECT_EQ(CIgnoreRules::Parse("**/a/**/a/**/a/**/b", false)
                  .Match(CIgnorePath{"a/a/a/a/a/a/a/a/a/a/a/a/a/a/a/a/a/a/", "b"}, false),
              kIgnore);
}

}  // namespace
