// The results list (control IDC_RESULT_LIST): one row per counted file, the only store of the rows,
// read back by the writers as a row source in the order shown. A double-click opens the row's file;
// a click on a heading sorts by its column. Row numbers are rows as shown.
#pragma once

#include "core/export/RowSource.h"
#include "gui/app/ResultRows.h"

#include <QPersistentModelIndex>
#include <QTableView>
#include <QTimer>

class QMenu;

class CResultList : public QTableView, public IRowSource {
    Q_OBJECT
public:
    explicit CResultList(QWidget* pParent = nullptr);

    // Grid lines, whole-row selection and hot-track selection.
    void SetExtendedStyle();
    void InsertColumn(int nColumn, const QString& heading, Qt::Alignment alignment, int nWidth);

    // Rows are appended by the counting run; AddRow's rows appear at the next RedrawNewRows.
    void AddRow(const CountedFile& file, const QIcon& icon);
    void RedrawNewRows();
    // Every row, and with them the image list of their icons: a new run starts a fresh one.
    void DeleteAllItems();
    int GetImageCount() const { return m_rows.ImageCount(); }

    // The heading of a column as it is painted, cut or whole.
    QString PaintedHeading(int nColumn) const;

    // Shows only the rows whose path or type holds text (see CRowFilter); empty, every row.
    // The selected rows still shown stay selected.
    void SetFilter(const QString& text);
    // With a comparison file by file, only the rows added, changed or removed too.
    void SetChangedOnly(bool bChangedOnly);
    bool IsFiltered() const { return m_rows.IsFiltered(); }

    // The run compared with an earlier one (null clears it): change columns after the run's,
    // and the files gone as marked rows after its rows, outside the row source. DeleteAllItems
    // clears it too.
    void SetComparison(std::shared_ptr<const CListComparison> pComparison);
    const std::shared_ptr<const CListComparison>& Comparison() const { return m_rows.Comparison(); }
    // The rows shown, the removed ones after the run's.
    int GetShownRowCount() const { return m_rows.rowCount(); }
    // Every row of the run so far, shown or not.
    int GetAllItemCount() const { return static_cast<int>(m_rows.StoredRowCount()); }
    // Every row of the run, in the order counted, whatever the filter shows.
    const CRowStore& StoredRows() const { return m_rows.Store(); }

    // A click on a heading: sorted by its column, then the other way, then as counted again.
    // The heading shows the direction.
    void OnHeadingClick(int nColumn);
    // Sorts the rows appended since the order was chosen in with the others; the run calls it
    // at its end, having appended its rows as they came.
    void ResortRows() { m_rows.ApplySort(); }

    // The rows shown.
    int GetItemCount() const { return static_cast<int>(m_rows.RowCount()); }
    QString GetItemText(int nRow, int nColumn) const;
    // The first selected row, -1 when none.
    int GetFirstSelectedRow() const;

    // Ctrl+C: the selected rows, as shown, as tab-separated text under a line of the column
    // headings, so that they paste into a spreadsheet as cells. Nothing selected copies nothing.
    void CopySelectedRows();
    QString SelectedRowsText() const;

    // The path a double-click on nRow opens: its folder, the platform's separator, its name, as
    // the bytes the walk found, which need not be valid UTF-8; and the same decoded for display.
    QByteArray RowNativePath(int nRow) const;
    QString RowPath(int nRow) const { return QString::fromUtf8(RowNativePath(nRow)); }

    // IRowSource
    std::size_t RowCount() const override { return m_rows.RowCount(); }
    RowView Row(std::size_t nRow) const override { return m_rows.Row(nRow); }
    CountMode Mode() const override { return m_rows.Mode(); }
    // How the rows to come are counted.
    void SetMode(CountMode mode) { m_rows.SetMode(mode); }
    const RunOptions* Options() const override { return m_rows.Options(); }
    void SetOptions(std::optional<RunOptions> options) { m_rows.SetOptions(std::move(options)); }

    // What a double-click does once the row is selected.
    void OnLButtonDblClk();

    // The row's menu, for nRow (-1 for none): Open (as a double-click), Open containing folder,
    // Copy path, Copy and Summary. The context menu shows it for the row under the pointer.
    void FillRowMenu(QMenu& menu, int nRow);
    // Opens nRow's file as a double-click does, or shows it in its folder in the file manager.
    void OpenRow(int nRow);
    void ShowRowInFolder(int nRow);
    // The full paths of the selected rows as shown, one a line, onto the clipboard.
    void CopySelectedPaths();

signals:
    // "Summary" in the context menu.
    void SummaryRequested();

protected:
    // Home and End go to the first and last row and select it, with or without Ctrl.
    QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;
    void keyPressEvent(QKeyEvent* pEvent) override;
    // The row's menu, for the row under the pointer.
    void contextMenuEvent(QContextMenuEvent* pEvent) override;
    void mouseDoubleClickEvent(QMouseEvent* pEvent) override;
    void mouseMoveEvent(QMouseEvent* pEvent) override;
    void leaveEvent(QEvent* pEvent) override;
    // The columns fill the list's width: see FitColumns.
    void updateGeometries() override;
    void changeEvent(QEvent* pEvent) override;
    // The width of the column's widest cell among all rows shown, for a double-click on the
    // heading's edge.
    int sizeHintForColumn(int nColumn) const override;

private:
    // The count and type columns as wide as their headings with the sort mark and their widest
    // cells; File Name and Path Name at least as InsertColumn made them, the room left going to
    // Path Name until its longest folder shows, then to File Name, then to Path Name. A column
    // resized by hand keeps its width.
    void FitColumns();
    void OnSectionResized(int nColumn, int nOldSize, int nNewSize);
    int CellWidth(int nColumn, const QString& text) const;
    // The width of the likely widest cell of the column (see CResultRows::LongestTextRow).
    int ContentWidth(int nColumn) const;
    QString StoredCellText(std::size_t nStored, int nColumn) const;
    // Runs change on the rows shown, keeping the selected rows still shown selected.
    template <class Change>
    void KeepingSelection(Change&& change);
    // The columns' widths for as many columns as the model has now.
    void MatchColumnWidths();

    CResultRows m_rows;
    std::vector<int> m_baseWidths;  // as InsertColumn was given them
    std::vector<int> m_userWidths;  // -1 unless resized by hand
    struct Measured {
        std::int64_t nKey = -1;  // the largest number, or the stored row of the longest text
        int nWidth = 0;
    };
    // The widest cell of each column, measured; measured anew when the font or style changes.
    mutable std::vector<Measured> m_measured;
    bool m_bFitting = false;
    QTimer m_hoverTimer;  // hot-track selection: the row under a resting pointer is selected
    QPersistentModelIndex m_hoverIndex;
};
