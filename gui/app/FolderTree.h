// The folder tree of the Folders view: what the view shows of a run, read from its rows, and the
// tree model of its folders and files with their counts.
#pragma once

#include "core/export/FolderTotals.h"
#include "gui/app/SummaryColors.h"

#include <QAbstractItemModel>
#include <QIcon>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// The totals by folder of a run with each file's name, type and counts, copied from the rows so
// that the view holds on to nothing of the list's.
struct CFolderData {
    struct File {
        std::string strName;
        std::uint32_t nType = 0;  // into types
        FileStats stats;
    };

    FolderTotals totals;
    std::vector<File> files;  // by row of the source; totals.folderOfRow says where each is
    std::vector<std::string> types;

    static std::shared_ptr<const CFolderData> Read(const IRowSource& rows);

    // The full path of a file, as its folder and name make it.
    std::string FilePath(std::size_t nFile) const;
    // The path below the root of a folder or file.
    std::string RelativeFilePath(std::size_t nFile) const;
    std::int32_t FolderOfFile(std::size_t nFile) const { return totals.folderOfRow[nFile]; }
    const FolderNode& Folder(std::int32_t nFolder) const {
        return totals.folders[static_cast<std::size_t>(nFolder)];
    }
};

// An entry of the tree or the map: a folder or a file.
struct FolderEntry {
    bool bFile = false;
    std::int32_t nIndex = -1;  // the folder's, or the file's row

    bool IsValid() const { return nIndex >= 0; }
    friend bool operator==(const FolderEntry&, const FolderEntry&) = default;
};

// The counted folders as a tree: the root alone at the top, each folder's subfolders and files
// below it, sorted together by a column (largest code first to begin with). Counts of a folder
// include its subfolders.
class CFolderTreeModel : public QAbstractItemModel {
    Q_OBJECT
public:
    explicit CFolderTreeModel(QObject* pParent = nullptr);

    // New data, sorted as the rows were sorted last; colors must outlive the model.
    void SetData(std::shared_ptr<const CFolderData> data, const CTypeColors* pColors);
    const std::shared_ptr<const CFolderData>& Data() const { return m_data; }

    FolderEntry EntryAt(const QModelIndex& index) const;
    QModelIndex IndexOf(FolderEntry entry, int nColumn = 0) const;
    // An entry by its path (a folder's, or a file's full path), for keeping a selection or the
    // open folders over a refresh.
    FolderEntry EntryOfPath(const std::string& path) const;
    std::string PathOf(FolderEntry entry) const;

    int SortColumn() const { return m_nSortColumn; }
    Qt::SortOrder SortOrder() const { return m_sortOrder; }

    QModelIndex index(int nRow, int nColumn, const QModelIndex& parent = {}) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    // Counts as numbers, names without regard to case; equal keys go most code first, then by
    // name.
    void sort(int nColumn, Qt::SortOrder order) override;

    // The counts of an entry in one of the folder columns (for a file, Files is 1).
    std::int64_t Count(FolderEntry entry, int nColumn) const;
    QString Name(FolderEntry entry) const;

private:
    static quintptr IdOf(FolderEntry entry) {
        return (static_cast<quintptr>(entry.nIndex) << 1) | (entry.bFile ? 1 : 0);
    }
    static FolderEntry EntryOfId(quintptr id) {
        return {(id & 1) != 0, static_cast<std::int32_t>(id >> 1)};
    }
    void SortChildren();
    int RowOf(FolderEntry entry) const;

    std::shared_ptr<const CFolderData> m_data;
    const CTypeColors* m_pColors = nullptr;
    std::vector<std::vector<FolderEntry>> m_children;  // by folder, in the order shown
    std::vector<int> m_rowOfFolder;
    std::vector<int> m_rowOfFile;
    int m_nSortColumn = kFolderCode;
    Qt::SortOrder m_sortOrder = Qt::DescendingOrder;
    QIcon m_folderIcon;
};
