/*
 * Each test writes a small folder tree to disk, lists it through the ignore rules and compares the
 * files left over, in order, with the expected ones. Rules come from .gitignore, .ignore,
 * info/exclude and a global file, so most tests set two or more of these against each other. The
 * fixture keeps the walked tree and the home folder apart, and the listing call also gathers the
 * problems met. Everything a listing depends on must be written before that call, and some tests
 * then change the tree and list it again.
 */
#include "core/ignore/IgnoreStack.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "IgnoreTrees.h"
#include "TempFolder.h"

#ifndef _WIN32
#include <unistd.h>
#endif

namespace {

using Files = std::vector<std::string>;

// A repository as git init leaves it, minus the hooks: enough for git and for the rules.
void MakeRepository(const CTempFolder& tree, const std::string& at = std::string()) {
    // An empty name has to give ".git/", since joining it with a slash would give "/.git/", a path
    // from the root of the disk.
    const std::string git = at.empty() ? ".git/" : at + "/.git/";
    tree.Write(git + "HEAD", "ref: refs/heads/main\n");
    tree.Folder(git + "objects");
    tree.Folder(git + "refs");
}

// Home is a temporary folder, so the git settings of whoever runs the tests cannot change a
// result. Being separate from m_tree, its files also stay out of the listings.
class IgnoreStackTest : public testing::Test {
protected:
    IgnoreStackTest() {
        m_env.home = m_home.PathOf("");
        m_env.xdgConfigHome = m_home.PathOf("xdg");
    }

    // Paths come back relative to the folder asked for: List("sub") gives "keep.o", not
    // "sub/keep.o". Clearing m_problems first means that the counts checked after a call belong to
    // that call alone.
    Files List(const std::string& relative = std::string()) {
        m_problems.clear();
        return ListWithIgnoreRules(m_tree.PathOf(relative), m_env, &m_problems);
    }

    CTempFolder m_tree;
    CTempFolder m_home;
    CIgnoreEnvironment m_env;
    std::vector<std::string> m_problems;
};

// In sub, "!*.log" takes a.log back from the top rule, and the later "b.log" in the same file
// drops b.log again. The .ignore beside it drops c.log although the .gitignore keeps it, until the
// .ignore in deeper brings it back there.
TEST_F(IgnoreStackTest, DeeperRulesAndDotIgnoreOverTheGitignoreOfTheirFolder) {
    MakeRepository(m_tree);
    m_tree.Write(".gitignore", "*.log\n");
    m_tree.Write("a.log");
    m_tree.Write("sub/.gitignore", "!*.log\nb.log\n");
    m_tree.Write("sub/.ignore", "c.log\n");
    m_tree.Write("sub/a.log");
    m_tree.Write("sub/b.log");
    m_tree.Write("sub/c.log");
    m_tree.Write("sub/deeper/.ignore", "!c.log\n");
    m_tree.Write("sub/deeper/c.log");
    EXPECT_EQ(List(), (Files{".gitignore", "sub/.gitignore", "sub/.ignore", "sub/a.log",
                             "sub/deeper/.ignore", "sub/deeper/c.log"}));
}

// Each negation undoes a rule one level weaker: .gitignore rescues x.tmp from info/exclude, and
// info/exclude rescues k.bak from the global file. The other three names have no such rescue and
// stay out.
TEST_F(IgnoreStackTest, InfoExcludeBelowTheGitignoresAndTheGlobalFileBelowIt) {
    MakeRepository(m_tree);
    m_tree.Write(".git/info/exclude", "*.tmp\n!k.bak\n");
    m_home.Write("xdg/git/ignore", "*.bak\n*.swp\n");
    m_tree.Write(".gitignore", "!x.tmp\n");
    for (const char* name : {"x.tmp", "y.tmp", "k.bak", "l.bak", "m.swp"}) m_tree.Write(name);
    EXPECT_EQ(List(), (Files{".gitignore", "k.bak", "x.tmp"}));
}

// The folder is dropped before anything in it is looked at, so neither "!build/keep.c" above it
// nor "!*" inside it can bring a file back.
TEST_F(IgnoreStackTest, AFileInAnIgnoredFolderStaysIgnored) {
    MakeRepository(m_tree);
    m_tree.Write(".gitignore", "build/\n!build/keep.c\n");
    m_tree.Write("build/.gitignore", "!*\n");
    m_tree.Write("build/keep.c");
    m_tree.Write("build/sub/x.c");
    m_tree.Write("src/build");  // a file: "build/" takes only folders
    EXPECT_EQ(List(), (Files{".gitignore", "src/build"}));
}

TEST_F(IgnoreStackTest, OutsideAWorkTreeOnlyDotIgnoreFilesCount) {
    m_tree.Write(".gitignore", "*.c\n");
    m_tree.Write(".ignore", "*.h\n");
    m_tree.Write("a.c");
    m_tree.Write("a.h");
    EXPECT_EQ(List(), (Files{".gitignore", ".ignore", "a.c"}));
    // An empty .git folder is no repository, and git goes on looking above it.
    m_tree.Folder(".git");
    EXPECT_EQ(List(), (Files{".gitignore", ".ignore", "a.c"}));
    // A repository below has its rules all the same, as in a folder of projects.
    MakeRepository(m_tree, "project");
    m_tree.Write("project/.gitignore", "*.o\n");
    m_tree.Write("project/a.o");
    // The .ignore above the repository still reaches into it and drops this file, while a.o falls
    // to the repository's own .gitignore.
    m_tree.Write("project/a.h");
    EXPECT_EQ(List(), (Files{".gitignore", ".ignore", "a.c", "project/.gitignore"}));
}

// The rules above sub must be read with their paths still counted from the top: "/sub/gen/" and
// "/sub/x.c" apply although the walk starts in sub. keep.o shows that the deeper file still wins
// over "*.o".
TEST_F(IgnoreStackTest, AWalkStartedBelowTheTopReadsTheRulesOnTheWayDown) {
    MakeRepository(m_tree);
    m_tree.Write(".gitignore", "/sub/gen/\n*.o\nsub/inner/\n");
    m_tree.Write(".git/info/exclude", "/sub/x.c\n");
    m_tree.Write("sub/.gitignore", "!keep.o\n");
    m_tree.Write("sub/gen/a.c");
    m_tree.Write("sub/a.o");
    m_tree.Write("sub/keep.o");
    m_tree.Write("sub/x.c");
    m_tree.Write("sub/y.c");
    m_tree.Write("sub/inner/z.c");
    EXPECT_EQ(List("sub"), (Files{".gitignore", "keep.o", "y.c"}));
    // A folder named to be walked is walked, though the rules above it pass it over.
    EXPECT_EQ(List("sub/inner"), (Files{"z.c"}));
}

// The outer "*.c" stops at the inner repository, so inner/a.c is listed. Whether a repository
// folder is entered at all is still up to the outer rules, which is why nothing of skipped
// appears.
TEST_F(IgnoreStackTest, ARepositoryInsideStartsAfreshWithItsOwnRules) {
    MakeRepository(m_tree);
    m_tree.Write(".gitignore", "*.c\nskipped/\n");
    MakeRepository(m_tree, "inner");
    m_tree.Write("inner/.gitignore", "*.h\n");
    m_tree.Write("inner/.git/info/exclude", "*.txt\n");
    m_tree.Write("inner/a.c");
    m_tree.Write("inner/a.h");
    m_tree.Write("inner/a.txt");
    MakeRepository(m_tree, "skipped");
    m_tree.Write("skipped/b.c");
    EXPECT_EQ(List(), (Files{".gitignore", "inner/.gitignore", "inner/a.c"}));
}

TEST_F(IgnoreStackTest, ALinkedWorktreeReadsTheExcludeFileOfItsMainRepository) {
    MakeRepository(m_tree, "main");
    m_tree.Write("main/.git/info/exclude", "*.tmp\n");
    m_tree.Write("main/.git/worktrees/wt/HEAD", "ref: refs/heads/side\n");
    // Counted from main/.git/worktrees/wt, "../.." is main/.git, and its info/exclude is what
    // drops a.tmp.
    m_tree.Write("main/.git/worktrees/wt/commondir", "../..\n");
    m_tree.Write("wt/.git", "gitdir: ../main/.git/worktrees/wt\n");
    m_tree.Write("wt/.gitignore", "*.o\n");
    m_tree.Write("wt/a.tmp");
    m_tree.Write("wt/a.o");
    m_tree.Write("wt/a.c");
    EXPECT_EQ(List("wt"), (Files{".gitignore", "a.c"}));
}

// Just one global file counts: "~/two" from .gitconfig replaces "~/one", and the default
// xdg/git/ignore is not read beside it. Hence x.a and x.b stay and only x.c goes.
TEST_F(IgnoreStackTest, TheGlobalFileNamedInTheConfigurationWins) {
    MakeRepository(m_tree);
    m_home.Write("xdg/git/ignore", "*.a\n");
    m_home.Write("xdg/git/config", "[core]\n\texcludesFile = ~/one\n");
    m_home.Write(".gitconfig", "[core]\n\texcludesFile = ~/two\n");
    m_home.Write("one", "*.b\n");
    m_home.Write("two", "*.c\n");
    for (const char* name : {"x.a", "x.b", "x.c"}) m_tree.Write(name);
    EXPECT_EQ(List(), (Files{"x.a", "x.b"}));
    // The repository's own configuration comes last, and an empty name means none at all.
    m_tree.Write(".git/config", "[core]\n\texcludesfile =\n");
    EXPECT_EQ(List(), (Files{"x.a", "x.b", "x.c"}));
}

TEST_F(IgnoreStackTest, TheRepositorysCaseSettingDecides) {
    MakeRepository(m_tree);
    m_tree.Write(".gitignore", "*.TXT\n");
    m_tree.Write("a.txt");
    m_tree.Write(".git/config", "[core]\n\tignoreCase = true\n");
    EXPECT_EQ(List(), (Files{".gitignore"}));
    // Only the configuration changes between the two calls, so a listing must not reuse settings
    // read by an earlier one.
    m_tree.Write(".git/config", "[core]\n\tignoreCase = false\n");
    EXPECT_EQ(List(), (Files{".gitignore", "a.txt"}));
}

TEST_F(IgnoreStackTest, AnUnreadableRuleFileIsToldAndPassedOver) {
    MakeRepository(m_tree);
    m_tree.Write(".gitignore", "*.o\n");
    m_tree.Write("a.o");
    // The section header is never closed, which makes the file invalid. The .gitignore must work
    // all the same, so both .o files are still dropped.
    m_home.Write(".gitconfig", "[core\n");
    m_tree.Folder("sub/.ignore");  // a folder of that name is no rule file, and no problem
    m_tree.Write("sub/b.o");
    EXPECT_EQ(List(), (Files{".gitignore"}));
    ASSERT_EQ(m_problems.size(), 1u);
    EXPECT_NE(m_problems[0].find(".gitconfig: not a valid git configuration file"),
              std::string::npos)
        << m_problems[0];
#ifndef _WIN32
    // git does not follow a .gitignore that is a link, and says so.
    std::filesystem::create_symlink(m_tree.PathOf("elsewhere"), m_tree.PathOf("sub/.gitignore"));
    m_tree.Write("elsewhere", "*.o\n");
    EXPECT_EQ(List(), (Files{".gitignore", "elsewhere", "sub/.gitignore"}));
    ASSERT_EQ(m_problems.size(), 2u);
    EXPECT_EQ(m_problems[1], "cannot read ignore file " + m_tree.PathOf("sub/.gitignore") +
                                 ": a symbolic link, which git does not follow");
    // Root can read a file whatever its permission bits say, so the refusal expected here would
    // not happen.
    if (geteuid() != 0) {
        std::filesystem::remove(m_tree.PathOf("sub/.gitignore"));
        m_tree.Write("sub/.gitignore", "*.o\n");
        std::filesystem::permissions(m_tree.PathOf("sub/.gitignore"), std::filesystem::perms::none);
        EXPECT_EQ(List(), (Files{".gitignore", "elsewhere", "sub/.gitignore"}));
        // The broken .gitconfig is still there and is told first, so the rule file is again the
        // second problem.
        ASSERT_EQ(m_problems.size(), 2u);
        EXPECT_NE(m_problems[1].find("sub/.gitignore: Permission denied"), std::string::npos)
            << m_problems[1];
    }
#endif
}

}  // namespace
