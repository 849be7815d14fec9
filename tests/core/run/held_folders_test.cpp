#include "core/fs/HeldFolders.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "DeepTree.h"
#include "Portable.h"
#include "TempFolder.h"

#ifndef _WIN32
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>

namespace {

// The chain of folders a walk would have listed from start down through names, each with the
// identity it has now, found one name at a time as the walk finds them.
std::shared_ptr<const CWalkedFolder> ListedChain(const std::string& start,
                                                 const std::vector<std::string>& names) {
    int fd = open(start.c_str(), O_RDONLY | O_DIRECTORY);
    std::shared_ptr<CWalkedFolder> folder;
    for (std::size_t depth = 0; depth <= names.size() && fd >= 0; ++depth) {
        auto next = std::make_shared<CWalkedFolder>();
        next->parent = folder;
        next->depth = depth;
        next->name = depth == 0 ? start : names[depth - 1];
        if (depth > 0) {
            const int below = openat(fd, next->name.c_str(), O_RDONLY | O_DIRECTORY);
            close(fd);
            fd = below;
            if (fd < 0) break;
        }
        struct stat st;
        next->knownIdentity = fstat(fd, &st) == 0;
        next->device = st.st_dev;
        next->inode = st.st_ino;
        folder = std::move(next);
    }
    if (fd >= 0) close(fd);
    return folder;
}

// Whether handle is open on the folder listed as folder.
bool IsHandleOf(const CNativeFolder* handle, const CWalkedFolder& folder) {
    struct stat st;
    return handle && fstat(handle->Fd(), &st) == 0 && st.st_dev == folder.device &&
           st.st_ino == folder.inode;
}

TEST(HeldFoldersTest, ReachesEachFolderOfAWalkWithItsPathAndAHandleOfItsOwn) {
    CTempFolder tree;
    for (const char* file : {"a/b/x.c", "a/c/x.c", "d/x.c"}) tree.Write(file, "x\n");
    const std::string root = tree.Path().string();
    const auto b = ListedChain(root, {"a", "b"});
    const auto c = ListedChain(root, {"a", "c"});
    const auto d = ListedChain(root, {"d"});
    const auto a = b->parent;
    CHeldFolders held(true, false);
    // Down, beside, up and across, and back to a folder held before.
    const std::vector<std::pair<const CWalkedFolder*, std::string>> steps = {
        {b.get(), root + "/a/b/"}, {c.get(), root + "/a/c/"}, {a.get(), root + "/a/"},
        {d.get(), root + "/d/"},   {b.get(), root + "/a/b/"},
    };
    for (const auto& [folder, path] : steps) {
        SCOPED_TRACE(path);
        held.Enter(*folder);
        EXPECT_EQ(held.Prefix(), path);
        EXPECT_TRUE(IsHandleOf(held.Handle(), *folder));
    }
    // Without own handles, only the paths.
    CHeldFolders paths(false, false);
    paths.Enter(*c);
    EXPECT_EQ(paths.Prefix(), root + "/a/c/");
    EXPECT_EQ(paths.Handle(), nullptr);
}

// A folder replaced after the walk listed it, or one above it, is not taken for the one listed:
// there is no handle, and the caller counts its files in the walk's own handle instead.
TEST(HeldFoldersTest, GivesNoHandleOfAFolderReplacedSinceItWasListed) {
    for (const bool parentReplaced : {false, true}) {
        SCOPED_TRACE(parentReplaced ? "its parent replaced" : "it replaced");
        CTempFolder tree;
        tree.Write("a/b/x.c", "x\n");
        const std::string root = tree.Path().string();
        const auto b = ListedChain(root, {"a", "b"});
        const std::string replaced = parentReplaced ? root + "/a" : root + "/a/b";
        ASSERT_EQ(std::rename(replaced.c_str(), (replaced + ".old").c_str()), 0);
        tree.Write("a/b/y.c", "y\n");  // another folder of the same name
        CHeldFolders held(true, false);
        held.Enter(*b);
        EXPECT_EQ(held.Prefix(), root + "/a/b/");
        EXPECT_EQ(held.Handle(), nullptr);
        // Put back, it is reached again: a folder that could not be opened is tried anew.
        std::filesystem::remove_all(replaced);
        ASSERT_EQ(std::rename((replaced + ".old").c_str(), replaced.c_str()), 0);
        held.Enter(*b);
        EXPECT_TRUE(IsHandleOf(held.Handle(), *b));
    }
}

TEST(HeldFoldersTest, FollowsALinkToAFolderOnlyWhenTheWalkDid) {
    CTempFolder tree;
    tree.Write("real/x.c", "x\n");
    const std::string root = tree.Path().string();
    if (!MakeSymbolicLink(root + "/real", root + "/link")) GTEST_SKIP() << kNoSymbolicLinks;
    const auto link = ListedChain(root, {"link"});
    for (const bool follow : {false, true}) {
        CHeldFolders held(true, follow);
        held.Enter(*link);
        EXPECT_EQ(held.Handle() != nullptr, follow) << follow;
    }
}

TEST(HeldFoldersTest, ReachesAFolderDeeperThanAPathCanBeLong) {
    CTempFolder tree;
    const std::vector<std::string> files = MakeDeepTree(tree.Folder("src"), kDeepTreeLevels);
    ASSERT_FALSE(files.empty());
    // The chain of folders the deepest file lies in, by its path's names.
    const std::string root = tree.PathOf("src");
    const std::string& deepest =
        *std::max_element(files.begin(), files.end(),
                          [](const auto& x, const auto& y) { return x.size() < y.size(); });
    std::vector<std::string> names;
    for (std::size_t at = root.size() + 1, slash;
         (slash = deepest.find('/', at)) != std::string::npos; at = slash + 1)
        names.push_back(deepest.substr(at, slash - at));
    const auto folder = ListedChain(root, names);
    ASSERT_EQ(folder->depth, names.size());
    CHeldFolders held(true, false);
    held.Enter(*folder);
    EXPECT_EQ(held.Prefix() + deepest.substr(deepest.rfind('/') + 1), deepest);
    EXPECT_TRUE(IsHandleOf(held.Handle(), *folder));
    RemoveTreeUnder(root);
}

}  // namespace

#endif
