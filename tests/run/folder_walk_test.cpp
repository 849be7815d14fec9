/*
 * Builds small folder trees on disk and checks which paths WalkMatchingFiles hands to its
 * callback, and in what order. The recording host carries the start folder, the pattern, the
 * subfolder switch and m_bIdle, the flag that ends a walk; Walk collects the paths. Folders are
 * listed in whatever order the file system gives, so a test either fixes its expectation from a
 * fresh listing, sorts the result, or expects at most one path or just a count. The cases with
 * links, pipes and permissions need POSIX calls and are left out on Windows.
 */
#include "run/FolderWalk.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "RecordingHost.h"
#include "TempTree.h"

#ifndef _WIN32
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

namespace fs = std::filesystem;

std::vector<std::string> Walk(CRecordingHost& host) {
    std::vector<std::string> files;
    WalkMatchingFiles(host, [&](const std::string& path) { files.push_back(path); });
    return files;
}

// The order the stack of pending folders gives, stated recursively: a folder's files in listing
// order, then each subfolder, the last-listed first.
void StackOrder(const std::string& folder, std::vector<std::string>& out) {
    std::vector<std::string> folders;
    // is_directory follows links and nothing here remembers the folders already entered, so use
    // this only on trees without links leading back into them.
    for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
        (entry.is_directory() ? folders : out).push_back(entry.path().string());
    }
    // A subfolder is finished with its whole subtree before the next one starts: listed as A, B,
    // C, they come out as all of C, all of B, then all of A.
    for (auto it = folders.rbegin(); it != folders.rend(); ++it) StackOrder(*it, out);
}

TEST(FolderWalkTest, VisitsFilesBeforeSubfoldersAndTheLastListedSubfolderFirst) {
    CTempTree tree;
    for (const char* file :
         {"r1", "A/a1", "A/A1/a11", "r2", "B/b1", "B/B1/B2/deep", "C/c1", "C/c2", "r3"}) {
        tree.File(file);
    }
    // An empty folder is entered but adds no path, so the count below stays at the nine files made
    // above.
    tree.Folder("Empty");
    CRecordingHost host(tree.Root());
    const std::vector<std::string> files = Walk(host);

    std::vector<std::string> expected;
    StackOrder(tree.Root(), expected);
    EXPECT_EQ(files, expected);
    // This must be an ASSERT, because taking the first three elements below needs at least that
    // many.
    ASSERT_EQ(files.size(), 9u);
    // Whatever the listing order, the start folder's own files come first and a folder's files
    // come before those of its subfolders.
    std::vector<std::string> firstThree(files.begin(), files.begin() + 3);
    std::sort(firstThree.begin(), firstThree.end());
    EXPECT_EQ(firstThree,
              (std::vector<std::string>{tree.Path("r1"), tree.Path("r2"), tree.Path("r3")}));
    const auto at = [&](const char* f) {
        return std::find(files.begin(), files.end(), tree.Path(f)) - files.begin();
    };
    // A holds one file and one subfolder, so A1 is on top of the stack once a1 is reported, and
    // a11 follows directly whatever the listing order.
    EXPECT_EQ(at("A/A1/a11"), at("A/a1") + 1);
}

TEST(FolderWalkTest, WithoutSubfoldersOnlyTheStartFolderIsListed) {
    CTempTree tree;
    tree.File("top.c");
    tree.File("sub/inner.c");
    // The pattern would match inner.c too, so only the subfolder switch can keep it out.
    CRecordingHost host(tree.Root(), "*", false);
    EXPECT_EQ(Walk(host), std::vector<std::string>{tree.Path("top.c")});
}

TEST(FolderWalkTest, MatchesFilesOnlyNeverFolders) {
    CTempTree tree;
    tree.File("old.c/inside.c");
    tree.File("old.c/notes.txt");
    tree.File("main.C");
    // The folder old.c fits the pattern but is not reported, yet it is still entered, which is how
    // inside.c is found. main.C shows that case is ignored in matching.
    CRecordingHost host(tree.Root(), "*.c");
    std::vector<std::string> files = Walk(host);
    std::sort(files.begin(), files.end());
    EXPECT_EQ(files, (std::vector<std::string>{tree.Path("main.C"), tree.Path("old.c/inside.c")}));
}

TEST(FolderWalkTest, JoinsWithOneSeparator) {
    EXPECT_EQ(JoinPath("/", "a.c"), "/a.c");
    EXPECT_EQ(JoinPath("/src", "a.c"), "/src/a.c");
    EXPECT_EQ(JoinPath("/src/", "a.c"), "/src/a.c");

    CTempTree tree;
    tree.File("sub/a.c");
    // The start folder already ends in a separator here, and the reported path must not double it.
    CRecordingHost host(tree.Root() + "/");
    EXPECT_EQ(Walk(host), std::vector<std::string>{tree.Path("sub/a.c")});
}

TEST(FolderWalkTest, AStartFolderThatCannotBeListedGivesAnEmptyWalk) {
    CTempTree tree;
    const std::string file = tree.File("plain.c");
    // A start path that names a file is not reported as a match of its own, even though the file
    // exists.
    for (const std::string& folder : {tree.Path("missing"), file, std::string()}) {
        CRecordingHost host(folder);
        EXPECT_TRUE(Walk(host).empty()) << folder;
    }
}

TEST(FolderWalkTest, StopsBeforeTheNextEntryOnceTheIdleFlagIsSet) {
    CTempTree tree;
    for (int i = 0; i < 5; ++i) tree.File(Numbered("f", i));
    tree.File("sub/g");
    CRecordingHost host(tree.Root());
    std::vector<std::string> files;
    WalkMatchingFiles(host, [&](const std::string& path) {
        files.push_back(path);
        // Set from inside the callback for the second file, with three more files and a subfolder
        // still to come; none of them may be reported.
        if (files.size() == 2) host.m_bIdle = 1;
    });
    EXPECT_EQ(files.size(), 2u);

    // A flag raised before the walk starts counts as well: a walk that cleared it on entry would
    // return files here.
    host.m_bIdle = 1;
    EXPECT_TRUE(Walk(host).empty());
}

#ifndef _WIN32
TEST(FolderWalkTest, WalksEachFolderOnceWhenLinksLeadBackIntoTheTree) {
    CTempTree tree;
    tree.File("a/x.c");
    tree.File("b/y.c");
    ASSERT_EQ(symlink(tree.Root().c_str(), tree.Path("a/up").c_str()), 0);
    // Relative targets resolve from the folder holding the link, so this one reaches b from inside
    // a, and the next makes b contain itself.
    ASSERT_EQ(symlink("../b", tree.Path("a/tob").c_str()), 0);
    ASSERT_EQ(symlink(".", tree.Path("b/self").c_str()), 0);
    ASSERT_EQ(symlink("nowhere", tree.Path("dangling.c").c_str()), 0);
    CRecordingHost host(tree.Root());
    std::vector<std::string> files = Walk(host);
    // Every real file once, under whichever path reached its folder first, and the dangling link
    // as a file of its own (it counts as one that cannot be opened).
    ASSERT_EQ(files.size(), 3u);
    std::vector<std::string> names;
    // Only file names are compared, since y.c may arrive as b/y.c or as a/tob/y.c.
    for (const std::string& f : files) names.push_back(fs::path(f).filename().string());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"dangling.c", "x.c", "y.c"}));
}

TEST(FolderWalkTest, EntersALinkedFolderOutsideTheTree) {
    CTempTree outside;
    outside.File("lib/z.c");
    CTempTree tree;
    ASSERT_EQ(symlink(outside.Path("lib").c_str(), tree.Path("lib").c_str()), 0);
    CRecordingHost host(tree.Root());
    // The path runs through the link, not through the folder it points to.
    EXPECT_EQ(Walk(host), std::vector<std::string>{tree.Path("lib/z.c")});
}

TEST(FolderWalkTest, TakesPipesAsFilesAndSkipsFoldersThatCannotBeListed) {
    CTempTree tree;
    tree.File("a.c");
    // Opening a pipe for reading waits for a writer, and there is none here, so a walk that opened
    // its files would hang.
    ASSERT_EQ(mkfifo(tree.Path("pipe.c").c_str(), 0600), 0);
    const std::string locked = tree.Folder("locked");
    tree.File("locked/hidden.c");
    tree.File("open/b.c");
    ASSERT_EQ(chmod(locked.c_str(), 0), 0);
    CRecordingHost host(tree.Root());
    std::vector<std::string> files = Walk(host);
    // Access is given back before the checks, so that the folder can be emptied again when the
    // tree is removed.
    chmod(locked.c_str(), 0700);
    std::sort(files.begin(), files.end());
    std::vector<std::string> expected{tree.Path("a.c"), tree.Path("open/b.c"), tree.Path("pipe.c")};
    // Root can list a folder whatever its mode, so hidden.c is found then. Inserting it second
    // keeps the expected list sorted, between a.c and open/b.c.
    if (geteuid() == 0) expected.insert(expected.begin() + 1, tree.Path("locked/hidden.c"));
    EXPECT_EQ(files, expected);
}
#endif

}  // namespace
