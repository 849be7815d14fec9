/*
 * Gathers the rows of a run into a tree of folders with summed counts, and sorts, lists and prints
 * that tree. CFolderBuilder first turns folder paths into nodes under a nameless top node.
 * TotalFolders then sums the counts upwards, chooses a root and moves the nodes from there down
 * into a FolderTotals with new indices. Folders refer to each other by index into one vector, so
 * sorting rearranges only the subfolder lists. The table is written from the order that those
 * lists give.
 */
#include "core/export/FolderTotals.h"

#include <algorithm>
#include <ostream>
#include <tuple>
#include <unordered_map>

#include "core/export/Formats.h"
#include "core/export/TypeSummary.h"
#include "core/fs/Paths.h"
#include "core/text/AsciiText.h"

namespace {

// A path's parts: a leading run of separators is a part of its own (the system's root, or the
// two of a network share on Windows), empty parts between separators are none.
std::vector<std::string_view> PartsOf(std::string_view path) {
    // With '/' as the separator, "/usr//src/" gives "/", "usr" and "src". The parts are views into
    // path, which must outlive them.
    std::vector<std::string_view> parts;
    std::size_t i = 0;
    while (i < path.size() && IsPathSeparator(path[i])) ++i;
    if (i > 0) parts.push_back(path.substr(0, i));
    while (i < path.size()) {
        std::size_t end = i;
        while (end < path.size() && !IsPathSeparator(path[end])) ++end;
        parts.push_back(path.substr(i, end - i));
        while (end < path.size() && IsPathSeparator(path[end])) ++end;
        i = end;
    }
    return parts;
}

// The folder as the rows write it: without its trailing separators, unless it is nothing else.
std::string_view TrimmedFolder(std::string_view path) {
    // Stops at one character, so "src//" becomes "src" while "/" stays "/". An empty path stays
    // empty.
    std::size_t end = path.size();
    while (end > 1 && IsPathSeparator(path[end - 1])) --end;
    return path.substr(0, end);
}

void AddTotals(RunTotals& sum, const RunTotals& part) {
    sum.nFiles += part.nFiles;
    sum.nBytes += part.nBytes;
    sum.nTotal += part.nTotal;
    sum.nCode += part.nCode;
    sum.nComment += part.nComment;
    sum.nBlank += part.nBlank;
}

// Compares as unsigned bytes, so that bytes from 0x80 up sort after ASCII whether or not char is
// signed. Names that differ only in ASCII case are not less either way round.
bool NameLess(std::string_view a, std::string_view b) {
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return static_cast<unsigned char>(ToLowerAscii(x)) <
               static_cast<unsigned char>(ToLowerAscii(y));
    });
}

// The folders as found, under a node of no name above every path, before the root is chosen.
class CFolderBuilder {
public:
    // Makes node 0, the nameless top, which keeps the parent -1. Child relies on it being there.
    CFolderBuilder() { m_nodes.emplace_back(); }

    // Returns the node of a row's folder and makes the missing nodes on the way. A repeat of the
    // last folder is answered without hashing. The test of m_nLast matters at the start, when the
    // empty m_lastFolder would otherwise match an empty folder.
    std::int32_t NodeOf(std::string_view folder) {
        if (m_nLast >= 0 && folder == m_lastFolder) return m_nLast;
        // Not looked up in an empty table: GCC 12's library offsets a null bucket pointer there.
        auto found = m_byFolder.empty() ? m_byFolder.end() : m_byFolder.find(folder);
        if (found == m_byFolder.end()) {
            // A file straight in the system's root has an empty folder ("/a.c").
            const std::string_view path =
                folder.empty() ? std::string_view(&kPathSeparator, 1) : folder;
            std::int32_t node = 0;
            // For "src/core" this finds or makes "src" below node 0, then "core" below "src"; node
            // ends as the index of "core".
            for (std::string_view part : PartsOf(path)) node = Child(node, part);
            found = m_byFolder.emplace(std::string(folder), node).first;
        }
        // A view of the map's own key, not of the argument, which may be gone by the next call.
        // Keys of an unordered_map stay in place when it grows.
        m_lastFolder = found->first;
        m_nLast = found->second;
        return m_nLast;
    }

    // The node reached through the parts of path from the top, or -1.
    std::int32_t Reach(std::string_view path) const {
        // Only looks up, and makes no nodes. An empty path has no parts and gives the top node 0.
        std::int32_t node = 0;
        for (std::string_view part : PartsOf(path)) {
            const auto found = m_byChild.find(ChildKey(node, part));
            if (found == m_byChild.end()) return -1;
            node = found->second;
        }
        return node;
    }

    // A later NodeOf may grow this vector, so a reference to one of its elements holds only until
    // then.
    std::vector<FolderNode>& Nodes() { return m_nodes; }

private:
    static std::string ChildKey(std::int32_t parent, std::string_view name) {
        std::string key = std::to_string(parent);
        // The NUL keeps number and name apart: without it, parent 1 with "2a" and parent 12 with
        // "a" would both give "12a".
        key += '\0';
        key += name;
        return key;
    }

    std::int32_t Child(std::int32_t parent, std::string_view name) {
        std::string key = ChildKey(parent, name);
        const auto found = m_byChild.find(key);
        if (found != m_byChild.end()) return found->second;
        const auto node = static_cast<std::int32_t>(m_nodes.size());
        FolderNode& child = m_nodes.emplace_back();
        child.strName = std::string(name);
        child.nParent = parent;
        // The parent is reached by index after emplace_back, because growing the vector may have
        // moved it.
        m_nodes[static_cast<std::size_t>(parent)].subfolders.push_back(node);
        m_byChild.emplace(std::move(key), node);
        return node;
    }

    // Together with equal_to<>, is_transparent lets m_byFolder be searched with a string_view,
    // without building a string for each lookup.
    struct TextHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view text) const {
            return std::hash<std::string_view>()(text);
        }
    };

    std::vector<FolderNode> m_nodes;
    std::unordered_map<std::string, std::int32_t> m_byChild;
    std::unordered_map<std::string, std::int32_t, TextHash, std::equal_to<>> m_byFolder;
    std::string_view m_lastFolder;  // files come folder by folder: most rows ask for the last
    std::int32_t m_nLast = -1;
};

void SortedTreeOrder(const FolderTotals& totals, std::int32_t folder, int maxDepth,
                     std::vector<std::int32_t>& out) {
    // Added before the depth test, so folders at maxDepth are listed but not entered, and the
    // starting folder is listed whatever maxDepth is.
    out.push_back(folder);
    const FolderNode& node = totals.folders[static_cast<std::size_t>(folder)];
    if (node.nDepth >= maxDepth) return;
    for (std::int32_t sub : node.subfolders) SortedTreeOrder(totals, sub, maxDepth, out);
}

SummaryRow AsSummaryRow(std::string label, const RunTotals& totals) {
    return {std::move(label), totals.nFiles,   totals.nTotal,
            totals.nCode,     totals.nComment, totals.nBlank};
}

}  // namespace

std::int32_t FolderTotals::Find(std::string_view path) const {
    for (std::size_t i = 0; i < folders.size(); ++i)
        if (folders[i].strPath == path) return static_cast<std::int32_t>(i);
    return -1;
}

std::string FolderTotals::RelativePath(std::int32_t folder) const {
    std::vector<const std::string*> names;
    // Climbs from the folder and stops at index 0, so the root's name is left out. The names come
    // deepest first and are joined in reverse below.
    for (std::int32_t at = folder; at > 0; at = folders[static_cast<std::size_t>(at)].nParent)
        names.push_back(&folders[static_cast<std::size_t>(at)].strName);
    std::string path;
    for (auto it = names.rbegin(); it != names.rend(); ++it) {
        if (!path.empty()) path += kPathSeparator;
        path += **it;
    }
    return path;
}

std::int64_t FolderCount(const RunTotals& totals, int column) {
    switch (column) {
        case kFolderFiles:
            return totals.nFiles;
        case kFolderTotal:
            return totals.nTotal;
        case kFolderCode:
            return totals.nCode;
        case kFolderComment:
            return totals.nComment;
        case kFolderBlank:
            return totals.nBlank;
        default:
            return 0;
    }
}

FolderTotals TotalFolders(const IRowSource& rows, std::string_view countedFolder) {
    CFolderBuilder builder;
    const std::size_t count = rows.RowCount();
    // Holds the builder's indices, which are translated to the final ones at the end.
    std::vector<std::int32_t> nodeOfRow(count);
    for (std::size_t i = 0; i < count; ++i) {
        const RowView view = rows.Row(i);
        const std::int32_t node = builder.NodeOf(view.folder);
        nodeOfRow[i] = node;
        // Fetched anew for each row, since NodeOf may have moved the nodes.
        FolderNode& folder = builder.Nodes()[static_cast<std::size_t>(node)];
        folder.files.push_back(i);
        folder.own.Add(view.stats);
    }
    std::vector<FolderNode>& nodes = builder.Nodes();
    // A node is made after its parent, so the parents are summed last.
    for (std::size_t i = nodes.size(); i-- > 0;) {
        // Going backwards, all subfolders have already added their sums here. With 2 files of its
        // own and 3 in a subfolder, a folder reaches 5 before it passes them to its parent.
        AddTotals(nodes[i].all, nodes[i].own);
        if (nodes[i].nParent >= 0)
            AddTotals(nodes[static_cast<std::size_t>(nodes[i].nParent)].all, nodes[i].all);
    }

    std::int32_t root = -1;
    std::string rootPath;
    const std::string_view counted = TrimmedFolder(countedFolder);
    if (!counted.empty()) {
        const std::int32_t reached = builder.Reach(counted);
        // The counted folder becomes the root only if its tree holds as many files as there are
        // rows; one row outside it sends the choice to the search below.
        if (reached >= 0 && nodes[static_cast<std::size_t>(reached)].all.nFiles ==
                                static_cast<std::int64_t>(count)) {
            root = reached;
            rootPath = std::string(counted);
        }
    }
    if (root < 0 && count == 0 && !counted.empty()) {
        // Without rows there are no nodes below the top, so a single folder with zero counts
        // stands for the counted one.
        FolderTotals totals;
        FolderNode& only = totals.folders.emplace_back();
        only.strPath = only.strName = std::string(counted);
        return totals;
    }
    if (root < 0) {
        root = 0;
        // Descends while a folder has no files and just one subfolder. Files in /a/b/x and /a/b/y
        // lead to /a/b, where the path forks.
        for (;;) {
            const FolderNode& node = nodes[static_cast<std::size_t>(root)];
            if (!node.files.empty() || node.subfolders.size() != 1) break;
            root = node.subfolders.front();
        }
    }

    if (rootPath.empty()) {
        // Builds the path from the names between the top and the root. If the root is node 0
        // itself, the chain is empty and so is the path.
        std::vector<std::int32_t> chain;
        for (std::int32_t up = root; up > 0; up = nodes[static_cast<std::size_t>(up)].nParent)
            chain.push_back(up);
        for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
            const std::string& part = nodes[static_cast<std::size_t>(*it)].strName;
            rootPath = rootPath.empty() ? part : JoinPath(rootPath, part);
        }
    }

    // The root's tree, parents first, with the paths joined from the root's as the walk joins
    // them.
    FolderTotals totals;
    // Old index to new; -1 stays for the nodes above the root, which are not taken over.
    std::vector<std::int32_t> newIndex(nodes.size(), -1);
    // A stack of old indices. A folder is pushed only once its parent has been moved, which puts
    // parents first in the result.
    std::vector<std::int32_t> pending{root};
    while (!pending.empty()) {
        const std::int32_t old = pending.back();
        pending.pop_back();
        FolderNode& node = nodes[static_cast<std::size_t>(old)];
        const auto index = static_cast<std::int32_t>(totals.folders.size());
        newIndex[static_cast<std::size_t>(old)] = index;
        // Empties the builder's node, so from here on only the moved one may be read. Its nParent
        // and subfolders still hold old indices.
        FolderNode& moved = totals.folders.emplace_back(std::move(node));
        if (index == 0) {
            moved.strPath = rootPath;
            moved.strName = rootPath;
            moved.nParent = -1;
            moved.nDepth = 0;
        } else {
            moved.nParent = newIndex[static_cast<std::size_t>(moved.nParent)];
            const FolderNode& parent = totals.folders[static_cast<std::size_t>(moved.nParent)];
            moved.nDepth = parent.nDepth + 1;
            // Parts above every path (a run of files from unrelated roots) join as they are.
            moved.strPath =
                parent.strPath.empty() ? moved.strName : JoinPath(parent.strPath, moved.strName);
        }
        // Pushed in reverse, so that the first subfolder is popped first.
        for (auto it = moved.subfolders.rbegin(); it != moved.subfolders.rend(); ++it)
            pending.push_back(*it);
    }
    // Has to wait until the whole tree is moved, because a subfolder has no new index yet when its
    // parent is handled.
    for (FolderNode& node : totals.folders)
        for (std::int32_t& sub : node.subfolders) sub = newIndex[static_cast<std::size_t>(sub)];
    // No row gets -1 here: the root was chosen so that the rows' folders all lie in its tree.
    totals.folderOfRow.resize(count);
    for (std::size_t i = 0; i < count; ++i)
        totals.folderOfRow[i] = newIndex[static_cast<std::size_t>(nodeOfRow[i])];
    SortFolders(totals, kFolderCode, true);
    return totals;
}

void SortFolders(FolderTotals& totals, int column, bool descending) {
    // Only the index lists inside the folders are reordered; the folders keep their positions, so
    // nParent and folderOfRow stay valid.
    const std::vector<FolderNode>& folders = totals.folders;
    const auto less = [&](std::int32_t a, std::int32_t b) {
        const FolderNode& x = folders[static_cast<std::size_t>(a)];
        const FolderNode& y = folders[static_cast<std::size_t>(b)];
        if (column != kFolderName) {
            const std::int64_t kx = FolderCount(x.all, column), ky = FolderCount(y.all, column);
            if (kx != ky) return descending ? kx > ky : kx < ky;
        } else if (NameLess(x.strName, y.strName) || NameLess(y.strName, x.strName)) {
            // Reached only when one name is less than the other, so comparing with descending
            // simply reverses the order.
            return descending != NameLess(x.strName, y.strName);
        }
        // The sides are swapped to put the larger counts first, whatever descending says.
        if (std::tie(x.all.nCode, x.all.nTotal) != std::tie(y.all.nCode, y.all.nTotal))
            return std::tie(y.all.nCode, y.all.nTotal) < std::tie(x.all.nCode, x.all.nTotal);
        // Compares exact bytes, which separates "Main" from "main". Subfolders of one folder have
        // distinct names, so no two of them tie.
        return x.strName < y.strName;
    };
    for (FolderNode& node : totals.folders)
        std::sort(node.subfolders.begin(), node.subfolders.end(), less);
}

std::vector<std::int32_t> FoldersInTreeOrder(const FolderTotals& totals, int maxDepth) {
    std::vector<std::int32_t> order;
    if (!totals.folders.empty()) SortedTreeOrder(totals, 0, maxDepth, order);
    return order;
}

void WriteFolderTable(std::ostream& out, const FolderTotals& totals, int maxDepth) {
    // Needs at least the root, as Root() takes the first element. TotalFolders supplies one even
    // for an empty source.
    const SummaryRow total = AsSummaryRow("Total", totals.Root().all);
    std::vector<SummaryRow> rows;
    for (std::int32_t folder : FoldersInTreeOrder(totals, maxDepth)) {
        // The root is left out here because it closes the table as the "Total" line.
        if (folder == 0) continue;
        rows.push_back(AsSummaryRow(totals.RelativePath(folder),
                                    totals.folders[static_cast<std::size_t>(folder)].all));
    }
    // Pointers are taken only once rows is complete, since push_back could move its elements.
    std::vector<const SummaryRow*> lines;
    for (const SummaryRow& row : rows) lines.push_back(&row);
    lines.push_back(&total);
    WriteSummaryLinesTable(out, "Folder", lines, total);
}
