// The rows of the results list, stored compactly: names and numbers in one text arena, folders
// and type names kept once each. Rows are appended in batches and only ever cleared as a whole.
// They are stored in the order they were counted and shown in that order or sorted by a column;
// every row number outside this class is a row as shown.
#pragma once

#include "core/run/CountHost.h"

#include <QAbstractTableModel>
#include <QIcon>
#include <QString>

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

class CResultRows : public QAbstractTableModel {
    Q_OBJECT
public:
    struct Column {
        QString strHeading;
        Qt::Alignment alignment;
    };

    explicit CResultRows(QObject* pParent = nullptr);

    void SetColumns(std::vector<Column> columns);

    // Stores a row at the end; it becomes visible (one insertion for the whole batch) at the
    // next PublishRows. The icon goes into the image list of the current run.
    void AppendRow(const FileRow& row, const QIcon& icon);
    void PublishRows();
    void Clear();  // every row and the image list; the order chosen stays for the next rows
    void Reserve(std::int64_t nRows);

    // Shows the rows sorted by nColumn: the four counts as numbers, the texts without regard to
    // case, rows of equal keys in the order they were counted. nColumn -1 shows them as counted.
    // Rows published later are appended as they come, until the next ApplySort.
    void SortBy(int nColumn, Qt::SortOrder order);
    void ApplySort();
    int SortColumn() const { return m_nSortColumn; }
    Qt::SortOrder SortOrder() const { return m_sortOrder; }

    std::size_t Size() const { return m_rows.size(); }
    std::string_view Cell(std::size_t nRow, int nColumn) const;
    int ImageCount() const { return static_cast<int>(m_images.size()); }
    const QIcon& RowIcon(std::size_t nRow) const {
        return m_images[m_rows[StoredRow(nRow)].nImage];
    }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    // Columns 0 and 2..5 live in the arena; 1 and 6 are indices into the string pools.
    static constexpr int kArenaCells[] = {FileRow::kName, FileRow::kTotal, FileRow::kCode,
                                          FileRow::kComment, FileRow::kBlank};
    struct Row {
        std::uint64_t nOffset;
        std::uint16_t nLength[5];
        std::uint32_t nFolder;
        std::uint32_t nType;
        std::uint32_t nImage;
    };
    struct Pool {
        std::vector<std::string> texts;
        std::unordered_map<std::string, std::uint32_t> index;
        std::uint32_t Intern(const std::string& text);
    };

    std::size_t StoredRow(std::size_t nShown) const {
        return m_order.empty() || nShown >= m_order.size() ? nShown : m_order[nShown];
    }
    std::string_view StoredCell(std::size_t nStored, int nColumn) const;

    std::vector<Column> m_columns;
    std::vector<Row> m_rows;             // in counting order
    std::vector<std::uint32_t> m_order;  // shown row to stored row; empty while as counted
    int m_nSortColumn = -1;
    Qt::SortOrder m_sortOrder = Qt::AscendingOrder;
    std::string m_arena;
    Pool m_folders;
    Pool m_types;
    std::vector<QIcon> m_images;
    std::unordered_map<qint64, std::uint32_t> m_imageIndex;  // by the icon's cache key
    int m_nPublished = 0;
};
