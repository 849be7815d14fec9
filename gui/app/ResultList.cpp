#include "gui/app/ResultList.h"

#include "core/export/RowSource.h"

#include "gui/ui/MessageBox.h"
#include "gui/ui/Shell.h"
#include "gui/ui/StringResource.h"

#include <QClipboard>
#include <QContextMenuEvent>
#include <QDir>
#include <QGuiApplication>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QStyleOptionHeader>
#include <QStyledItemDelegate>

#include <limits>
#include <unordered_set>

namespace {
// How long the pointer rests on a row before hot tracking selects it.
constexpr int kHoverMs = 400;

// A heading wider than its column keeps its start and ends in an ellipsis; drawn whole, a
// right-aligned one would lose its first letters instead.
class CElidingHeader : public QHeaderView {
public:
    explicit CElidingHeader(QWidget* pParent) : QHeaderView(Qt::Horizontal, pParent) {
        setSectionsClickable(true);
    }

    // The text the heading is painted with.
    QString PaintedText(int nLogical) const {
        QStyleOptionHeader option;
        initStyleOption(&option);
        initStyleOptionForIndex(&option, nLogical);
        return option.text;
    }

protected:
    void initStyleOptionForIndex(QStyleOptionHeader* pOption, int nLogical) const override {
        QHeaderView::initStyleOptionForIndex(pOption, nLogical);
        QStyleOptionHeader label = *pOption;
        label.rect = QRect(0, 0, sectionSize(nLogical), height());
        const int nWidth = style()->subElementRect(QStyle::SE_HeaderLabel, &label, this).width();
        pOption->text = pOption->fontMetrics.elidedText(pOption->text, Qt::ElideRight, nWidth);
    }
    // Room for the sort mark too, shown or not: a click on the heading must not cut it.
    QSize sectionSizeFromContents(int nLogical) const override {
        QStyleOptionHeader option;
        initStyleOption(&option);
        option.section = nLogical;
        option.text = model()->headerData(nLogical, orientation(), Qt::DisplayRole).toString();
        option.sortIndicator = QStyleOptionHeader::SortDown;
        return style()->sizeFromContents(QStyle::CT_HeaderSection, &option, QSize(), this);
    }
};

// Paths differ at their ends, so a path too long for its column keeps its start and its end.
class CMiddleElidingDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    void initStyleOption(QStyleOptionViewItem* pOption, const QModelIndex& index) const override {
        QStyledItemDelegate::initStyleOption(pOption, index);
        pOption->textElideMode = Qt::ElideMiddle;
    }
};

}  // namespace

CResultList::CResultList(QWidget* pParent) : QTableView(pParent), m_rows(this) {
    setHorizontalHeader(new CElidingHeader(this));
    setModel(&m_rows);
    verticalHeader()->hide();
    // Fixed row heights keep a list of a hundred thousand rows as quick as a short one.
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 4);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    setIconSize(QSize(16, 16));
    setWordWrap(false);
    setEditTriggers(NoEditTriggers);
    setSelectionMode(ExtendedSelection);
    setShowGrid(false);
    setTabKeyNavigation(false);
    setItemDelegateForColumn(kFolderColumn, new CMiddleElidingDelegate(this));
    horizontalHeader()->setSortIndicatorShown(false);
    connect(horizontalHeader(), &QHeaderView::sectionClicked, this, &CResultList::OnHeadingClick);
    connect(horizontalHeader(), &QHeaderView::sectionResized, this, &CResultList::OnSectionResized);
    m_hoverTimer.setSingleShot(true);
    m_hoverTimer.setInterval(kHoverMs);
    connect(&m_hoverTimer, &QTimer::timeout, this, [this] {
        if (m_hoverIndex.isValid()) {
            selectionModel()->setCurrentIndex(
                m_hoverIndex, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        }
    });
}

void CResultList::SetExtendedStyle() {
    setShowGrid(true);
    setSelectionBehavior(SelectRows);
    // The pointer's moves reach the view through its viewport.
    viewport()->setMouseTracking(true);
}

void CResultList::InsertColumn(int nColumn, const QString& heading, Qt::Alignment alignment,
                               int nWidth) {
    std::vector<CResultRows::Column> columns;
    for (int i = 0; i < m_rows.columnCount(); ++i) {
        columns.push_back(
            {m_rows.headerData(i, Qt::Horizontal, Qt::DisplayRole).toString(),
             Qt::Alignment(m_rows.headerData(i, Qt::Horizontal, Qt::TextAlignmentRole).toInt()) &
                 Qt::AlignHorizontal_Mask});
    }
    nColumn = std::clamp(nColumn, 0, static_cast<int>(columns.size()));
    columns.insert(columns.begin() + nColumn, {heading, alignment});
    m_baseWidths.insert(m_baseWidths.begin() + nColumn, nWidth);
    m_userWidths.insert(m_userWidths.begin() + nColumn, -1);
    m_rows.SetColumns(std::move(columns));
    m_measured.assign(m_baseWidths.size(), {});
    FitColumns();
}

namespace {

bool IsStretchColumn(int nColumn) { return nColumn == kNameColumn || nColumn == kFolderColumn; }

}  // namespace

int CResultList::CellWidth(int nColumn, const QString& text) const {
    // What the delegate asks of the style for a cell of this text, without the cell.
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    option.text = text;
    option.features |= QStyleOptionViewItem::HasDisplay;
    if (nColumn == kNameColumn) {
        option.features |= QStyleOptionViewItem::HasDecoration;
        option.decorationSize = iconSize();
    }
    const int nWidth =
        style()->sizeFromContents(QStyle::CT_ItemViewItem, &option, QSize(), this).width();
    return nWidth + (showGrid() ? 1 : 0);
}

QString CResultList::StoredCellText(std::size_t nStored, int nColumn) const {
    CellDigits digits;
    const std::string_view text = CellText(m_rows.Store().Row(nStored), nColumn, digits);
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

int CResultList::ContentWidth(int nColumn) const {
    if (nColumn < 0 || nColumn >= static_cast<int>(m_measured.size())) return 0;
    // Measured once for each new largest number or longest text: the run asks after every
    // batch.
    Measured& measured = m_measured[static_cast<std::size_t>(nColumn)];
    if (IsCountColumn(nColumn)) {
        if (m_rows.StoredRowCount() == 0) return 0;
        const std::int64_t nLargest = m_rows.LargestCount(nColumn);
        if (measured.nKey != nLargest)
            measured = {nLargest, CellWidth(nColumn, QString::number(nLargest))};
        return measured.nWidth;
    }
    const std::int64_t nRow = m_rows.LongestTextRow(nColumn);
    if (nRow < 0) return 0;
    if (measured.nKey != nRow) {
        measured = {nRow,
                    CellWidth(nColumn, StoredCellText(static_cast<std::size_t>(nRow), nColumn))};
    }
    return measured.nWidth;
}

int CResultList::sizeHintForColumn(int nColumn) const {
    // Fitted by a double-click on the heading's edge: every row shown, not only those on the
    // screen. The folders and types come from the store's pools, so each distinct one is
    // measured once; a name of less than half the bytes of the longest is not wider than it.
    if (nColumn < 0 || nColumn >= kColumnCount) return QTableView::sizeHintForColumn(nColumn);
    if (IsCountColumn(nColumn)) {
        std::int64_t nLargest = 0;
        for (std::size_t i = 0; i < m_rows.RowCount(); ++i)
            nLargest = std::max(nLargest, m_rows.Row(i).Count(nColumn));
        return m_rows.RowCount() == 0 ? 0 : CellWidth(nColumn, QString::number(nLargest));
    }
    std::size_t nLongest = 0;
    for (std::size_t i = 0; i < m_rows.RowCount(); ++i) {
        CellDigits digits;
        nLongest = std::max(nLongest, CellText(m_rows.Row(i), nColumn, digits).size());
    }
    std::unordered_set<const char*> seen;
    int nWidest = 0;
    for (std::size_t i = 0; i < m_rows.RowCount(); ++i) {
        CellDigits digits;
        const std::string_view text = CellText(m_rows.Row(i), nColumn, digits);
        if (2 * text.size() < nLongest) continue;
        if (nColumn != kNameColumn && !seen.insert(text.data()).second) continue;
        nWidest = std::max(
            nWidest, CellWidth(nColumn, QString::fromUtf8(text.data(),
                                                          static_cast<qsizetype>(text.size()))));
    }
    return nWidest;
}

void CResultList::FitColumns() {
    const int nColumns = m_rows.columnCount();
    if (m_bFitting || nColumns == 0 || nColumns != static_cast<int>(m_baseWidths.size())) return;
    m_bFitting = true;
    QHeaderView* pHeader = horizontalHeader();
    std::vector<int> widths(static_cast<std::size_t>(nColumns));
    for (int i = 0; i < nColumns; ++i) {
        const auto c = static_cast<std::size_t>(i);
        if (m_userWidths[c] >= 0) {
            widths[c] = m_userWidths[c];
        } else if (IsStretchColumn(i)) {
            widths[c] = m_baseWidths[c];
        } else {
            // The heading whole, with its sort mark, and the longest text or number.
            widths[c] = std::max(pHeader->sectionSizeHint(i), ContentWidth(i));
            if (!IsCountColumn(i)) widths[c] = std::max(widths[c], m_baseWidths[c]);
        }
    }
    // The room left goes to the path until it shows its longest folder, then to the name until
    // it shows its longest, then to the path again, so that the list has no empty end.
    int nExtra = viewport()->width();
    for (int nWidth : widths) nExtra -= nWidth;
    auto grow = [&](int nColumn, int nUpTo) {
        const auto c = static_cast<std::size_t>(nColumn);
        if (nColumn >= nColumns || m_userWidths[c] >= 0 || nExtra <= 0) return;
        const int nGrowth = std::min(nExtra, std::max(0, nUpTo - widths[c]));
        widths[c] += nGrowth;
        nExtra -= nGrowth;
    };
    grow(kFolderColumn, ContentWidth(kFolderColumn));
    grow(kNameColumn, ContentWidth(kNameColumn));
    grow(kFolderColumn, std::numeric_limits<int>::max());
    grow(kNameColumn, std::numeric_limits<int>::max());
    for (int i = 0; i < nColumns; ++i) {
        if (pHeader->sectionSize(i) != widths[static_cast<std::size_t>(i)])
            pHeader->resizeSection(i, widths[static_cast<std::size_t>(i)]);
    }
    m_bFitting = false;
}

void CResultList::updateGeometries() {
    QTableView::updateGeometries();
    FitColumns();
}

void CResultList::changeEvent(QEvent* pEvent) {
    QTableView::changeEvent(pEvent);
    if (pEvent->type() == QEvent::FontChange || pEvent->type() == QEvent::StyleChange) {
        m_measured.assign(m_measured.size(), {});
        FitColumns();
    }
}

void CResultList::OnSectionResized(int nColumn, int, int nNewSize) {
    // By hand, or fitted by a double-click on its edge: the column keeps that width, and the
    // others share what is left.
    if (m_bFitting || nColumn < 0 || nColumn >= static_cast<int>(m_userWidths.size())) return;
    m_userWidths[static_cast<std::size_t>(nColumn)] = nNewSize;
    FitColumns();
}

void CResultList::OnHeadingClick(int nColumn) {
    if (nColumn != m_rows.SortColumn()) {
        m_rows.SortBy(nColumn, Qt::AscendingOrder);
    } else if (m_rows.SortOrder() == Qt::AscendingOrder) {
        m_rows.SortBy(nColumn, Qt::DescendingOrder);
    } else {
        m_rows.SortBy(-1, Qt::AscendingOrder);
    }
    QHeaderView* pHeader = horizontalHeader();
    pHeader->setSortIndicatorShown(m_rows.SortColumn() >= 0);
    pHeader->setSortIndicator(m_rows.SortColumn(), m_rows.SortOrder());
}

template <class Change>
void CResultList::KeepingSelection(Change&& change) {
    std::vector<std::size_t> selected;
    for (const QModelIndex& index : selectionModel()->selectedRows())
        selected.push_back(m_rows.StoredRowOf(static_cast<std::size_t>(index.row())));
    std::sort(selected.begin(), selected.end());
    const QModelIndex current = currentIndex();
    const std::size_t nCurrent = current.isValid()
                                     ? m_rows.StoredRowOf(static_cast<std::size_t>(current.row()))
                                     : ~std::size_t(0);
    change();
    // One range for every run of selected rows that stand together.
    QItemSelection selection;
    const int nLastColumn = m_rows.columnCount() - 1;
    int nRunStart = -1;
    QModelIndex newCurrent;
    const int nRows = m_rows.rowCount();
    for (int i = 0; i <= nRows; ++i) {
        const std::size_t nStored = i < nRows ? m_rows.StoredRowOf(static_cast<std::size_t>(i)) : 0;
        const bool bSelected =
            i < nRows && std::binary_search(selected.begin(), selected.end(), nStored);
        if (i < nRows && nStored == nCurrent)
            newCurrent = m_rows.index(i, std::max(current.column(), 0));
        if (bSelected && nRunStart < 0) nRunStart = i;
        if (!bSelected && nRunStart >= 0) {
            selection.select(m_rows.index(nRunStart, 0), m_rows.index(i - 1, nLastColumn));
            nRunStart = -1;
        }
    }
    if (newCurrent.isValid())
        selectionModel()->setCurrentIndex(newCurrent, QItemSelectionModel::NoUpdate);
    selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect);
}

void CResultList::SetFilter(const QString& text) {
    KeepingSelection([&] { m_rows.SetFilter(text); });
}

void CResultList::SetChangedOnly(bool bChangedOnly) {
    KeepingSelection([&] { m_rows.SetChangedOnly(bChangedOnly); });
}

void CResultList::MatchColumnWidths() {
    const auto nColumns = static_cast<std::size_t>(m_rows.columnCount());
    // The change columns are as wide as their headings or their widest change.
    m_baseWidths.resize(nColumns, 0);
    m_userWidths.resize(nColumns, -1);
    m_measured.assign(nColumns, {});
    if (nColumns > static_cast<std::size_t>(kFileChangeColumn)) {
        m_baseWidths[kFileChangeColumn] = CellWidth(
            kFileChangeColumn, QString::fromLatin1(FileChangeName(FileChange::Unchanged)));
    }
    FitColumns();
}

void CResultList::SetComparison(std::shared_ptr<const CListComparison> pComparison) {
    KeepingSelection([&] { m_rows.SetComparison(std::move(pComparison)); });
    MatchColumnWidths();
    QHeaderView* pHeader = horizontalHeader();
    pHeader->setSortIndicatorShown(m_rows.SortColumn() >= 0);
    pHeader->setSortIndicator(m_rows.SortColumn(), m_rows.SortOrder());
}

void CResultList::AddRow(const CountedFile& file, const QIcon& icon) {
    m_rows.AppendRow(file, icon);
}

void CResultList::RedrawNewRows() {
    m_rows.PublishRows();
    FitColumns();
}

void CResultList::DeleteAllItems() {
    const bool bCompared = m_rows.Comparison() != nullptr;
    m_rows.Clear();
    if (bCompared) {
        MatchColumnWidths();
        horizontalHeader()->setSortIndicatorShown(m_rows.SortColumn() >= 0);
    }
    FitColumns();
}

QString CResultList::PaintedHeading(int nColumn) const {
    return static_cast<const CElidingHeader*>(horizontalHeader())->PaintedText(nColumn);
}

QString CResultList::GetItemText(int nRow, int nColumn) const {
    if (nRow < 0) return {};
    if (static_cast<std::size_t>(nRow) >= m_rows.RowCount() || IsChangeColumn(nColumn))
        return m_rows.CellString(static_cast<std::size_t>(nRow), nColumn);
    if (static_cast<std::size_t>(nRow) >= m_rows.RowCount() || nColumn < 0 ||
        nColumn >= kColumnCount) {
        return {};
    }
    CellDigits digits;
    const std::string_view text = CellText(Row(static_cast<std::size_t>(nRow)), nColumn, digits);
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

int CResultList::GetFirstSelectedRow() const {
    int nFirst = -1;
    for (const QModelIndex& index : selectionModel()->selectedIndexes()) {
        if (nFirst == -1 || index.row() < nFirst) nFirst = index.row();
    }
    return nFirst;
}

QByteArray CResultList::RowNativePath(int nRow) const {
    if (nRow < 0) return {};
    if (static_cast<std::size_t>(nRow) >= m_rows.RowCount()) return {};
    const RowView row = Row(static_cast<std::size_t>(nRow));
    const std::string_view folder = row.folder;
    const std::string_view name = row.name;
    QByteArray path(folder.data(), static_cast<qsizetype>(folder.size()));
    path += QDir::separator().toLatin1();
    path.append(name.data(), static_cast<qsizetype>(name.size()));
    return path;
}

void CResultList::OnLButtonDblClk() {
    // A double-click beside the rows opens nothing.
    OpenRow(GetFirstSelectedRow());
}

void CResultList::OpenRow(int nRow) {
    if (nRow < 0 || nRow >= GetItemCount()) return;
    const QByteArray path = RowNativePath(nRow);
    if (ShellOpenFile(path)) return;
    if (OpenInTextEditor(path)) return;
    TallixMessageBox(this, LoadStringResource(IDS_OPEN_FAILED));
}

void CResultList::ShowRowInFolder(int nRow) {
    if (nRow < 0 || nRow >= GetItemCount()) return;
    if (ShowInFileManager(RowNativePath(nRow))) return;
    TallixMessageBox(this, QStringLiteral("The folder could not be opened."));
}

void CResultList::CopySelectedPaths() {
    std::vector<int> rows;
    for (const QModelIndex& index : selectionModel()->selectedRows()) rows.push_back(index.row());
    std::sort(rows.begin(), rows.end());
    QString text;
    for (int nRow : rows) text += RowPath(nRow) + QLatin1Char('\n');
    if (!text.isEmpty()) QGuiApplication::clipboard()->setText(text);
}

void CResultList::FillRowMenu(QMenu& menu, int nRow) {
    const bool bRow = nRow >= 0 && nRow < GetItemCount();
    const bool bSelected = selectionModel()->hasSelection();
    QAction* pOpen = menu.addAction(QStringLiteral("Open"), this, [this, nRow] { OpenRow(nRow); });
    pOpen->setEnabled(bRow);
    menu.setDefaultAction(pOpen);
    menu.addAction(QStringLiteral("Open containing folder"), this,
                   [this, nRow] { ShowRowInFolder(nRow); })
        ->setEnabled(bRow);
    menu.addSeparator();
    menu.addAction(QStringLiteral("Copy path"), this, &CResultList::CopySelectedPaths)
        ->setEnabled(bSelected);
    menu.addAction(QStringLiteral("Copy"), QKeySequence::Copy, this, &CResultList::CopySelectedRows)
        ->setEnabled(bSelected);
    menu.addSeparator();
    menu.addAction(QStringLiteral("Summary"), this, &CResultList::SummaryRequested);
}

QModelIndex CResultList::moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) {
    // A table's Home and End stay in the row; in a list of files they go to its ends, as in
    // every file list.
    const int nRows = model()->rowCount();
    if ((action == MoveHome || action == MoveEnd) && nRows > 0) {
        const int nColumn = std::max(currentIndex().column(), 0);
        return model()->index(action == MoveHome ? 0 : nRows - 1, nColumn);
    }
    return QTableView::moveCursor(action, modifiers);
}

namespace {

// A cell that a spreadsheet would run as a formula once pasted (a file named =HYPERLINK(...)
// would be a live link): it gets an apostrophe before it and shows as text.
bool ReadsAsFormula(const QString& text) {
    if (text.isEmpty()) return false;
    const QChar c = text.front();
    return c == QLatin1Char('=') || c == QLatin1Char('+') || c == QLatin1Char('-') ||
           c == QLatin1Char('@') || c == QLatin1Char('\t') || c == QLatin1Char('\r');
}

// A cell as a spreadsheet reads it from pasted tab-separated text: one holding a tab, a line
// break or a double quote goes in double quotes, its quotes doubled; any other stays as it is.
QString TabSeparatedCell(const QString& cell) {
    const QString text = ReadsAsFormula(cell) ? QLatin1Char('\'') + cell : cell;
    if (!text.contains(QLatin1Char('\t')) && !text.contains(QLatin1Char('\n')) &&
        !text.contains(QLatin1Char('\r')) && !text.contains(QLatin1Char('"'))) {
        return text;
    }
    QString quoted = text;
    quoted.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

}  // namespace

QString CResultList::SelectedRowsText() const {
    std::vector<int> rows;
    for (const QModelIndex& index : selectionModel()->selectedRows()) rows.push_back(index.row());
    if (rows.empty()) return {};
    std::sort(rows.begin(), rows.end());
    const int nColumns = m_rows.columnCount();
    auto line = [&](auto cellText) {
        QStringList cells;
        for (int nColumn = 0; nColumn < nColumns; ++nColumn) {
            cells << TabSeparatedCell(cellText(nColumn));
        }
        return cells.join(QLatin1Char('\t')) + QLatin1Char('\n');
    };
    QString text = line([this](int nColumn) {
        return m_rows.headerData(nColumn, Qt::Horizontal, Qt::DisplayRole).toString();
    });
    for (int nRow : rows) {
        text += line([this, nRow](int nColumn) { return GetItemText(nRow, nColumn); });
    }
    return text;
}

void CResultList::CopySelectedRows() {
    const QString text = SelectedRowsText();
    if (!text.isEmpty()) QGuiApplication::clipboard()->setText(text);
}

void CResultList::keyPressEvent(QKeyEvent* pEvent) {
    if (pEvent->matches(QKeySequence::Copy)) {
        CopySelectedRows();
        pEvent->accept();
        return;
    }
    // Ctrl would only move the focus; here it does what the plain key does.
    const bool bEnds = pEvent->key() == Qt::Key_Home || pEvent->key() == Qt::Key_End;
    if (bEnds && (pEvent->modifiers() & Qt::ControlModifier)) {
        QKeyEvent plain(pEvent->type(), pEvent->key(), pEvent->modifiers() & ~Qt::ControlModifier,
                        pEvent->text(), pEvent->isAutoRepeat(), pEvent->count());
        QTableView::keyPressEvent(&plain);
        pEvent->setAccepted(plain.isAccepted());
        return;
    }
    QTableView::keyPressEvent(pEvent);
}

void CResultList::contextMenuEvent(QContextMenuEvent* pEvent) {
    // The row under the pointer, which the press has selected; from the keyboard's menu key,
    // the current row.
    QModelIndex index = pEvent->reason() == QContextMenuEvent::Mouse
                            ? indexAt(viewport()->mapFromGlobal(pEvent->globalPos()))
                            : currentIndex();
    if (!index.isValid() || !selectionModel()->isRowSelected(index.row(), {}))
        index = model()->index(GetFirstSelectedRow(), 0);
    QMenu menu(this);
    FillRowMenu(menu, index.isValid() ? index.row() : -1);
    // From the keyboard, the menu opens at its row rather than wherever the pointer is.
    QPoint at = pEvent->globalPos();
    if (pEvent->reason() != QContextMenuEvent::Mouse && index.isValid())
        at = viewport()->mapToGlobal(visualRect(index).bottomLeft());
    menu.exec(at);
}

void CResultList::mouseDoubleClickEvent(QMouseEvent* pEvent) {
    // The click selects (or, beside the rows, clears) first, as the list's own handling does.
    if (!indexAt(pEvent->position().toPoint()).isValid()) clearSelection();
    OnLButtonDblClk();
    QTableView::mouseDoubleClickEvent(pEvent);
}

void CResultList::mouseMoveEvent(QMouseEvent* pEvent) {
    QTableView::mouseMoveEvent(pEvent);
    if (!viewport()->hasMouseTracking() || pEvent->buttons() != Qt::NoButton) return;
    const QModelIndex index = indexAt(pEvent->position().toPoint());
    if (index.row() != m_hoverIndex.row() || !index.isValid()) {
        m_hoverIndex = index;
        if (index.isValid()) {
            m_hoverTimer.start();
        } else {
            m_hoverTimer.stop();
        }
    }
}

void CResultList::leaveEvent(QEvent* pEvent) {
    m_hoverTimer.stop();
    m_hoverIndex = QPersistentModelIndex();
    QTableView::leaveEvent(pEvent);
}
