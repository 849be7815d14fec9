/*
 * Shows the runs a history file keeps of one folder as a table with a line chart below it, and
 * removes the runs the user selects. Reload reads the file into the table's model; the type
 * choice, the chart and the Remove button are then filled from that model, so its list of runs is
 * the state they share. A run's row in the table is also its index among the chart's points, which
 * lets a click on a point select its row. A removal changes the file and then reloads, and does
 * not edit the rows in place.
 */
#include "gui/app/HistoryDlg.h"

#include "core/history/HistoryReport.h"
#include "gui/ui/DialogIds.h"
#include "gui/ui/MessageBox.h"

#include <QComboBox>
#include <QDateTime>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QPushButton>
#include <QSplitter>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <map>
#include <set>

// The list is swapped between the two reset calls, so that attached views drop their old indexes
// and selection; a new list need not share a row with the old one.
void CHistoryModel::SetRuns(std::vector<HistoryRun> runs) {
    beginResetModel();
    m_runs = std::move(runs);
    endResetModel();
}

// A valid parent is a cell, and the cells of a flat table have no children, so both counts are 0
// there.
int CHistoryModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(m_runs.size());
}

int CHistoryModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : kColumnCount;
}

QVariant CHistoryModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rowCount()) return {};
    const HistoryRun& run = m_runs[static_cast<std::size_t>(index.row())];
    const int nColumn = index.column();
    // Relies on the order of Column: kFiles to kBlank are the four number columns next to each
    // other. With the run number they align right; date, pattern and note align left.
    const bool bNumber = nColumn == kRun || (nColumn >= kFiles && nColumn <= kBlank);
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(
            Qt::Alignment((bNumber ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter));
    // The pattern cell shows a label and its column has a capped width, so the full pattern is
    // given on hover.
    if (role == Qt::ToolTipRole) {
        if (nColumn == kPattern) return QString::fromStdString(run.options.pattern);
        return {};
    }
    if (role != Qt::DisplayRole) return {};
    switch (nColumn) {
        case kRun:
            return QString::number(run.id);
        // Formatted in UTC to agree with the heading: 0 would read 1970-01-01 00:00:00 in every
        // time zone.
        case kDate:
            return QDateTime::fromSecsSinceEpoch(run.startedUtc, Qt::UTC)
                .toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        case kPattern:
            return QString::fromStdString(HistoryPatternLabel(run.options.pattern));
        case kFiles:
            return QString::number(run.totals.nFiles);
        case kCode:
            return QString::number(run.totals.nCode);
        case kComment:
            return QString::number(run.totals.nComment);
        case kBlank:
            return QString::number(run.totals.nBlank);
        case kNote:
            return QString::fromStdString(HistoryRunNote(run));
        default:
            return {};
    }
}

QVariant CHistoryModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return {};
    // In the order of Column. A column added to the enum needs its heading at the same place here,
    // otherwise the headings after it shift.
    static const char* const kHeadings[kColumnCount] = {
        "Run",        "Date (UTC)",    "Pattern",     "Files",
        "Code Lines", "Comment Lines", "Blank Lines", "Note"};
    return section >= 0 && section < kColumnCount ? QString::fromLatin1(kHeadings[section])
                                                  : QVariant();
}

// The folder is made absolute once, so that the title, the query and the state text all use one
// form of it.
CHistoryDlg::CHistoryDlg(std::string historyPath, std::string folder, QWidget* pParent)
    : QDialog(pParent), m_historyPath(std::move(historyPath)), m_folder(AbsoluteFolder(folder)) {
    setWindowTitle(QStringLiteral("History of %1").arg(QString::fromStdString(m_folder)));
    setSizeGripEnabled(true);

    m_pState = new QLabel(this);
    m_pState->setWordWrap(true);
    m_pState->setTextInteractionFlags(Qt::TextSelectableByMouse);

    m_pTable = new QTableView(this);
    m_pTable->setModel(&m_model);
    m_pTable->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_pTable->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_pTable->verticalHeader()->hide();
    // A line of text a row, so that a few dozen runs show without scrolling.
    m_pTable->verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    m_pTable->horizontalHeader()->setStretchLastSection(true);
    m_pTable->setAccessibleName(QStringLiteral("Runs"));
    m_pTable->setWordWrap(false);

    m_pTypes = new QComboBox(this);
    m_pTypes->setAccessibleName(QStringLiteral("Lines of"));
    m_pChart = new CHistoryChart(this);

    auto* pTypeLabel = new QLabel(QStringLiteral("Lines &of:"), this);
    pTypeLabel->setBuddy(m_pTypes);
    auto* pChartRow = new QHBoxLayout;
    pChartRow->addWidget(pTypeLabel);
    pChartRow->addWidget(m_pTypes, 1);
    pChartRow->addStretch(2);

    auto* pChartPane = new QWidget(this);
    auto* pChartLayout = new QVBoxLayout(pChartPane);
    pChartLayout->setContentsMargins(0, 0, 0, 0);
    pChartLayout->addLayout(pChartRow);
    pChartLayout->addWidget(m_pChart, 1);

    auto* pSplitter = new QSplitter(Qt::Vertical, this);
    pSplitter->addWidget(m_pTable);
    pSplitter->addWidget(pChartPane);
    pSplitter->setStretchFactor(0, 2);
    pSplitter->setStretchFactor(1, 3);

    auto* pButtons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    m_pRemove =
        pButtons->addButton(QStringLiteral("&Remove Selected Runs"), QDialogButtonBox::ActionRole);
    m_pRemove->setEnabled(false);

    auto* pLayout = new QVBoxLayout(this);
    pLayout->addWidget(m_pState);
    pLayout->addWidget(pSplitter, 1);
    pLayout->addWidget(pButtons);

    connect(pButtons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(m_pRemove, &QPushButton::clicked, this, &CHistoryDlg::OnRemove);
    connect(m_pTypes, &QComboBox::currentIndexChanged, this, [this] { ShowChart(); });
    // Must follow setModel, which gives the table a new selection model; a connection made earlier
    // would be to none or to the one replaced.
    connect(m_pTable->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this] { ShowSelection(); });
    // The point's index serves as the row. Selecting it also raises selectionChanged, which
    // enables the Remove button.
    connect(m_pChart, &CHistoryChart::PointClicked, this, [this](int nPoint) {
        m_pTable->selectRow(nPoint);
        m_pTable->scrollTo(m_model.index(nPoint, 0));
    });

    resize(860, 620);
    // Comes last because it writes to the label, table, type choice, chart and button made above.
    Reload();
}

CHook<void(CHistoryDlg&)>& CHistoryDlg::ModalDriverHook() {
    static CHook<void(CHistoryDlg&)> hook;
    return hook;
}

int CHistoryDlg::DoModal() {
    // Posted before exec, which blocks until the dialog ends, so the driver runs inside the modal
    // loop and can close it. With this as context, the call is dropped if the dialog is destroyed
    // first.
    if (auto driver = ModalDriverHook().Get())
        QTimer::singleShot(0, this, [this, driver] { driver(*this); });
    return exec();
}

QString CHistoryDlg::StateText() const { return m_pState->text(); }

// Reads the file anew and refreshes everything shown. A state text left empty by the switch means
// that nothing failed; a missing file counts as a history without runs, not as an error.
void CHistoryDlg::Reload() {
    std::vector<HistoryRun> runs;
    std::string error;
    QString state;
    CRunHistory history;
    switch (history.Open(m_historyPath, false, error)) {
        case CRunHistory::OpenResult::kMissing:
            break;
        case CRunHistory::OpenResult::kOpen:
            // A failed query falls through to the failure case, where error holds its message in
            // place of one from Open.
            if (history.RunsOf(m_folder, runs, error)) break;
            [[fallthrough]];
        case CRunHistory::OpenResult::kFailed:
            state =
                QStringLiteral("The history cannot be read: %1").arg(QString::fromStdString(error));
            break;
    }
    if (state.isEmpty()) {
        const QString folder = QString::fromStdString(m_folder);
        // The count goes in first, then folder and path in one call, which replaces both at once,
        // so a folder whose name holds "%3" is not filled in again. Three runs of /src read "3
        // runs of /src, oldest first, kept in" and the path.
        state = runs.empty() ? QStringLiteral("No run of %1 is in the history yet.").arg(folder)
                : runs.size() == 1 ? QStringLiteral("1 run of %1, kept in %2")
                                         .arg(folder, QString::fromStdString(m_historyPath))
                                   : QStringLiteral("%1 runs of %2, oldest first, kept in %3")
                                         .arg(runs.size())
                                         .arg(folder, QString::fromStdString(m_historyPath));
    }
    m_pState->setText(state);
    // Only after the state text has used the count, as the move gives the list away; and before
    // FillTypes and ShowChart, which read the model.
    m_model.SetRuns(std::move(runs));
    m_pTable->resizeColumnsToContents();
    // The pattern of every language is named; another long one keeps the table readable.
    m_pTable->setColumnWidth(CHistoryModel::kPattern,
                             std::min(m_pTable->columnWidth(CHistoryModel::kPattern), 260));
    FillTypes();
    // FillTypes blocks the signals of the type choice, so the chart has to be told here.
    ShowChart();
    // Resetting a model clears the selection without a selectionChanged signal. Without this call
    // the Remove button would stay enabled after a removal.
    ShowSelection();
}

// Rebuilds the type choice from the model and keeps the chosen type if some run still has it. The
// choice is read first, since clear would lose it.
void CHistoryDlg::FillTypes() {
    const QString kept = m_pTypes->currentData().toString();
    // The types of the last run first, most code first as its summary has them, then those
    // only earlier runs had, by name.
    std::vector<std::string> types;
    std::set<std::string> seen;
    const auto& runs = m_model.Runs();
    if (!runs.empty()) {
        for (const SummaryRow& row : runs.back().types) {
            // The second part of insert's result is true only for a new name, so a repeated type
            // is listed once, at its first place.
            if (seen.insert(row.strType).second) types.push_back(row.strType);
        }
    }
    // A sorted set, so the names come out in order and once each. With C++ and Python in the last
    // run, and C++, Shell and Ada in earlier ones, the list is All types, C++, Python, Ada, Shell.
    std::set<std::string> earlier;
    for (const HistoryRun& run : runs)
        for (const SummaryRow& row : run.types)
            if (!seen.count(row.strType)) earlier.insert(row.strType);
    types.insert(types.end(), earlier.begin(), earlier.end());

    // Clearing and refilling would otherwise raise currentIndexChanged and draw the chart from a
    // half-filled list. The block lasts until the function returns.
    const QSignalBlocker blocker(m_pTypes);
    m_pTypes->clear();
    // The entry's data, not its text, is what ShowChart passes on, and an empty type stands for
    // all of them.
    m_pTypes->addItem(QStringLiteral("All types"), QString());
    for (const std::string& type : types) {
        const QString name = QString::fromStdString(type);
        m_pTypes->addItem(name, name);
    }
    // A type that no run has any more is not found, which gives -1 and falls back to the first
    // entry, All types.
    const int nKept = m_pTypes->findData(kept);
    m_pTypes->setCurrentIndex(nKept >= 0 ? nKept : 0);
}

// A type not in the list leaves the choice as it is. A change of index redraws the chart through
// the connected signal, so no call to ShowChart is needed.
void CHistoryDlg::ChooseType(const std::string& type) {
    const int nIndex = m_pTypes->findData(QString::fromStdString(type));
    if (nIndex >= 0) m_pTypes->setCurrentIndex(nIndex);
}

void CHistoryDlg::ShowChart() {
    m_pChart->SetPoints(
        HistoryPoints(m_model.Runs(), m_pTypes->currentData().toString().toStdString()));
}

void CHistoryDlg::ShowSelection() {
    m_pRemove->setEnabled(m_pTable->selectionModel()->hasSelection());
}

void CHistoryDlg::OnRemove() {
    std::vector<std::int64_t> ids;
    // selectedRows gives one index for each fully selected row, not one per cell, so no id is
    // listed twice. The ids are taken now because rows are only valid until the next Reload.
    for (const QModelIndex& index : m_pTable->selectionModel()->selectedRows())
        ids.push_back(m_model.Runs()[static_cast<std::size_t>(index.row())].id);
    // The button is disabled without a selection, but this method is public and can be called
    // without one.
    if (ids.empty()) return;
    const QString question =
        ids.size() == 1
            ? QStringLiteral("Remove run %1 from the history? This cannot be undone.")
                  .arg(ids.front())
            : QStringLiteral("Remove the %1 selected runs from the history? This cannot be undone.")
                  .arg(ids.size());
    if (TallixMessageBox(this, question, MB_YESNO) != IDYES) return;
    CRunHistory history;
    std::string error;
    int nRemoved = 0;
    // Forget runs only on a history that opened. Any other result, a missing file included, counts
    // as not done.
    const bool bDone =
        history.Open(m_historyPath, false, error) == CRunHistory::OpenResult::kOpen &&
        history.Forget(ids, nRemoved, error);
    // Done on failure too and before the message, so that the table behind it already shows what
    // the file holds now.
    Reload();
    if (!bDone) {
        TallixMessageBox(
            this,
            QStringLiteral("The runs could not be removed: %1").arg(QString::fromStdString(error)));
    }
}
