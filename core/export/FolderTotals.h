// The totals by folder: the rows of a run gathered into the tree of folders that holds them, so
// that "where does the code live" is one look. Read from the same rows the writers read.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

#include "core/engine/Records.h"
#include "core/export/RowSource.h"

struct FolderNode {
    std::string strPath;        // as the rows' folder column writes it; the root as it was counted
    std::string strName;        // the last part of the path; for the root, its whole path
    std::int32_t nParent = -1;  // -1 for the root
    std::int32_t nDepth = 0;    // levels below the root
    std::vector<std::int32_t> subfolders;  // in the order SortFolders left them
    std::vector<std::size_t> files;        // the rows directly in this folder, in row order
    RunTotals own;                         // the files directly in this folder
    RunTotals all;                         // with every subfolder
};

struct FolderTotals {
    // [0] is the root; a folder comes before its subfolders. Every folder between the root and
    // a counted file is here, also one that holds no file of its own.
    std::vector<FolderNode> folders;
    std::vector<std::int32_t> folderOfRow;  // by row of the source

    const FolderNode& Root() const { return folders.front(); }
    // The folder of that path (as strPath has it), or -1.
    std::int32_t Find(std::string_view path) const;
    // The path below the root, its parts joined by the platform's separator; empty for the root.
    std::string RelativePath(std::int32_t folder) const;
};

// The columns folders sort and show by, in the order the window's tree shows them.
enum FolderColumn {
    kFolderName,
    kFolderFiles,
    kFolderTotal,
    kFolderCode,
    kFolderComment,
    kFolderBlank,
    kFolderColumnCount
};

// A count of those totals in one of the five count columns (0 for the name).
std::int64_t FolderCount(const RunTotals& totals, int column);

// Gathers the rows by folder, parts of a path split at the platform's separators. The root is
// `countedFolder` when every row lies in it, else the deepest folder that holds them all (an
// empty source: countedFolder itself). Subfolders come sorted most code first.
FolderTotals TotalFolders(const IRowSource& rows, std::string_view countedFolder = {});

// Sorts each folder's subfolders by the column, names by bytes without regard to ASCII case;
// equal keys go most code first, then most lines, then by name.
void SortFolders(FolderTotals& totals, int column, bool descending);

// The folders down to maxDepth levels below the root, each followed by its subfolders in their
// sorted order; the root first.
std::vector<std::int32_t> FoldersInTreeOrder(const FolderTotals& totals, int maxDepth);

// The table for a terminal, with the summary's columns: a line of headings, each folder below
// the root down to maxDepth levels by its path below the root (subfolders after their folder,
// most code first), then the root as the total. Counts include the subfolders; shares are of
// the run's total lines. Columns two spaces apart, the folder left-aligned, "\n" line ends; a
// control character of a name is written as '?'.
void WriteFolderTable(std::ostream& out, const FolderTotals& totals, int maxDepth);
