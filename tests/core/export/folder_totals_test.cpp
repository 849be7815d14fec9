/*
 * Checks how per-file rows are rolled up into a tree of folders, how that tree is sorted and how
 * it is printed. TotalFolders builds a vector of nodes linked by index, with the totals of a
 * folder's own files kept apart from those of its whole subtree. SortFolders changes the order of
 * siblings, and FoldersInTreeOrder and WriteFolderTable then follow that order down to a given
 * depth. Expected sums are worked out again from the rows by simple comparison of paths, so they
 * do not lean on the tree under test.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "Portable.h"
#include "VectorRows.h"
#include "core/export/FolderTotals.h"

namespace {

struct File {
    const char* folder;  // with '/' for the platform's separator
    int total, code, comment, blank;
};

// Numbers the files f0.c, f1.c and so on, so rows in the same folder still have different names.
// The folder is converted here, which lets the test data use '/' on any platform.
CVectorRows RowsOf(const std::vector<File>& files) {
    CVectorRows rows;
    int n = 0;
    for (const File& file : files) {
        rows.Add({"f" + std::to_string(n++) + ".c", Native(file.folder), std::to_string(file.total),
                  std::to_string(file.code), std::to_string(file.comment),
                  std::to_string(file.blank), "C source file"});
    }
    return rows;
}

// True for the folder itself and for folders below it. The separator check keeps proj/src2 out of
// proj/src, and the size comparison must come first because it guards the index into folder.
bool IsWithin(const std::string& folder, const std::string& path) {
    return folder == path || (folder.size() > path.size() && folder.starts_with(path) &&
                              folder[path.size()] == Native("/")[0]);
}

// Depth counts from the root: 0 gives the root alone, 1 adds its direct subfolders.
std::vector<std::string> PathsInTreeOrder(const FolderTotals& totals, int maxDepth) {
    std::vector<std::string> paths;
    for (std::int32_t folder : FoldersInTreeOrder(totals, maxDepth))
        paths.push_back(totals.folders[static_cast<std::size_t>(folder)].strPath);
    return paths;
}

// The counts of proj/docs do not add up to its 4 lines, so a total derived from the other three
// counts would differ from the sum of the rows.
const std::vector<File> kTree = {
    {"proj/src", 10, 6, 2, 2},          {"proj/src", 5, 4, 0, 1},
    {"proj/src/net", 20, 15, 3, 2},     {"proj/src/net/tcp", 8, 5, 2, 1},
    {"proj/lib/deep/er", 30, 20, 5, 5},  // lib and lib/deep hold no file of their own
    {"proj/docs", 4, 0, 0, 1},          {"proj", 3, 1, 1, 1},
};

}  // namespace

// Against the rows themselves: each folder holds the sum of the files in it and below it, the
// root the sum of every file, and each file is in the folder its row names.
TEST(FolderTotals, EachFolderIsTheSumOfItsFilesAndTheRootIsTheRunsTotals) {
    const CVectorRows rows = RowsOf(kTree);
    const FolderTotals totals = TotalFolders(rows);
    RunTotals run;
    for (std::size_t i = 0; i < rows.RowCount(); ++i) run.Add(rows.Row(i).stats);
    EXPECT_EQ(totals.Root().all, run);
    EXPECT_EQ(totals.Root().strPath, "proj");

    const std::vector<std::string> expected = {"proj",
                                               Native("proj/src"),
                                               Native("proj/src/net"),
                                               Native("proj/src/net/tcp"),
                                               Native("proj/lib"),
                                               Native("proj/lib/deep"),
                                               Native("proj/lib/deep/er"),
                                               Native("proj/docs")};
    // The figures include subfolders: src has 6 + 4 + 15 + 5 = 30 code lines, lib gets its 20 from
    // deep/er, and docs has 0.
    EXPECT_EQ(PathsInTreeOrder(totals, 100), expected);  // most code first: src 30, lib 20

    // Compares every folder with every row: own takes only rows that name this very folder, all
    // takes those below it too. For proj/lib own stays at zero while all holds the 30 lines of
    // deep/er.
    for (std::size_t f = 0; f < totals.folders.size(); ++f) {
        const FolderNode& folder = totals.folders[f];
        RunTotals own, all;
        for (std::size_t i = 0; i < rows.RowCount(); ++i) {
            const std::string rowFolder(rows.Row(i).folder);
            if (rowFolder == folder.strPath) own.Add(rows.Row(i).stats);
            if (IsWithin(rowFolder, folder.strPath)) all.Add(rows.Row(i).stats);
        }
        EXPECT_EQ(folder.own, own) << folder.strPath;
        EXPECT_EQ(folder.all, all) << folder.strPath;
        EXPECT_EQ(folder.own.nFiles, static_cast<std::int64_t>(folder.files.size()));
        // The link between parent and child is stored on both sides, as subfolders and as nParent,
        // and the two must agree.
        for (std::int32_t sub : folder.subfolders) {
            EXPECT_EQ(totals.folders[static_cast<std::size_t>(sub)].nParent,
                      static_cast<std::int32_t>(f));
            EXPECT_GT(sub, static_cast<std::int32_t>(f));  // parents first
        }
    }
    for (std::size_t i = 0; i < rows.RowCount(); ++i) {
        EXPECT_EQ(totals.folders[static_cast<std::size_t>(totals.folderOfRow[i])].strPath,
                  std::string(rows.Row(i).folder));
    }
    // Find gives an index into folders, or -1 for an unknown path, so its result must be checked
    // before it is used as an index. RelativePath leaves out the root's own name.
    EXPECT_EQ(totals.RelativePath(totals.Find(Native("proj/src/net/tcp"))), Native("src/net/tcp"));
    EXPECT_EQ(totals.Find("nowhere"), -1);
}

TEST(FolderTotals, TheRootIsTheCountedFolderWhenItHoldsEveryRowElseTheirDeepestCommonFolder) {
    // An empty counted means that no folder was named, so the root has to be found from the rows
    // alone.
    struct Case {
        std::vector<File> files;
        std::string counted;
        std::string root;
    };
    const std::vector<Case> cases = {
        {{{"t/sub/x", 1, 1, 0, 0}, {"t/sub/y", 1, 1, 0, 0}}, "", "t/sub"},
        {{{"t/sub/x", 1, 1, 0, 0}, {"t/sub/y", 1, 1, 0, 0}}, "t", "t"},
        {{{"t/sub/x", 1, 1, 0, 0}}, "t//", "t"},              // as the user typed it
        {{{"t/sub/x", 1, 1, 0, 0}}, "elsewhere", "t/sub/x"},  // not the rows' folder
        {{{"t/x", 1, 1, 0, 0}, {"t", 1, 1, 0, 0}}, "", "t"},  // files of its own stop it
        {{{"/usr/a", 1, 1, 0, 0}, {"/usr/b", 1, 1, 0, 0}}, "", "/usr"},
        // Straight in the system's root a file's folder is empty.
        {{{"", 1, 1, 0, 0}, {"/etc", 1, 1, 0, 0}}, "/", "/"},
        {{}, "src/", "src"},
    };
    for (const Case& c : cases) {
        const FolderTotals totals = TotalFolders(RowsOf(c.files), Native(c.counted));
        EXPECT_EQ(totals.Root().strPath, Native(c.root)) << "counted '" << c.counted << "'";
        // Whichever root is chosen, no row may fall outside it. With no rows the counted folder
        // still becomes a root, with 0 files.
        EXPECT_EQ(totals.Root().all.nFiles, static_cast<std::int64_t>(c.files.size()));
    }
    // Below a counted folder the paths are joined from it as the walk joins them.
    const FolderTotals totals = TotalFolders(RowsOf({{"t/sub/x", 1, 1, 0, 0}}), Native("t/"));
    // The folders t and t/sub hold no file themselves but still get nodes, and the separator typed
    // after t is not doubled in the paths below it.
    EXPECT_EQ(PathsInTreeOrder(totals, 9),
              (std::vector<std::string>{"t", Native("t/sub"), Native("t/sub/x")}));
}

TEST(FolderTotals, SortsByAnyColumnWithTiesMostCodeFirstAndLimitsTheDepth) {
    FolderTotals totals = TotalFolders(RowsOf({{"r/beta", 10, 2, 0, 8},
                                               {"r/Alpha", 10, 2, 8, 0},
                                               {"r/gamma", 3, 3, 0, 0},
                                               {"r/gamma/in", 1, 1, 0, 0},
                                               {"r/delta", 10, 5, 0, 0}}));
    // Captures totals by reference, so each call shows the order left by the latest SortFolders.
    const auto names = [&](int depth) {
        std::vector<std::string> out;
        for (std::int32_t f : FoldersInTreeOrder(totals, depth))
            out.push_back(totals.folders[static_cast<std::size_t>(f)].strName);
        return out;
    };
    // Code: delta 5, gamma 4 with its subfolder, then Alpha and beta (2 each, 10 lines each) by
    // name.
    EXPECT_EQ(names(1), (std::vector<std::string>{"r", "delta", "gamma", "Alpha", "beta"}));
    EXPECT_EQ(names(0), (std::vector<std::string>{"r"}));
    // The last argument asks for descending order, so false puts the smallest first. Sorting
    // reaches every level of the tree, but a subfolder stays under its parent: in still follows
    // gamma.
    SortFolders(totals, kFolderName, false);
    EXPECT_EQ(names(2), (std::vector<std::string>{"r", "Alpha", "beta", "delta", "gamma", "in"}));
    SortFolders(totals, kFolderBlank, true);
    // Beta leads with 8 blank lines. The other three have none, so their code decides: 5, 4 and 2.
    EXPECT_EQ(names(1), (std::vector<std::string>{"r", "beta", "delta", "gamma", "Alpha"}));
    SortFolders(totals, kFolderFiles, false);
    // Ascending order applies to the chosen column only. The three folders with one file each
    // still come most code first, so delta with 5 stands before Alpha and beta, and gamma with 2
    // files comes last.
    EXPECT_EQ(names(1), (std::vector<std::string>{"r", "delta", "Alpha", "beta", "gamma"}));
}

TEST(FolderTotals, TheTableShowsTheFoldersDownToTheDepthAndTheTotalLast) {
    const FolderTotals totals = TotalFolders(
        RowsOf({{"p/src", 60, 40, 10, 10}, {"p/src/x\ty", 20, 10, 5, 5}, {"p/doc", 20, 0, 0, 20}}),
        "p");
    std::ostringstream shallow, deep;
    WriteFolderTable(shallow, totals, 1);
    WriteFolderTable(deep, totals, 2);
    // The depth limits the lines shown, not what is summed: src counts 2 files and 60 + 20 = 80
    // lines though its subfolder has no line here. Shares are of the run's 100 lines, so its 50
    // code lines give 50.0, not 62.5. The root has no line of its own name, as Total carries its
    // sums.
    EXPECT_EQ(shallow.str(),
              "Folder  Files  Total Lines  Code Lines  Comment Lines  Blank Lines  Code %  "
              "Comment %  Blank %\n"
              "src         2           80          50             15           15    50.0       "
              "15.0     15.0\n"
              "doc         1           20           0              0           20     0.0        "
              "0.0     20.0\n"
              "Total       3          100          50             15           35    50.0       "
              "15.0     35.0\n");
    // The tab in a name is masked, so it cannot break the columns.
    const std::string line = deep.str().substr(deep.str().find('\n', deep.str().find("src")) + 1);
    EXPECT_TRUE(line.starts_with(Native("src/x?y") + "      1           20          10"))
        << deep.str();
}
