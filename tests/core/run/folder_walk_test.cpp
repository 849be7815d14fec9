#include "core/run/FolderWalk.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "DeepTree.h"
#include "Portable.h"
#include "RecordingRun.h"
#include "TempFolder.h"
#include "core/run/RunRequest.h"

#ifndef _WIN32
#include <sys/stat.h>
#include <unistd.h>

#include "SpecialEntries.h"
#endif

namespace {

namespace fs = std::filesystem;

std::vector<std::string> Walk(CRecordingRun& host) {
    std::vector<std::string> files;
    WalkMatchingFiles(host.m_request, host.m_stop, host.m_problems,
                      [&](const std::string& path, const auto&) { files.push_back(path); });
    return files;
}

// The order the stack of pending folders gives, stated recursively: a folder's files in listing
// order, then each subfolder, the last-listed first.
void StackOrder(const std::string& folder, std::vector<std::string>& out) {
    std::vector<std::string> folders;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
        (entry.is_directory() ? folders : out).push_back(Utf8FromPath(entry.path()));
    }
    for (auto it = folders.rbegin(); it != folders.rend(); ++it) StackOrder(*it, out);
}

TEST(FolderWalkTest, VisitsFilesBeforeSubfoldersAndTheLastListedSubfolderFirst) {
    CTempFolder tree;
    // No two names differ only in letter case, which a Windows folder cannot hold.
    for (const char* file :
         {"r1", "A/a1", "A/A2/a21", "r2", "B/b1", "B/B2/B3/deep", "C/c1", "C/c2", "r3"}) {
        tree.Write(file);
    }
    tree.Folder("Empty");
    CRecordingRun host(tree.Path().string());
    const std::vector<std::string> files = Walk(host);

    std::vector<std::string> expected;
    StackOrder(tree.Path().string(), expected);
    EXPECT_EQ(files, expected);
    ASSERT_EQ(files.size(), 9u);
    // Whatever the listing order, the start folder's own files come first and a folder's files
    // come before those of its subfolders.
    std::vector<std::string> firstThree(files.begin(), files.begin() + 3);
    std::sort(firstThree.begin(), firstThree.end());
    EXPECT_EQ(firstThree,
              (std::vector<std::string>{tree.PathOf("r1"), tree.PathOf("r2"), tree.PathOf("r3")}));
    const auto at = [&](const char* f) {
        return std::find(files.begin(), files.end(), tree.PathOf(f)) - files.begin();
    };
    EXPECT_EQ(at("A/A2/a21"), at("A/a1") + 1);
}

TEST(FolderWalkTest, WithoutSubfoldersOnlyTheStartFolderIsListed) {
    CTempFolder tree;
    tree.Write("top.c");
    tree.Write("sub/inner.c");
    CRecordingRun host(tree.Path().string(), "*", false);
    EXPECT_EQ(Walk(host), std::vector<std::string>{tree.PathOf("top.c")});
}

TEST(FolderWalkTest, MatchesFilesOnlyNeverFolders) {
    CTempFolder tree;
    tree.Write("old.c/inside.c");
    tree.Write("old.c/notes.txt");
    tree.Write("main.C");
    CRecordingRun host(tree.Path().string(), "*.c");
    std::vector<std::string> files = Walk(host);
    std::sort(files.begin(), files.end());
    EXPECT_EQ(files,
              (std::vector<std::string>{tree.PathOf("main.C"), tree.PathOf("old.c/inside.c")}));
}

TEST(FolderWalkTest, DoesNotEnterFoldersWhoseNamesMatchTheSkipList) {
    CTempFolder tree;
    for (const char* file :
         {"main.c", ".git/objects/pack.c", "src/.GIT/hook.c", "node_modules/x/index.c",
          "build-release/gen.c", "build/gen.c", "src/keep.c", "src/build.c", "builder/keep.c",
          "Build-Debug/cmake/gen.c"}) {
        tree.Write(file);
    }
    const auto walked = [&](const char* skip) {
        CRecordingRun host(tree.Path().string(), "*.c");
        host.m_request.skipFolders = skip;
        host.m_request.useIgnoreFiles = false;  // which pass over .git whatever the list says
        std::vector<std::string> files = Walk(host);
        for (std::string& file : files) file = file.substr(tree.Path().string().size() + 1);
        std::sort(files.begin(), files.end());
        return files;
    };
    using Files = std::vector<std::string>;
    // Names are patterns, case aside, and a file named like a skipped folder is still counted.
    EXPECT_EQ(
        walked(".git; node_modules;build;build-*"),
        (Files{Native("builder/keep.c"), "main.c", Native("src/build.c"), Native("src/keep.c")}));
    EXPECT_EQ(walked(kDefaultSkipFolders).size(), 7u);
    EXPECT_EQ(walked("").size(), 10u);
    // The start folder is walked whatever its name.
    CRecordingRun host(tree.PathOf(".git"), "*.c");
    host.m_request.skipFolders = ".git";
    host.m_request.useIgnoreFiles = false;
    EXPECT_EQ(Walk(host), Files{tree.PathOf(".git/objects/pack.c")});
}

// Files to leave out are matched as the pattern is, by name, and only files: a folder of such
// a name is entered.
TEST(FolderWalkTest, PassesOverFilesToLeaveOut) {
    CTempFolder tree;
    for (const char* file : {"app.js", "app.min.js", "x_test.go", "x.go", "lib.MIN.JS/inner.js"})
        tree.Write(file);
    CRecordingRun host(tree.Path().string(), "*.js;*.go");
    host.m_request.excludeFiles = "*.min.js; *_test.go";
    std::vector<std::string> files = Walk(host);
    for (std::string& file : files) file = file.substr(tree.Path().string().size() + 1);
    std::sort(files.begin(), files.end());
    EXPECT_EQ(files, (std::vector<std::string>{"app.js", Native("lib.MIN.JS/inner.js"), "x.go"}));
}

// Several folders are walked one after the other, in the order given; a folder met again, given
// twice or inside another one given, is walked once.
// The rules of each folder the walk enters come from the rule files its listing holds: a
// .gitignore inside a work tree, an .ignore anywhere, and a .git that starts a repository of its
// own, which the rules of the work tree around it do not reach into.
TEST(FolderWalkTest, ReadsTheRuleFilesEachFolderHolds) {
    CTempFolder tree;
    for (const char* repo : {".git", "nested/.git"}) {  // what git takes for a repository
        tree.Write(std::string(repo) + "/HEAD", "ref: refs/heads/main\n");
        fs::create_directories(tree.Path() / PathFromUtf8(repo) / "objects");
        fs::create_directories(tree.Path() / PathFromUtf8(repo) / "refs");
    }
    for (const char* file : {"a.c", "a.o", "sub/keep.c", "sub/gen.c", "sub/x.o", "sub/deeper/ok.c",
                             "sub/deeper/gen.c", "sub/deeper/secret.c", "nested/a.o", "nested/n.c"})
        tree.Write(file);
    tree.Write(".gitignore", "*.o\n");
    tree.Write("sub/.gitignore", "gen.c\n");
    tree.Write("sub/deeper/.ignore", "secret.c\n");
    tree.Write("nested/.gitignore", "n.c\n");
    CRecordingRun host(tree.Path().string(), "*.c;*.o");
    std::vector<std::string> files = Walk(host);
    std::sort(files.begin(), files.end());
    std::vector<std::string> expected;
    for (const char* file : {"a.c", "nested/a.o", "sub/deeper/ok.c", "sub/keep.c"})
        expected.push_back(tree.PathOf(Native(file)));
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(files, expected);
}

TEST(FolderWalkTest, WalksSeveralFoldersInTurnEachOnce) {
    CTempFolder tree;
    tree.Write("b/one.c");
    tree.Write("a/two.c");
    tree.Write("a/sub/three.c");
    CRecordingRun host(tree.PathOf("b"), "*.c");
    host.m_request.folders = {tree.PathOf("b"), tree.PathOf("a"), tree.PathOf("b"),
                              tree.PathOf("a/sub")};
    EXPECT_EQ(Walk(host), (std::vector<std::string>{tree.PathOf("b/one.c"), tree.PathOf("a/two.c"),
                                                    tree.PathOf("a/sub/three.c")}));
}

TEST(FolderWalkTest, JoinsWithOneSeparator) {
    EXPECT_EQ(JoinPath(Native("/"), "a.c"), Native("/a.c"));
    EXPECT_EQ(JoinPath(Native("/src"), "a.c"), Native("/src/a.c"));
    EXPECT_EQ(JoinPath(Native("/src/"), "a.c"), Native("/src/a.c"));
#ifdef _WIN32
    // Either separator ends a folder on Windows; the one the user gave stays.
    EXPECT_EQ(JoinPath("C:/src/", "a.c"), "C:/src/a.c");
#endif

    CTempFolder tree;
    tree.Write("sub/a.c");
    CRecordingRun host(tree.Path().string() + Native("/"));
    EXPECT_EQ(Walk(host), std::vector<std::string>{tree.PathOf("sub/a.c")});
}

TEST(FolderWalkTest, AStartFolderThatCannotBeListedGivesAnEmptyWalk) {
    CTempFolder tree;
    const std::string file = tree.Write("plain.c");
    for (const std::string& folder : {tree.PathOf("missing"), file, std::string()}) {
        CRecordingRun host(folder);
        EXPECT_TRUE(Walk(host).empty()) << folder;
    }
}

TEST(FolderWalkTest, StopsBeforeTheNextEntryOnceAStopIsAsked) {
    CTempFolder tree;
    for (int i = 0; i < 5; ++i) tree.Write(Numbered("f", i));
    tree.Write("sub/g");
    CRecordingRun host(tree.Path().string());
    std::vector<std::string> files;
    WalkMatchingFiles(host.m_request, host.m_stop, host.m_problems,
                      [&](const std::string& path, const auto&) {
                          files.push_back(path);
                          if (files.size() == 2) host.m_stop.RequestStop();
                      });
    EXPECT_EQ(files.size(), 2u);

    host.m_stop.RequestStop();
    EXPECT_TRUE(Walk(host).empty());
}

// A link to a folder is not entered, wherever it leads; links to files are counted.
TEST(FolderWalkTest, PassesOverLinksToFoldersUnlessAskedToFollowThem) {
    CTempFolder outside;
    outside.Write("lib/z.c");
    CTempFolder tree;
    tree.Write("a/x.c");
    if (!MakeSymbolicLink(outside.PathOf("lib"), tree.PathOf("lib")) ||
        !MakeSymbolicLink("/", tree.PathOf("a/root")) ||
        !MakeSymbolicLink("..", tree.PathOf("a/up")) ||
        !MakeSymbolicLink("a/x.c", tree.PathOf("to-x.c")))
        GTEST_SKIP() << kNoSymbolicLinks;
    CRecordingRun host(tree.Path().string());
    std::vector<std::string> files = Walk(host);
    std::sort(files.begin(), files.end());
    EXPECT_EQ(files, (std::vector<std::string>{tree.PathOf("a/x.c"), tree.PathOf("to-x.c")}));

    ASSERT_TRUE(fs::remove(PathFromUtf8(tree.PathOf("a/root"))));
    host.m_request.followLinks = true;
    files = Walk(host);
    std::sort(files.begin(), files.end());
    EXPECT_EQ(files, (std::vector<std::string>{tree.PathOf("a/x.c"), tree.PathOf("lib/z.c"),
                                               tree.PathOf("to-x.c")}));
}

// Followed, links that lead back into the tree still let each folder be walked once.
TEST(FolderWalkTest, FollowingLinksWalksEachFolderOnce) {
    CTempFolder tree;
    tree.Write("a/x.c");
    tree.Write("b/y.c");
    if (!MakeSymbolicLink(tree.PathOf(""), tree.PathOf("a/up")) ||
        !MakeSymbolicLink("../b", tree.PathOf("a/tob")) ||
        !MakeSymbolicLink(".", tree.PathOf("b/self")) ||
        !MakeSymbolicLink("nowhere", tree.PathOf("dangling.c")))
        GTEST_SKIP() << kNoSymbolicLinks;
    CRecordingRun host(tree.Path().string());
    host.m_request.followLinks = true;
    std::vector<std::string> files = Walk(host);
    // Every real file once, under whichever path reached its folder first, and the dangling link
    // as a file of its own (it counts as one that cannot be opened).
    ASSERT_EQ(files.size(), 3u);
    std::vector<std::string> names;
    for (const std::string& f : files) names.push_back(Utf8FromPath(PathFromUtf8(f).filename()));
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"dangling.c", "x.c", "y.c"}));
}

// Whatever their names, a pipe, a device and a socket are no files to count, nor links to them.
TEST(FolderWalkTest, OffersRegularFilesAndLinksToThemAndSkipsFoldersThatCannotBeListed) {
#ifdef _WIN32
    GTEST_SKIP() << "Windows folders hold no pipes, devices or sockets, and a mode of 000 does "
                    "not lock a folder there";
#else
    CTempFolder tree;
    tree.Write("a.c");
    ASSERT_EQ(symlink("a.c", tree.PathOf("to-a.c").c_str()), 0);
    ASSERT_EQ(symlink("nowhere", tree.PathOf("dangling.c").c_str()), 0);
    bool made = false;
    MakeSpecialEntries(tree.Path(), made);
    ASSERT_TRUE(made);
    const std::string locked = tree.Folder("locked");
    tree.Write("locked/hidden.c");
    tree.Write("open/b.c");
    ASSERT_EQ(chmod(locked.c_str(), 0), 0);
    CRecordingRun host(tree.Path().string());
    std::vector<std::string> files = Walk(host);
    chmod(locked.c_str(), 0700);
    std::sort(files.begin(), files.end());
    std::vector<std::string> expected{tree.PathOf("a.c"), tree.PathOf("dangling.c"),
                                      tree.PathOf("open/b.c"), tree.PathOf("to-a.c")};
    if (geteuid() == 0) expected.insert(expected.begin() + 2, tree.PathOf("locked/hidden.c"));
    EXPECT_EQ(files, expected);
#endif
}

// However deep a file lies it is found: folders are opened one within the other, never by a full
// path, which here grows far beyond PATH_MAX. Half of the levels leave a side folder waiting on
// the way down, more than the walk keeps open, so those are opened again on the way up.
TEST(FolderWalkTest, FindsEveryFileOfATreeDeeperThanAPathCanBeLong) {
    CTempFolder tree;
    std::vector<std::string> expected = MakeDeepTree(tree.Path().string(), kDeepTreeLevels);
    ASSERT_EQ(expected.size(), 2u * kDeepTreeLevels);
    ASSERT_GT(expected.back().size(), 40u * kDeepTreeLevels);
    CRecordingRun host(tree.Path().string());
    std::vector<std::string> files = Walk(host);
    RemoveTreeUnder(tree.Path().string());
    std::sort(files.begin(), files.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_TRUE(files == expected) << files.size() << " files found";
}

}  // namespace
