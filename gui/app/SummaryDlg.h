// The summary of the results list, live while a run goes on: by type, a sortable table of the
// lines of each type with a stacked bar per type; by folder, the Folders view (the tree of the
// counted folders and the map of the code). Opened from the results list's context menu and from
// the window's menu.
#pragma once

#include "core/export/RowSource.h"
#include "core/export/TypeSummary.h"
#include "gui/app/SummaryColors.h"
#include "gui/ui/Hook.h"

#include <QAbstractTableModel>
#include <QColor>
#include <QDialog>
#include <QStyledItemDelegate>
#include <QTimer>

#include <cstdint>
#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

class CListComparison;
struct TypeChange;

class CFoldersView;
class QLabel;
class QTableView;
class QTabWidget;

// The widths of a bar's three parts, code, comment and blank, in pixels: each class's lines
// against `scale` lines spread over `width` pixels. Rounded at each part's end, so that the
// parts together are as wide as all three classes' lines.
struct SummaryBar {
    int nCode = 0;
    int nComment = 0;
    int nBlank = 0;
};
SummaryBar SummaryBarWidths(const SummaryRow& row, std::int64_t scale, int width);

// The rows of the summary, then its total, which stays last however the rows are sorted.
class CSummaryModel : public QAbstractTableModel {
    Q_OBJECT
public:
    static constexpr int kBarColumn = kSummaryColumnCount;  // the bars, after the shares
    // With a comparison, the change of files and of each class of lines, after the bars.
    static constexpr int kFilesChangeColumn = kBarColumn + 1;
    static constexpr int kChangeColumnsEnd = kFilesChangeColumn + 5;

    explicit CSummaryModel(QObject* pParent = nullptr);

    // New rows, sorted as the rows were sorted last; each type has its swatch in colors, which
    // must outlive the model.
    void SetSummary(TypeSummary summary, const CTypeColors* pColors = nullptr);
    const TypeSummary& Summary() const { return m_summary; }  // rows in the order shown
    // The changes since an earlier run to show beside the columns (null: none); they must
    // outlive the model or be replaced first.
    void SetChanges(const CListComparison* pComparison);
    // A row's change in column nColumn (files, total, code, comment, blank), 0 without one.
    std::int64_t ChangeAt(int nRow, int nColumn) const;
    // The lines a full bar stands for: the total's, so that every bar fits.
    std::int64_t BarScale() const;
    const SummaryRow& RowAt(int nRow) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    // Counts and shares as numbers, the type without regard to case, the bars by their lines;
    // rows of equal keys keep the order of most code first.
    void sort(int nColumn, Qt::SortOrder order) override;

private:
    void SortRows();
    const TypeChange* ChangeOf(const SummaryRow& row, bool bTotal) const;

    TypeSummary m_summary;
    const CListComparison* m_pComparison = nullptr;
    std::unordered_map<std::string, const TypeChange*> m_changeOfType;
    const CTypeColors* m_pColors = nullptr;
    int m_nSortColumn = kSummaryCode;
    Qt::SortOrder m_sortOrder = Qt::DescendingOrder;
};

// Paints the bar column: code, comment and blank side by side in the legend's colours.
class CSummaryBarDelegate : public QStyledItemDelegate {
public:
    explicit CSummaryBarDelegate(const CSummaryModel& model, QObject* pParent = nullptr)
        : QStyledItemDelegate(pParent), m_model(model) {}
    void paint(QPainter* pPainter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;

private:
    const CSummaryModel& m_model;
};

class CSummaryDlg : public QDialog {
    Q_OBJECT
public:
    // rows: the results list; runGoesOn tells whether a run is still adding to it. Both must
    // outlive the dialog.
    CSummaryDlg(const IRowSource& rows, std::function<bool()> runGoesOn,
                QWidget* pParent = nullptr);

    // Runs once the dialog's event loop turns, in place of a person, and must end the dialog.
    static CHook<void(CSummaryDlg&)>& ModalDriverHook();
    int DoModal();

    // The changes since an earlier run beside the columns, by type and in total; the types
    // gone show as rows of no files.
    void SetComparison(std::shared_ptr<const CListComparison> pComparison);

    // Reads the rows again; while the run goes on, the live timer does this.
    void Refresh();
    // "Copy": the table as shown, tab-separated under its headings, onto the clipboard; on the
    // Folders tab, the tree's shown rows.
    void OnCopy();

    const CSummaryModel& Model() const { return m_model; }
    QTableView& Table() const { return *m_pTable; }
    CFoldersView& Folders() const { return *m_pFolders; }
    QTabWidget& Tabs() const { return *m_pTabs; }
    const CTypeColors& TypeColors() const { return m_typeColors; }
    bool IsLive() const { return m_liveTimer.isActive(); }

    static constexpr int kLiveIntervalMs = 500;

protected:
    void showEvent(QShowEvent* pEvent) override;

private:
    void OnLiveTick();

    void RefreshFolders();

    const IRowSource& m_rows;
    std::shared_ptr<const CListComparison> m_pComparison;
    std::function<bool()> m_runGoesOn;
    CSummaryModel m_model;
    CTypeColors m_typeColors;
    QTabWidget* m_pTabs = nullptr;
    QTableView* m_pTable = nullptr;
    CFoldersView* m_pFolders = nullptr;
    bool m_bFoldersStale = true;  // the rows changed since the Folders tab last read them
    QLabel* m_pState = nullptr;
    QTimer m_liveTimer;
};
