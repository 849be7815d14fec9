// The Compare command of the main dialog: the run in the list against a saved JSON report, file
// by file, or against the history's last run of its folder, by type and in total.
#include "gui/app/ChangeColumns.h"
#include "gui/app/CompareDlg.h"
#include "gui/app/MainDlg.h"

#include "core/export/JsonReport.h"
#include "core/export/TypeSummary.h"
#include "gui/ui/FileDialogs.h"
#include "gui/ui/MessageBox.h"

#include <QApplication>
#include <QFileInfo>

#if defined(TALLIX_HISTORY)
#include "core/history/RunHistory.h"
#endif

namespace {

// The wait cursor while a large run is compared.
class CWaitCursor {
public:
    // Qt keeps override cursors on a stack, so each one set needs exactly one restore. The
    // destructor sees to that on early returns and exceptions as well.
    CWaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~CWaitCursor() { QApplication::restoreOverrideCursor(); }
    // A copy would restore the cursor a second time.
    CWaitCursor(const CWaitCursor&) = delete;
    CWaitCursor& operator=(const CWaitCursor&) = delete;
};

#if defined(TALLIX_HISTORY)
// Same search as the core function of this name, with the reason as a QString, which is also how
// callers select this overload. The leading :: is needed to reach the core one. why is written
// only on failure, so a caller's earlier text survives a success.
bool FindLastRun(const std::string& historyPath, const std::string& folder, std::int64_t nBefore,
                 HistoryRun& found, QString& why) {
    std::string reason;
    if (::FindLastRun(historyPath, folder, nBefore, found, reason)) return true;
    why = QString::fromStdString(reason);
    return false;
}
#endif

}  // namespace

// Gathers what the dialog has to offer, asks, and passes the answer on to the method that does the
// work. A running count is refused because its rows are still arriving.
void CMainDlg::OnCompare() {
    if (m_run.IsRunning()) {
        TallixMessageBox(this, QStringLiteral("Compare once the run has ended."));
        return;
    }
    // An empty lastRun tells the dialog that there is no run to offer, and why is then shown in
    // its place. The text set here stands unless the history branch below replaces it.
    QString lastRun;
    QString why = QStringLiteral("This build keeps no history of runs.");
#if defined(TALLIX_HISTORY)
    if (!m_resultList.Options() || m_resultList.Options()->folders.empty()) {
        why = QStringLiteral("Count a folder first.");
    } else {
        HistoryRun run;
        if (FindLastRun(m_history.Path(), m_resultList.Options()->folders.front().path,
                        m_history.LastWrittenId(), run, why)) {
            lastRun = QStringLiteral("%1, %2 files, %3 code lines%4")
                          .arg(QString::fromStdString(FormatUtcMinutes(run.startedUtc)))
                          .arg(run.totals.nFiles)
                          .arg(run.totals.nCode)
                          .arg(run.stopped ? QStringLiteral(", stopped") : QString());
        }
    }
#endif
    // The third argument enables the Clear button only while a comparison is shown.
    CCompareDlg dlg(lastRun, why, m_resultList.Comparison() != nullptr, this);
    switch (dlg.Ask()) {
        case CCompareDlg::kReport: {
            FileDialogRequest request;
            request.pOwner = this;
            request.strTitle = QStringLiteral("Compare with a saved report");
            request.filters = {{QStringLiteral("JSON report (*.json)"), QStringLiteral("*.json")},
                               {QStringLiteral("All files (*.*)"), QStringLiteral("*")}};
            const FileDialogResult chosen = ShowOpenFileDialog(request);
            // Leaving the file dialog without a choice keeps the comparison shown so far.
            if (chosen.bOk && !chosen.paths.isEmpty()) CompareWithReport(chosen.paths.front());
            break;
        }
        case CCompareDlg::kLastRun:
            CompareWithLastRun();
            break;
        case CCompareDlg::kClear:
            ClearComparison();
            break;
        case CCompareDlg::kCancel:
            break;
    }
}

// Returns true only when a new comparison was set; on every false return the list keeps the one it
// had.
bool CMainDlg::CompareWithReport(const QString& path) {
    // Tested here as well as in OnCompare, so the rule also holds for a direct call.
    if (m_run.IsRunning()) return false;
    CWaitCursor wait;
    SavedReport report;
    try {
        // A report that cannot be read arrives as an exception, caught before the list is touched.
        report = ReadJsonReportFile(QFile::encodeName(path).toStdString());
    } catch (const std::exception& error) {
        TallixMessageBox(this, QStringLiteral("The report cannot be compared with: %1")
                                   .arg(QString::fromUtf8(error.what())));
        return false;
    }
    // The report is the earlier side and the list the later one; swapped, added files would show
    // as removed and all signs would turn.
    auto pComparison = std::make_shared<const CListComparison>(
        report.rows, m_resultList.StoredRows(),
        QStringLiteral("report %1").arg(QFileInfo(path).fileName()));
    // Built before the pointer is moved away below. Both values go into one arg call, so a report
    // named "a%2.json" keeps its "%2" instead of having the description put there.
    const QString text = QStringLiteral("Compared with the %1: %2")
                             .arg(pComparison->Against(), pComparison->Describe());
    m_resultList.SetComparison(std::move(pComparison));
    SetStatusText(text);
    return true;
}

bool CMainDlg::CompareWithLastRun() {
#if defined(TALLIX_HISTORY)
    if (m_run.IsRunning()) return false;
    const RunOptions* pOptions = m_resultList.Options();
    // The history is searched by folder, and only the first folder of the run is used.
    if (!pOptions || pOptions->folders.empty()) {
        TallixMessageBox(this, QStringLiteral("Count a folder first, then compare it."));
        return false;
    }
    HistoryRun run;
    QString why;
    // Searched anew instead of handed over by OnCompare, so the method also works when called
    // alone.
    if (!FindLastRun(m_history.Path(), pOptions->folders.front().path, m_history.LastWrittenId(),
                     run, why)) {
        TallixMessageBox(this, why);
        return false;
    }
    // Both sides are summaries by type, so this takes the constructor without rows: no row gets a
    // change of its own and no removed files are listed.
    auto pComparison = std::make_shared<const CListComparison>(
        CompareSummaries(SummaryOfRun(run), SummarizeByType(m_resultList.StoredRows())),
        QStringLiteral("run of %1").arg(QString::fromStdString(FormatUtcMinutes(run.startedUtc))));
    const QString text =
        QStringLiteral("Compared with the %1, by type only (file by file needs a saved report): %2")
            .arg(pComparison->Against(), pComparison->Describe());
    m_resultList.SetComparison(std::move(pComparison));
    SetStatusText(text);
    return true;
#else
    // In a build without history the dialog's Last run button is disabled, so this answers a
    // direct call.
    TallixMessageBox(this, QStringLiteral("This build keeps no history of runs."));
    return false;
#endif
}

void CMainDlg::ClearComparison() {
    // With nothing to clear, the status line keeps its text.
    if (!m_resultList.Comparison()) return;
    m_resultList.SetComparison(nullptr);
    SetStatusText(QStringLiteral("Comparison cleared"));
}
