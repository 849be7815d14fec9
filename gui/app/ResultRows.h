// The rows of the results list: the run's row store, with the icon of each row and the order the
// list shows them in. Rows are appended in batches and only ever cleared as a whole. They are
// stored in the order they were counted and shown in that order or sorted by a column; every row
// number outside this class is a row as shown.
#pragma once

#include "core/run/RowStore.h"

#include <QAbstractTableModel>
#include <QIcon>
#include <QString>

#include <cstdint>
#include <unordered_map>
#include <vector>

class CResultRows : public QAbstractTableModel, public IRowSource {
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
    void AppendRow(const CountedFile& file, const QIcon& icon);
    void PublishRows();
    void Clear();  // every row and the image list; the order chosen stays for the next rows

    // Shows the rows sorted by nColumn: the four counts as numbers, the texts without regard to
    // case, rows of equal keys in the order they were counted. nColumn -1 shows them as counted.
    // Rows published later are appended as they come, until the next ApplySort.
    void SortBy(int nColumn, Qt::SortOrder order);
    void ApplySort();
    int SortColumn() const { return m_nSortColumn; }
    Qt::SortOrder SortOrder() const { return m_sortOrder; }

    // IRowSource: every stored row (published or not yet), in the order shown.
    std::size_t RowCount() const override { return m_store.RowCount(); }
    RowView Row(std::size_t nRow) const override { return m_store.Row(StoredRow(nRow)); }
    CountMode Mode() const override { return m_store.Mode(); }
    void SetMode(CountMode mode) { m_store.SetMode(mode); }

    int ImageCount() const { return static_cast<int>(m_images.size()); }
    const QIcon& RowIcon(std::size_t nRow) const { return m_images[m_imageOfRow[StoredRow(nRow)]]; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    std::size_t StoredRow(std::size_t nShown) const {
        return m_order.empty() || nShown >= m_order.size() ? nShown : m_order[nShown];
    }

    std::vector<Column> m_columns;
    CRowStore m_store;                    // in counting order
    std::vector<std::uint32_t> m_imageOfRow;  // by stored row
    std::vector<std::uint32_t> m_order;  // shown row to stored row; empty while as counted
    int m_nSortColumn = -1;
    Qt::SortOrder m_sortOrder = Qt::AscendingOrder;
    std::vector<QIcon> m_images;
    std::unordered_map<qint64, std::uint32_t> m_imageIndex;  // by the icon's cache key
    int m_nPublished = 0;
};
