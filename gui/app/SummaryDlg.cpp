/*
 * Shows line counts by file type in a sortable table with bars, next to a tab by folder, and keeps
 * both up to date while a run goes on. Refresh is the centre: it summarizes the row source, adds
 * types that exist only in the comparison, assigns the colours and hands the result to the model,
 * which sorts its own copy. The model keeps plain pointers to the dialog's colours and comparison,
 * so these have to outlive its use of them. A timer repeats Refresh until the run is over, and the
 * folder tab is rebuilt only when it is in view.
 */
#include "gui/app/SummaryDlg.h"

#include "gui/app/ChangeColumns.h"
#include "gui/app/FoldersView.h"

#include <QClipboard>
#include <QDialogButtonBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <tuple>

namespace {

// Adds up the three parts the bar draws instead of using nTotal, so that the scale and the drawn
// segments agree.
std::int64_t BarLines(const SummaryRow& row) { return row.nCode + row.nComment + row.nBlank; }

}  // namespace

// Rounds the running ends of the parts, not their widths, so rounding errors do not add up. With
// 1, 1 and 1 lines, a scale of 3 and a width of 100, the ends are 33, 67 and 100 and the widths
// 33, 34 and 33; rounding each part alone would give 99.
SummaryBar SummaryBarWidths(const SummaryRow& row, std::int64_t scale, int width) {
    if (scale <= 0 || width <= 0) return {};
    const auto end = [&](std::int64_t lines) {
        return static_cast<int>(std::lround(static_cast<double>(lines) * width / scale));
    };
    const int nCodeEnd = end(row.nCode);
    const int nCommentEnd = end(row.nCode + row.nComment);
    const int nBlankEnd = end(row.nCode + row.nComment + row.nBlank);
    return {nCodeEnd, nCommentEnd - nCodeEnd, nBlankEnd - nCommentEnd};
}

CSummaryModel::CSummaryModel(QObject* pParent) : QAbstractTableModel(pParent) {
    m_summary.total.strType = "Total";
}

// Takes over the summary but only points to the colours, which data() reads later. Sorting inside
// the reset keeps the user's chosen column across live refreshes.
void CSummaryModel::SetSummary(TypeSummary summary, const CTypeColors* pColors) {
    beginResetModel();
    m_summary = std::move(summary);
    m_pColors = pColors;
    SortRows();
    endResetModel();
}

// The map points into the comparison's own list of types, so the comparison must stay alive and
// unchanged until the next call. A null comparison removes the change columns; since the column
// count changes, this needs a full model reset.
void CSummaryModel::SetChanges(const CListComparison* pComparison) {
    beginResetModel();
    m_pComparison = pComparison;
    m_changeOfType.clear();
    if (m_pComparison) {
        for (const TypeChange& change : m_pComparison->Changes().types)
            m_changeOfType.emplace(change.type, &change);
    }
    // The order may depend on a change column, whose values have just been replaced.
    SortRows();
    endResetModel();
}

// Returns null without a comparison or when it has no entry for the type; callers show and sort
// that as a change of 0. The total has its own entry and is not looked up by name.
const TypeChange* CSummaryModel::ChangeOf(const SummaryRow& row, bool bTotal) const {
    if (!m_pComparison) return nullptr;
    if (bTotal) return &m_pComparison->Changes().total;
    const auto found = m_changeOfType.find(row.strType);
    return found == m_changeOfType.end() ? nullptr : found->second;
}

namespace {

// The case numbers follow the order of the change columns, as the headings in headerData do; the
// two have to be changed together. A type that went from 5 files to 3 gives -2.
std::int64_t ChangeIn(const TypeChange& change, int nColumn) {
    switch (nColumn - CSummaryModel::kFilesChangeColumn) {
        case 0:
            return change.after.nFiles - change.before.nFiles;
        case 1:
            return change.after.nTotal - change.before.nTotal;
        case 2:
            return change.after.nCode - change.before.nCode;
        case 3:
            return change.after.nComment - change.before.nComment;
        case 4:
            return change.after.nBlank - change.before.nBlank;
        default:
            return 0;
    }
}

}  // namespace

std::int64_t CSummaryModel::ChangeAt(int nRow, int nColumn) const {
    const TypeChange* pChange = ChangeOf(RowAt(nRow), nRow == rowCount() - 1);
    return pChange ? ChangeIn(*pChange, nColumn) : 0;
}

// Bars are drawn against the total's lines, so a row's bar shows its share of the whole and the
// total's own bar fills the cell.
std::int64_t CSummaryModel::BarScale() const { return BarLines(m_summary.total); }

// The total is kept outside the rows and stands one past their end; an index out of range gives it
// as well, so a reference can be returned in every case.
const SummaryRow& CSummaryModel::RowAt(int nRow) const {
    return nRow >= 0 && static_cast<std::size_t>(nRow) < m_summary.rows.size()
               ? m_summary.rows[static_cast<std::size_t>(nRow)]
               : m_summary.total;
}

int CSummaryModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(m_summary.rows.size()) + 1;
}

int CSummaryModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : m_pComparison ? kChangeColumnsEnd : kBarColumn + 1;
}

QVariant CSummaryModel::data(const QModelIndex& index, int role) const {
    // The bar's column has no data of its own: CSummaryBarDelegate paints it from the row.
    if (!index.isValid() || index.column() == kBarColumn) return {};
    const SummaryRow& row = RowAt(index.row());
    const bool bChange = index.column() >= kFilesChangeColumn;
    switch (role) {
        case Qt::DisplayRole:
            if (bChange)
                return QString::fromStdString(SignedText(ChangeAt(index.row(), index.column())));
            return QString::fromStdString(SummaryCellText(row, index.column(), m_summary.total));
        case Qt::TextAlignmentRole:
            return QVariant::fromValue(
                (index.column() == kSummaryType ? Qt::AlignLeft : Qt::AlignRight) |
                Qt::AlignVCenter);
        case Qt::DecorationRole:
            // A colour as decoration is drawn by Qt's standard delegate as a small square, the
            // table's swatch. The total has no type, so it gets none.
            if (index.column() == kSummaryType && m_pColors && index.row() < rowCount() - 1)
                return m_pColors->Of(row.strType);
            return {};
        case Qt::FontRole:
            if (index.row() == rowCount() - 1) {
                QFont font;
                font.setBold(true);
                return font;
            }
            return {};
        default:
            return {};
    }
}

QVariant CSummaryModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return {};
    if (section == kBarColumn) return QStringLiteral("Lines");
    if (m_pComparison && section >= kFilesChangeColumn && section < kChangeColumnsEnd) {
        static const char* const kHeadings[] = {"Files", "Total", "Code", "Comment", "Blank"};
        return QStringLiteral("+/− %1").arg(QLatin1String(kHeadings[section - kFilesChangeColumn]));
    }
    if (section >= 0 && section < kSummaryColumnCount)
        return QString::fromStdString(kSummaryHeadings[section]);
    return {};
}

void CSummaryModel::sort(int nColumn, Qt::SortOrder order) {
    // A refused column is not remembered, so the change columns cannot become the sort key through
    // here while there is no comparison.
    if (nColumn < 0 || nColumn >= columnCount()) return;
    m_nSortColumn = nColumn;
    m_sortOrder = order;
    emit layoutAboutToBeChanged();
    SortRows();
    emit layoutChanged();
}

// Sorts twice with a stable sort: first by code, then by the chosen column, so ties keep the first
// order. Two types with 3 files each and 50 and 200 lines of code show the 200 first, ascending or
// descending. The total is not among the rows and so stays last.
void CSummaryModel::SortRows() {
    std::vector<SummaryRow>& rows = m_summary.rows;
    // Most code first is the order of equal keys, whatever was shown before.
    std::stable_sort(rows.begin(), rows.end(), [](const SummaryRow& a, const SummaryRow& b) {
        return std::tie(b.nCode, b.nTotal) < std::tie(a.nCode, a.nTotal);
    });
    const int nColumn = m_nSortColumn;
    const auto change = [this, nColumn](const SummaryRow& row) {
        const TypeChange* pChange = ChangeOf(row, false);
        return pChange ? ChangeIn(*pChange, nColumn) : std::int64_t{0};
    };
    const auto less = [nColumn, &change](const SummaryRow& a, const SummaryRow& b) {
        if (nColumn >= kFilesChangeColumn) return change(a) < change(b);
        if (nColumn == kSummaryType) {
            return QString::fromStdString(a.strType).compare(QString::fromStdString(b.strType),
                                                             Qt::CaseInsensitive) < 0;
        }
        if (nColumn == kBarColumn) return BarLines(a) < BarLines(b);
        return SummaryCount(a, nColumn) < SummaryCount(b, nColumn);
    };
    if (m_sortOrder == Qt::AscendingOrder) {
        std::stable_sort(rows.begin(), rows.end(), less);
    } else {
        // Swaps the arguments for descending order; reversing an ascending result would turn the
        // ties round as well.
        std::stable_sort(rows.begin(), rows.end(),
                         [&](const SummaryRow& a, const SummaryRow& b) { return less(b, a); });
    }
}

void CSummaryBarDelegate::paint(QPainter* pPainter, const QStyleOptionViewItem& option,
                                const QModelIndex& index) const {
    QStyledItemDelegate::paint(pPainter, option, index);  // the selection's background
    const QRect area = option.rect.adjusted(4, 3, -4, -3);
    if (area.width() <= 0 || area.height() <= 0) return;
    const SummaryBar bar =
        SummaryBarWidths(m_model.RowAt(index.row()), m_model.BarScale(), area.width());
    pPainter->save();
    int x = area.left();
    for (const auto& [nWidth, color] :
         {std::pair{bar.nCode, kSummaryCodeColor}, std::pair{bar.nComment, kSummaryCommentColor},
          std::pair{bar.nBlank, kSummaryBlankColor}}) {
        // x advances by the same widths that were drawn, so the parts join without gaps.
        if (nWidth > 0) pPainter->fillRect(QRect(x, area.top(), nWidth, area.height()), color);
        x += nWidth;
    }
    pPainter->restore();
}

// The row source is kept by reference and read again at each refresh, so it has to outlive the
// dialog.
CSummaryDlg::CSummaryDlg(const IRowSource& rows, std::function<bool()> runGoesOn, QWidget* pParent)
    : QDialog(pParent), m_rows(rows), m_runGoesOn(std::move(runGoesOn)), m_model(this) {
    setWindowTitle(QStringLiteral("Summary"));
    setSizeGripEnabled(true);

    m_pTable = new QTableView(this);
    m_pTable->setModel(&m_model);
    m_pTable->setItemDelegateForColumn(CSummaryModel::kBarColumn,
                                       new CSummaryBarDelegate(m_model, m_pTable));
    m_pTable->verticalHeader()->hide();
    m_pTable->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_pTable->verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 8);
    m_pTable->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_pTable->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_pTable->setWordWrap(false);
    // Set before sorting is enabled, because setSortingEnabled sorts at once by the column the
    // indicator shows.
    m_pTable->horizontalHeader()->setSortIndicator(kSummaryCode, Qt::DescendingOrder);
    m_pTable->setSortingEnabled(true);
    m_pTable->horizontalHeader()->setStretchLastSection(true);
    m_pTable->horizontalHeader()->setMinimumSectionSize(40);

    m_pState = new QLabel(this);
    auto* pLegend = new CSwatchLegend(this);
    pLegend->SetEntries({{kSummaryCodeColor, QStringLiteral("Code")},
                         {kSummaryCommentColor, QStringLiteral("Comment")},
                         {kSummaryBlankColor, QStringLiteral("Blank")}});

    // The table by type with the legend of its bars, and the Folders view beside it.
    auto* pTypes = new QWidget(this);
    auto* pTypesLayout = new QVBoxLayout(pTypes);
    pTypesLayout->addWidget(m_pTable, 1);
    pTypesLayout->addWidget(pLegend);
    m_pFolders = new CFoldersView(this);
    auto* pFoldersPage = new QWidget(this);
    auto* pFoldersLayout = new QVBoxLayout(pFoldersPage);
    pFoldersLayout->addWidget(m_pFolders);
    m_pTabs = new QTabWidget(this);
    m_pTabs->addTab(pTypes, QStringLiteral("&Types"));
    m_pTabs->addTab(pFoldersPage, QStringLiteral("&Folders"));
    connect(m_pTabs, &QTabWidget::currentChanged, this, [this] {
        // Index 1 is the Folders tab, by the order of the addTab calls above; Refresh and OnCopy
        // count on the same number. Switching back and forth without new data does not rebuild the
        // tree.
        if (m_bFoldersStale && m_pTabs->currentIndex() == 1) RefreshFolders();
    });

    auto* pButtons = new QDialogButtonBox(this);
    QPushButton* pCopy = pButtons->addButton(QStringLiteral("Copy"), QDialogButtonBox::ActionRole);
    QPushButton* pClose =
        pButtons->addButton(QStringLiteral("Close"), QDialogButtonBox::RejectRole);
    pClose->setDefault(true);
    connect(pCopy, &QPushButton::clicked, this, &CSummaryDlg::OnCopy);
    connect(pButtons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* pBottom = new QHBoxLayout;
    pBottom->addWidget(m_pState, 1);
    pBottom->addWidget(pButtons);

    auto* pLayout = new QVBoxLayout(this);
    pLayout->addWidget(m_pTabs, 1);
    pLayout->addLayout(pBottom);

    m_liveTimer.setInterval(kLiveIntervalMs);
    connect(&m_liveTimer, &QTimer::timeout, this, &CSummaryDlg::OnLiveTick);

    // Fills the model before the columns are fitted to their contents below.
    Refresh();
    m_pTable->resizeColumnsToContents();
    const QFontMetrics metrics = fontMetrics();
    // A run that has just begun may have few rows or none, so the type column gets room for a
    // longer name from the start.
    m_pTable->setColumnWidth(
        kSummaryType, std::max(m_pTable->columnWidth(kSummaryType),
                               metrics.horizontalAdvance(QStringLiteral("C++ header file")) + 16));
    m_pTable->setColumnWidth(CSummaryModel::kBarColumn, 20 * metrics.averageCharWidth());
    // Room for the tree beside the map.
    QSize size(std::max(1180, m_pTable->horizontalHeader()->length() + 40), 680);
    if (const QScreen* pScreen = screen())  // within a small or highly scaled screen
        size = size.boundedTo(pScreen->availableGeometry().size() * 9 / 10);
    resize(size);
}

CHook<void(CSummaryDlg&)>& CSummaryDlg::ModalDriverHook() {
    static CHook<void(CSummaryDlg&)> hook;
    return hook;
}

int CSummaryDlg::DoModal() {
    // The zero timer fires only once exec() has started its event loop, so the driver meets the
    // dialog while it is running modally.
    if (auto driver = ModalDriverHook().Get())
        QTimer::singleShot(0, this, [this, driver] { driver(*this); });
    return exec();
}

void CSummaryDlg::showEvent(QShowEvent* pEvent) {
    QDialog::showEvent(pEvent);
    // A run may have ended between the dialog's making and its showing.
    Refresh();
}

void CSummaryDlg::SetComparison(std::shared_ptr<const CListComparison> pComparison) {
    m_pComparison = std::move(pComparison);
    Refresh();
    // Fits only the change columns, which leaves the widths of the others as they were.
    for (int nColumn = CSummaryModel::kFilesChangeColumn; nColumn < m_model.columnCount();
         ++nColumn)
        m_pTable->resizeColumnToContents(nColumn);
}

void CSummaryDlg::Refresh() {
    TypeSummary summary = SummarizeByType(m_rows);
    if (m_pComparison) {
        // A type the run no longer has shows its change as a row of no files.
        for (const TypeChange& change : m_pComparison->Changes().types) {
            // Types that still have files are in the summary already.
            if (change.after.nFiles != 0) continue;
            const bool bShown =
                std::any_of(summary.rows.begin(), summary.rows.end(),
                            [&](const SummaryRow& row) { return row.strType == change.type; });
            if (!bShown) summary.rows.push_back({change.type, 0, 0, 0, 0, 0});
        }
    }
    // Must come before the summary is moved away. It ranks by the summary's order and not by the
    // table's, so sorting the table does not change a type's colour; the rows added for vanished
    // types come last in the ranking.
    m_typeColors.Assign(summary);
    m_model.SetSummary(std::move(summary), &m_typeColors);
    // Follows SetSummary so that the final sort sees the new rows and the new changes together.
    m_model.SetChanges(m_pComparison.get());
    // The Folders tab reads the rows only while it is shown: a large run's tree takes longer.
    m_bFoldersStale = true;
    if (m_pTabs->currentIndex() == 1) RefreshFolders();
    const bool bLive = m_runGoesOn && m_runGoesOn();
    if (bLive) {
        m_pState->setText(QStringLiteral("Counting: the files so far"));
        // start() on an active timer would begin its interval anew, so a refresh from elsewhere
        // leaves the timer alone.
        if (!m_liveTimer.isActive()) m_liveTimer.start();
    } else {
        m_pState->setText(m_pComparison ? QStringLiteral("Changes of the whole run since the %1")
                                              .arg(m_pComparison->Against())
                                        : QString());
        // The tick that finds the run over has already read the rows above, and then ends the
        // ticking.
        m_liveTimer.stop();
    }
}

void CSummaryDlg::OnLiveTick() { Refresh(); }

void CSummaryDlg::RefreshFolders() {
    m_pFolders->Refresh(m_rows, m_typeColors);
    m_bFoldersStale = false;
}

// Copies what the current tab stands for: the folder view does its own copying, while the table
// gives its whole summary, whatever rows are selected.
void CSummaryDlg::OnCopy() {
    if (m_pTabs->currentIndex() == 1) {
        m_pFolders->OnCopy();
        return;
    }
    QGuiApplication::clipboard()->setText(
        QString::fromStdString(SummaryTabText(m_model.Summary())));
}
