/*
 * Reads the rows of a run into one table of folders, files and types, and presents it to Qt's
 * views as a tree that can be sorted. Read fills the table once; after that it is shared as const.
 * A model index carries its folder or file in the internal id, so an entry is still known when its
 * row changes. SortChildren keeps the rows in both directions, children by row and row by entry,
 * and has to run whenever the data or the sort order changes, because index goes one way and
 * parent the other.
 */
#include "gui/app/FolderTree.h"

#include "core/fs/Paths.h"
#include "core/text/AsciiText.h"

#include <QApplication>
#include <QStyle>

#include <algorithm>
#include <tuple>
#include <unordered_map>

namespace {

// Short, so that the counts leave the names their room; the lines are what every column counts.
const char* const kHeadings[kFolderColumnCount] = {"Name", "Files",   "Total",
                                                   "Code", "Comment", "Blank"};

// Compares without regard to ASCII case: "Main.cpp" and "main.h" agree up to the dot, then c
// before h gives -1. Names that differ in case alone give 0, so a caller that needs an order for
// them has to break the tie. The bytes are compared unsigned, which puts those above 127 after
// ASCII.
int CompareNames(const std::string& a, const std::string& b) {
    const std::size_t n = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i) {
        const auto x = static_cast<unsigned char>(ToLowerAscii(a[i]));
        const auto y = static_cast<unsigned char>(ToLowerAscii(b[i]));
        if (x != y) return x < y ? -1 : 1;
    }
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

}  // namespace

// The position in files is the row number, and the file numbers in totals are used as the same
// positions, so both have to come from the same rows in the same order. Types are numbered as they
// first appear: rows of type A, B, A give 0, 1, 0.
std::shared_ptr<const CFolderData> CFolderData::Read(const IRowSource& rows) {
    auto data = std::make_shared<CFolderData>();
    data->totals = TotalFolders(rows);
    const std::size_t count = rows.RowCount();
    data->files.resize(count);
    // Keyed by copies of the names: views into data->types would dangle once it grows.
    struct TextHash {
        using is_transparent = void;
        // Together with std::equal_to<> this lets find take a string_view without building a
        // string for each row.
        std::size_t operator()(std::string_view text) const {
            return std::hash<std::string_view>()(text);
        }
    };
    std::unordered_map<std::string, std::uint32_t, TextHash, std::equal_to<>> typeIndex;
    for (std::size_t i = 0; i < count; ++i) {
        const RowView view = rows.Row(i);
        File& file = data->files[i];
        file.strName = std::string(view.name);
        file.stats = view.stats;
        // Not looked up in an empty table: GCC 12's library offsets a null bucket pointer there.
        auto found = typeIndex.empty() ? typeIndex.end() : typeIndex.find(view.type);
        if (found == typeIndex.end()) {
            data->types.emplace_back(view.type);
            found = typeIndex
                        .emplace(std::string(view.type),
                                 static_cast<std::uint32_t>(data->types.size() - 1))
                        .first;
        }
        file.nType = found->second;
    }
    return data;
}

std::string CFolderData::FilePath(std::size_t nFile) const {
    return JoinPath(Folder(FolderOfFile(nFile)).strPath, files[nFile].strName);
}

std::string CFolderData::RelativeFilePath(std::size_t nFile) const {
    const std::string folder = totals.RelativePath(FolderOfFile(nFile));
    return folder.empty() ? files[nFile].strName : JoinPath(folder, files[nFile].strName);
}

CFolderTreeModel::CFolderTreeModel(QObject* pParent) : QAbstractItemModel(pParent) {
    m_folderIcon = QApplication::style()->standardIcon(QStyle::SP_DirIcon);
}

void CFolderTreeModel::SetData(std::shared_ptr<const CFolderData> data,
                               const CTypeColors* pColors) {
    // The child and row tables must be rebuilt inside the reset, because a view may ask for rows
    // as soon as it ends. The chosen sort column and order carry over to the new data.
    beginResetModel();
    m_data = std::move(data);
    m_pColors = pColors;
    SortChildren();
    endResetModel();
}

FolderEntry CFolderTreeModel::EntryAt(const QModelIndex& index) const {
    if (!index.isValid() || !m_data) return {};
    return EntryOfId(index.internalId());
}

// Looks the row up without a check, so the data must be set and the entry in range; IndexOf makes
// sure of both first.
int CFolderTreeModel::RowOf(FolderEntry entry) const {
    return entry.bFile ? m_rowOfFile[static_cast<std::size_t>(entry.nIndex)]
                       : m_rowOfFolder[static_cast<std::size_t>(entry.nIndex)];
}

QModelIndex CFolderTreeModel::IndexOf(FolderEntry entry, int nColumn) const {
    if (!m_data || !entry.IsValid()) return {};
    const std::size_t limit = entry.bFile ? m_data->files.size() : m_data->totals.folders.size();
    if (static_cast<std::size_t>(entry.nIndex) >= limit) return {};
    return createIndex(RowOf(entry), nColumn, IdOf(entry));
}

// Tries the folders first, then the files by parent and name. With "a.cpp" as the name in
// "/src/a.cpp", what remains is "/src/" with its separator, so a folder is compared both as
// JoinPath gives it with an empty name and as it stands, the latter for a path such as "/" that
// already ends in one.
FolderEntry CFolderTreeModel::EntryOfPath(const std::string& path) const {
    if (!m_data) return {};
    const std::int32_t folder = m_data->totals.Find(path);
    if (folder >= 0) return {false, folder};
    const std::string_view name = FileNameOf(path);
    const std::string_view parentPath = std::string_view(path).substr(0, path.size() - name.size());
    for (std::size_t i = 0; i < m_data->totals.folders.size(); ++i) {
        const FolderNode& node = m_data->totals.folders[i];
        if (JoinPath(node.strPath, std::string()) != parentPath && node.strPath != parentPath)
            continue;
        for (std::size_t file : node.files)
            if (m_data->files[file].strName == name) return {true, static_cast<std::int32_t>(file)};
    }
    return {};
}

std::string CFolderTreeModel::PathOf(FolderEntry entry) const {
    if (!m_data || !entry.IsValid()) return {};
    return entry.bFile ? m_data->FilePath(static_cast<std::size_t>(entry.nIndex))
                       : m_data->Folder(entry.nIndex).strPath;
}

// The tree has one top row, folder 0, so other rows without a parent get an invalid index. Below
// it the parent's entry picks the list in m_children and the row picks the child, so the rows
// follow the latest sort.
QModelIndex CFolderTreeModel::index(int nRow, int nColumn, const QModelIndex& parent) const {
    if (!m_data || nRow < 0 || nColumn < 0 || nColumn >= kFolderColumnCount) return {};
    if (!parent.isValid())
        return nRow == 0 ? createIndex(0, nColumn, IdOf({false, 0})) : QModelIndex();
    const FolderEntry owner = EntryOfId(parent.internalId());
    if (owner.bFile) return {};
    const std::vector<FolderEntry>& children = m_children[static_cast<std::size_t>(owner.nIndex)];
    if (static_cast<std::size_t>(nRow) >= children.size()) return {};
    return createIndex(nRow, nColumn, IdOf(children[static_cast<std::size_t>(nRow)]));
}

// Works from the data's own links, not from m_children, so sorting does not affect which folder is
// the parent. IndexOf then supplies that folder's current row.
QModelIndex CFolderTreeModel::parent(const QModelIndex& child) const {
    if (!child.isValid() || !m_data) return {};
    const FolderEntry entry = EntryOfId(child.internalId());
    const std::int32_t folder = entry.bFile
                                    ? m_data->FolderOfFile(static_cast<std::size_t>(entry.nIndex))
                                    : m_data->Folder(entry.nIndex).nParent;
    if (folder < 0) return {};
    return IndexOf({false, folder});
}

int CFolderTreeModel::rowCount(const QModelIndex& parent) const {
    if (!m_data) return 0;
    if (!parent.isValid()) return 1;
    if (parent.column() > 0) return 0;
    const FolderEntry entry = EntryOfId(parent.internalId());
    if (entry.bFile) return 0;
    return static_cast<int>(m_children[static_cast<std::size_t>(entry.nIndex)].size());
}

int CFolderTreeModel::columnCount(const QModelIndex&) const { return kFolderColumnCount; }

std::int64_t CFolderTreeModel::Count(FolderEntry entry, int nColumn) const {
    if (!m_data || !entry.IsValid()) return 0;
    if (!entry.bFile) return FolderCount(m_data->Folder(entry.nIndex).all, nColumn);
    const FileStats& stats = m_data->files[static_cast<std::size_t>(entry.nIndex)].stats;
    switch (nColumn) {
        // A file counts as one, which lets it be sorted among folders by this column; data leaves
        // the cell blank.
        case kFolderFiles:
            return 1;
        case kFolderTotal:
            return stats.nTotal;
        case kFolderCode:
            return stats.nCode;
        case kFolderComment:
            return stats.nComment;
        case kFolderBlank:
            return stats.nBlank;
        default:
            return 0;
    }
}

QString CFolderTreeModel::Name(FolderEntry entry) const {
    if (!m_data || !entry.IsValid()) return {};
    return QString::fromStdString(
        entry.bFile ? m_data->files[static_cast<std::size_t>(entry.nIndex)].strName
                    : m_data->Folder(entry.nIndex).strName);
}

QVariant CFolderTreeModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || !m_data) return {};
    const FolderEntry entry = EntryOfId(index.internalId());
    const int nColumn = index.column();
    switch (role) {
        case Qt::DisplayRole:
            if (nColumn == kFolderName) return Name(entry);
            if (entry.bFile && nColumn == kFolderFiles) return {};
            return QString::number(Count(entry, nColumn));
        case Qt::DecorationRole:
            if (nColumn != kFolderName) return {};
            if (!entry.bFile) return m_folderIcon;
            if (m_pColors) {
                const std::uint32_t nType =
                    m_data->files[static_cast<std::size_t>(entry.nIndex)].nType;
                return m_pColors->Of(m_data->types[nType]);
            }
            return {};
        case Qt::ToolTipRole:
            if (nColumn == kFolderName) return QString::fromStdString(PathOf(entry));
            return {};
        case Qt::TextAlignmentRole:
            return QVariant::fromValue((nColumn == kFolderName ? Qt::AlignLeft : Qt::AlignRight) |
                                       Qt::AlignVCenter);
        default:
            return {};
    }
}

QVariant CFolderTreeModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return {};
    if (section < 0 || section >= kFolderColumnCount) return {};
    return QString::fromLatin1(kHeadings[section]);
}

// Views hold their selection and open folders in persistent indexes, which still carry the old
// rows after a sort. The ids in them do not change, so IndexOf finds the new row: if file 7 moves
// from row 3 to row 0, its index is replaced by one with the same id and row 0. Without data the
// column and order are just kept for SetData.
void CFolderTreeModel::sort(int nColumn, Qt::SortOrder order) {
    if (nColumn < 0 || nColumn >= kFolderColumnCount) return;
    m_nSortColumn = nColumn;
    m_sortOrder = order;
    if (!m_data) return;
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    // Taken after the signal, as views may create persistent indexes in answer to it.
    const QModelIndexList before = persistentIndexList();
    SortChildren();
    QModelIndexList after;
    after.reserve(before.size());
    for (const QModelIndex& index : before)
        after.push_back(IndexOf(EntryOfId(index.internalId()), index.column()));
    changePersistentIndexList(before, after);
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

void CFolderTreeModel::SortChildren() {
    m_children.clear();
    m_rowOfFolder.clear();
    m_rowOfFile.clear();
    if (!m_data) return;
    const CFolderData& data = *m_data;
    const std::size_t nFolders = data.totals.folders.size();
    m_children.resize(nFolders);
    // Folder 0 is nobody's child, so its row stays at this 0, which is the row index gives it.
    m_rowOfFolder.assign(nFolders, 0);
    m_rowOfFile.assign(data.files.size(), 0);

    const int nColumn = m_nSortColumn;
    const bool bDescending = m_sortOrder == Qt::DescendingOrder;
    const auto name = [&](FolderEntry entry) -> const std::string& {
        return entry.bFile ? data.files[static_cast<std::size_t>(entry.nIndex)].strName
                           : data.Folder(entry.nIndex).strName;
    };
    const auto less = [&](FolderEntry a, FolderEntry b) {
        if (nColumn == kFolderName) {
            const int nOrder = CompareNames(name(a), name(b));
            if (nOrder != 0) return bDescending ? nOrder > 0 : nOrder < 0;
        } else {
            const std::int64_t x = Count(a, nColumn), y = Count(b, nColumn);
            if (x != y) return bDescending ? x > y : x < y;
        }
        // Ties put more code first, then more total lines, whichever way the column is sorted. In
        // the Files column, where files are 1 apiece, a file with 200 code lines thus comes before
        // one with 50 even in ascending order.
        const auto keyA = std::make_tuple(Count(a, kFolderCode), Count(a, kFolderTotal));
        const auto keyB = std::make_tuple(Count(b, kFolderCode), Count(b, kFolderTotal));
        if (keyA != keyB) return keyB < keyA;
        // Exact bytes settle what is left, such as "README" and "readme", which CompareNames calls
        // equal.
        return name(a) < name(b);
    };
    for (std::size_t folder = 0; folder < nFolders; ++folder) {
        const FolderNode& node = data.totals.folders[folder];
        std::vector<FolderEntry>& children = m_children[folder];
        children.reserve(node.subfolders.size() + node.files.size());
        for (std::int32_t sub : node.subfolders) children.push_back({false, sub});
        for (std::size_t file : node.files)
            children.push_back({true, static_cast<std::int32_t>(file)});
        std::sort(children.begin(), children.end(), less);
        // Records the way back from entry to row, which IndexOf needs; it must follow the sort.
        for (std::size_t row = 0; row < children.size(); ++row) {
            const FolderEntry entry = children[row];
            (entry.bFile ? m_rowOfFile : m_rowOfFolder)[static_cast<std::size_t>(entry.nIndex)] =
                static_cast<int>(row);
        }
    }
}
