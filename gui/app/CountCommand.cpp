// The Count/Stop command, the two animations, the totals display, and the main thread's side
// of the worker's window operations.
#include "gui/app/MainDlg.h"

#include "core/export/Formats.h"
#include "core/ignore/RuleFile.h"
#include "core/run/RunRequest.h"
#include "gui/res/ResourceIds.h"
#include "gui/ui/FieldText.h"
#include "gui/ui/MessageBox.h"
#include "gui/ui/Resources.h"
#include "gui/ui/Shell.h"
#include "gui/ui/StaticIcon.h"
#include "gui/ui/StringResource.h"
#include "core/run/KnownExtensions.h"
#include "gui/res/MainDialogTemplate.h"

#include <QLabel>

#include <array>
#include <string>

namespace {

// Both counters live as long as the process and go on from run to run.
int s_nWindowIconCounter = 0;
int s_nBusyCounter = 0;

// The window icon with frame nIndex as its small image, built once per frame.
const QIcon& WindowIconFrame(const QIcon& largeIcon, int nIndex) {
    static std::array<QIcon, IDI_WINDOW_FRAMES.size()> frames;
    QIcon& frame = frames[static_cast<std::size_t>(nIndex)];
    if (frame.isNull()) {
        for (int nSize : {32, 48}) frame.addPixmap(largeIcon.pixmap(nSize, nSize));
        frame.addPixmap(LoadIconPixmap(IDI_WINDOW_FRAMES[static_cast<std::size_t>(nIndex)], 16));
    }
    return frame;
}

}  // namespace

void CMainDlg::OnCount() {
    // Running, or stopping: only one run at a time, so a press while it stops changes nothing.
    if (m_run.IsRunning()) {
        m_run.RequestStop();
        return;
    }

    UpdateData(true);
    RunRequest request;
    request.pattern = m_strPattern == QLatin1String(kAllSourceFiles) ? LanguagePattern()
                                                                     : m_strPattern.toStdString();
    request.folders = {m_strFolder.toStdString()};
    request.includeSubfolders = m_bIncludeSubfolders != 0;
    request.skipFolders = m_strSkipFolders.toStdString();
    request.excludeFiles = m_strExcludeFiles.toStdString();
    request.useIgnoreFiles = m_bUseIgnoreFiles;
    request.mode = m_bClassic ? CountMode::kClassic : CountMode::kLanguages;
    request.extensions = m_extensionTable;
    if (const RunRefusal refusal = request.Refusal()) {
        TallixMessageBox(this, QString::fromStdString(refusal.text));
        return;
    }
    if (m_folderCombo.findText(m_strFolder, Qt::MatchFixedString) < 0) {
        m_folderCombo.AddFolder(m_strFolder);
    }
    RememberInputs();

    m_btnCount.LoadIcons(IDI_STOP, 0);
    m_btnCount.setText(LoadStringResource(IDS_STOP));
    ShowCommandTips();
    // Deleting the rows renews the image list of their icons too.
    m_resultList.DeleteAllItems();
    // The process's current directory stays where it is: the worker works with full paths,
    // and a relative log path keeps meaning the same file from run to run.
    m_totals = RunTotals{};
    ShowTotals();  // the last run's totals do not stand for this one
    m_nBusyTimer = SetTimer(IDT_BUSY, 200);
    SetStaticIcon(m_busyIcon, LoadIconResource(IDI_BUSY_FRAMES[1]));

    m_resultList.SetMode(request.mode);
    m_history.Begin(request, Settings().method);
    m_resultList.SetOptions(RunOptionsOf(request));
    m_run.Start(std::move(request));
}

void CMainDlg::ShowRunEnd(const RunEvent& event) {
    QString text = event.failure.empty() ? QString::fromUtf8(CompletionText(event.bStopped))
                                         : QStringLiteral("The run ended early: %1")
                                               .arg(QString::fromStdString(event.failure));
    // What could not be read is said after the run's own text; the tooltip names each.
    QStringList named;
    int nIgnoreFiles = 0;
    for (const RunProblem& problem : event.problems) {
        if (problem.kind == RunProblem::kIgnoreFile) {
            ++nIgnoreFiles;
            named << QString::fromStdString(DescribeIgnoreProblem({problem.path, problem.reason}));
        } else if (problem.kind == RunProblem::kLog) {
            text += "; " + QString::fromStdString(problem.reason);
        }
    }
    const std::vector<RunProblem> unread = UnreadFilesAndFolders(event.problems, m_resultList);
    if (!unread.empty()) text += " (" + QString::fromStdString(DescribeUnread(unread)) + ")";
    // The list and the totals are whole either way; only the history misses the run.
    const QString unrecorded = m_history.End(m_resultList.StoredRows(), m_totals,
                                             event.bStopped || !event.failure.empty());
    if (!unrecorded.isEmpty()) text += "; " + unrecorded;
    if (nIgnoreFiles > 0) {
        text += nIgnoreFiles == 1 ? QStringLiteral(" (1 ignore file could not be read)")
                                  : QStringLiteral(" (%1 ignore files could not be read)")
                                        .arg(nIgnoreFiles);
    }
    constexpr std::size_t kNamed = 20;
    for (std::size_t i = 0; i < unread.size() && i < kNamed; ++i)
        named << QString::fromStdString(unread[i].path + ": " + unread[i].reason);
    if (unread.size() > kNamed) named << QStringLiteral("…");
    SetStatusText(text);
    if (QWidget* pStatus = GetDlgItem(IDC_STATUS)) pStatus->setToolTip(named.join('\n'));
}

void CMainDlg::OnTimer(unsigned nId) {
    if (nId == m_nIconTimer && m_nIconTimer != 0) {
        s_nWindowIconCounter = (s_nWindowIconCounter + 1) % 10;
        setWindowIcon(WindowIconFrame(m_hIcon, s_nWindowIconCounter));
    } else if (nId == m_nBusyTimer && m_nBusyTimer != 0) {
        const int nIndex = s_nBusyCounter % static_cast<int>(IDI_BUSY_FRAMES.size());
        ++s_nBusyCounter;
        SetStaticIcon(m_busyIcon,
                      LoadIconResource(IDI_BUSY_FRAMES[static_cast<std::size_t>(nIndex)]));
    }
}

void CMainDlg::ShowTotals() {
    // The fields are narrow for large totals; each shows its text whole.
    auto show = [this](int nId, const std::string& text) {
        if (auto* pField = GetDlgItemAs<QLabel>(nId))
            SetFieldText(*pField, QString::fromStdString(text));
    };
    show(IDC_FILES, std::to_string(m_totals.nFiles));
    show(IDC_SIZE, FormatSizeField(m_totals.nBytes));
    show(IDC_TOTAL_LINES, std::to_string(m_totals.nTotal));
    show(IDC_CODE_LINES, FormatShareField(m_totals.nCode, m_totals.nTotal));
    show(IDC_COMMENT_LINES, FormatShareField(m_totals.nComment, m_totals.nTotal));
    show(IDC_BLANK_LINES, FormatShareField(m_totals.nBlank, m_totals.nTotal));
}

void CMainDlg::ApplyRunBatch(std::deque<RunEvent>& events) {
    // Within one batch nothing is painted, so the status line and the result fields only need
    // the last of their texts; the rows of the batch are inserted at once.
    bool bTotalsChanged = false;
    QString progress;
    for (RunEvent& event : events) ApplyEvent(event, bTotalsChanged, progress);
    m_resultList.RedrawNewRows();
    if (bTotalsChanged) ShowTotals();
    if (!progress.isEmpty()) {
        SetStatusText(progress);
    } else if (m_resultList.IsFiltered()) {
        ShowStatus();  // how many rows of how many
    }
}

void CMainDlg::ApplyEvent(RunEvent& event, bool& bTotalsChanged, QString& progress) {
    switch (event.kind) {
        case RunEvent::kProgress:
            progress =
                LoadStringResource(IDS_COUNTING) + ':' + QString::fromStdString(event.progressPath);
            break;
        case RunEvent::kCounted:
            // The batch's new rows are drawn together once it is applied.
            m_resultList.AddRow(event.file, GetFileTypeIconOfName(event.file.Name()));
            m_totals.Add(event.file.stats);
            bTotalsChanged = true;
            break;
        case RunEvent::kFinished:
            m_resultList.RedrawNewRows();
            m_resultList.ResortRows();
            if (bTotalsChanged) ShowTotals();
            bTotalsChanged = false;
            progress.clear();
            if (m_nBusyTimer != 0) {
                KillTimer(IDT_BUSY);
                m_nBusyTimer = 0;
            }
            ShowRunEnd(event);
            m_btnCount.LoadIcons(IDI_COUNT, 0);
            m_btnCount.setText(LoadStringResource(IDS_COUNT));
            ShowCommandTips();
            SetStaticIcon(m_busyIcon, LoadIconResource(IDI_BUSY_FRAMES[0]));
            break;
    }
}
