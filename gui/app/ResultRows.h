// The rows of the results list: the run's row store, with the icon of each row and the order the
// list shows them in. Rows are appended in batches and only ever cleared as a whole. They are
// stored in the order they were counted and shown in that order or sorted by a column, all of
// them or those a filter lets through; every row number outside this class is a row as shown.
#pragma once

#include "core/run/RowFilter.h"
#include "core/run/RowStore.h"
#include "gui/app/ChangeColumns.h"

#include <QAbstractTableModel>
#include <QIcon>
#include <QString>

#include <cstdint>
#include <memory>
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

    // Shows only the rows the filter lets through (see CRowFilter), in the order chosen; an
    // empty text shows them all. Rows published later are filtered as they come. The model is
    // reset: the caller keeps the selection.
    void SetFilter(const QString& text);
    // With a comparison by file: only the rows added, changed or removed, as well.
    void SetChangedOnly(bool bChangedOnly);
    bool IsChangedOnly() const { return m_bChangedOnly; }
    bool IsFiltered() const { return !m_filter.IsEmpty() || ChangedOnlyApplies(); }

    // A comparison with an earlier run: its change columns after the run's, and the files gone
    // as marked rows after the run's rows (outside the row source, so that what is saved and
    // summed stays the run's). Null clears it; Clear does too. The model is reset.
    void SetComparison(std::shared_ptr<const CListComparison> pComparison);
    const std::shared_ptr<const CListComparison>& Comparison() const { return m_pComparison; }
    // The removed rows shown, after RowCount's rows.
    std::size_t ShownRemovedCount() const { return m_removedShown.size(); }
    // A cell's text as shown, of a run's row or a removed one, any column.
    QString CellString(std::size_t nShown, int nColumn) const;
    // Every stored row, shown or not.
    std::size_t StoredRowCount() const { return m_store.RowCount(); }
    // The stored row of a row as shown, for keeping a selection across a change of the filter;
    // a removed row's is past the stored rows, StoredRowCount() plus its place among them.
    std::size_t StoredRowOf(std::size_t nShown) const {
        return nShown >= RowCount() && nShown - RowCount() < m_removedShown.size()
                   ? m_store.RowCount() + m_removedShown[nShown - RowCount()]
                   : StoredRow(nShown);
    }

    // IRowSource, in the order shown: unfiltered, every stored row (published or not yet);
    // filtered, the rows shown.
    std::size_t RowCount() const override {
        return IsFiltered() ? m_order.size() : m_store.RowCount();
    }
    RowView Row(std::size_t nRow) const override { return m_store.Row(StoredRow(nRow)); }
    CountMode Mode() const override { return m_store.Mode(); }
    void SetMode(CountMode mode) { m_store.SetMode(mode); }
    const RunOptions* Options() const override { return m_store.Options(); }
    void SetOptions(std::optional<RunOptions> options) { m_store.SetOptions(std::move(options)); }

    // What the widest cell of a column is likely to hold, for fitting the columns as rows come:
    // the largest count of a count column, and the stored row with the longest text (in bytes)
    // of a text column; -1 without rows.
    std::int64_t LargestCount(int nColumn) const {
        return IsCountColumn(nColumn) ? m_largestCount[nColumn - kTotalColumn] : 0;
    }
    std::int64_t LongestTextRow(int nColumn) const;
    const CRowStore& Store() const { return m_store; }

    int ImageCount() const { return static_cast<int>(m_images.size()); }
    const QIcon& RowIcon(std::size_t nRow) const { return m_images[m_imageOfRow[StoredRow(nRow)]]; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    bool ChangedOnlyApplies() const {
        return m_bChangedOnly && m_pComparison && m_pComparison->ByFile();
    }
    // The run's seven columns, and the change columns while compared file by file.
    int ShownColumnCount() const;
    // m_order and the removed rows for the filter and order chosen.
    void ChooseShown();
    // Whether the filter (and the changed-only choice) lets the stored row through.
    bool Shows(std::size_t nStored) const;
    // The removed rows to show, sorted as the run's rows are.
    void ChooseRemovedRows();
    // m_order holds the rows shown while they are sorted or filtered.
    bool IsOrdered() const { return m_nSortColumn >= 0 || IsFiltered(); }
    // While not ordered, m_order is empty.
    std::size_t StoredRow(std::size_t nShown) const {
        return nShown < m_order.size() ? m_order[nShown] : nShown;
    }
    // The published stored rows to show, in counting order.
    std::vector<std::uint32_t> ShownRows() const;
    // Sorts stored rows by the column chosen; leaves them as they are without one.
    void SortShown(std::vector<std::uint32_t>& order) const;

    std::vector<Column> m_columns;
    CRowStore m_store;                        // in counting order
    std::vector<std::uint32_t> m_imageOfRow;  // by stored row
    std::vector<std::uint32_t> m_order;       // shown row to stored row, while ordered
    CRowFilter m_filter;
    bool m_bChangedOnly = false;
    std::shared_ptr<const CListComparison> m_pComparison;
    std::vector<std::uint32_t> m_removedShown;  // places in the comparison's removed rows
    int m_nSortColumn = -1;
    Qt::SortOrder m_sortOrder = Qt::AscendingOrder;
    std::vector<QIcon> m_images;
    std::unordered_map<qint64, std::uint32_t> m_imageIndex;  // by the icon's cache key
    int m_nPublished = 0;
    std::int64_t m_largestCount[kBlankColumn - kTotalColumn + 1] = {};
    std::int64_t m_longestRow[3] = {-1, -1, -1};  // name, folder, type
    std::size_t m_longestLength[3] = {};
};
