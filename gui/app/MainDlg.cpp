/*
 * Sets up the main dialog and closes it. The constructor maps the buttons to their commands, and
 * OnInitDialog then fills the system menu, icons, result columns and settings; several menu
 * entries lead to the same methods as the buttons. The run hands its events back through
 * ApplyRunBatch. Both quitting and cancelling go through OnCancel, which stops the run before the
 * dialog closes.
 */
#include "gui/app/MainDlg.h"

#include "core/run/LogPath.h"
#include "core/run/RunRequest.h"
#include "gui/res/MainDialogTemplate.h"
#include "gui/res/ResourceIds.h"
#include "gui/ui/DataExchange.h"
#include "gui/ui/MessageBox.h"
#include "gui/ui/ProcessExit.h"
#include "gui/ui/Profile.h"
#include "gui/ui/Resources.h"
#include "gui/ui/StringResource.h"

#include <QCoreApplication>
#include <QLineEdit>

CMainDlg::CMainDlg()
    : CTallixDialog(GetMainDialogTemplate()),
      m_run([this](std::deque<RunEvent>& events) { ApplyRunBatch(events); }) {
    m_hIcon = LoadIconResource(IDI_MAIN);
    RememberPlacement(QStringLiteral("Main window"), QStringLiteral("Placement"));

    MapClick(IDC_SAVE, [this] { OnSave(); });
    MapClick(IDC_COUNT, [this] { OnCount(); });
    MapClick(IDC_BROWSE_FOLDER, [this] { OnBrowseFolder(); });
    MapClick(IDC_BROWSE_FILES, [this] { OnBrowseFiles(); });
    MapClick(IDC_QUIT, [this] { OnQuit(); });
    MapClick(IDC_ABOUT, [this] { OnAbout(); });
    MapClick(IDC_SETTING, [this] { OnSetting(); });
    MapClick(IDC_SUMMARY, [this] { OnSummary(); });
    MapClick(IDC_HISTORY, [this] { OnHistory(); });
    MapClick(IDC_COMPARE, [this] { OnCompare(); });
}

// A run still going on is stopped and waited for by m_run, which drops what it had for the
// controls.
CMainDlg::~CMainDlg() = default;

// Folder and pattern are each bound twice, once as a control and once as text, so a command that
// reads the text members calls UpdateData(true) first, as OnHistory does.
void CMainDlg::DoDataExchange(CDataExchange& dx) {
    CTallixDialog::DoDataExchange(dx);
    DDX_Control(dx, IDC_BUSY_ICON, m_busyIcon);
    DDX_Control(dx, IDC_RESULT_LIST, m_resultList);
    DDX_Control(dx, IDC_FOLDER, m_folderCombo);
    DDX_Control(dx, IDC_PATTERN, m_patternCombo);
    DDX_Check(dx, IDC_SUBFOLDERS, m_bIncludeSubfolders);
    DDX_Text(dx, IDC_PATTERN, m_strPattern);
    DDX_Text(dx, IDC_FOLDER, m_strFolder);
    DDX_Control(dx, IDC_COUNT, m_btnCount);
    DDX_Control(dx, IDC_SAVE, m_btnSave);
    DDX_Control(dx, IDC_SETTING, m_btnSetting);
    DDX_Control(dx, IDC_ABOUT, m_btnAbout);
    DDX_Control(dx, IDC_SUMMARY, m_btnSummary);
    DDX_Control(dx, IDC_QUIT, m_btnQuit);
}

bool CMainDlg::OnInitDialog() {
    CTallixDialog::OnInitDialog();

    const QString about = LoadStringResource(IDS_ABOUTBOX);
    // The about text decides for the whole group: if the resource is empty, none of these entries
    // is added.
    if (!about.isEmpty()) {
        AppendSystemMenuSeparator();
        AppendSystemMenuItem(IDM_SUMMARY, QStringLiteral("Summary"));
        if (CHistoryRecorder::Available())
            AppendSystemMenuItem(IDM_HISTORY, QStringLiteral("History…"));
        AppendSystemMenuItem(IDM_COMPARE, QStringLiteral("Compare with…"));
        AppendSystemMenuItem(IDM_CLEAR_COMPARISON, QStringLiteral("Clear comparison"));
        AppendSystemMenuItem(IDM_ABOUTBOX, about);
    }

    QIcon windowIcon;
    for (int nSize : {32, 48}) windowIcon.addPixmap(m_hIcon.pixmap(nSize, nSize));
    // The smallest size comes from a picture of its own and is not scaled down from the main icon.
    windowIcon.addPixmap(LoadIconPixmap(IDI_MAIN_SMALL, 16));
    setWindowIcon(windowIcon);

    m_extensionTable = MakeExtensionTable();

    const std::pair<CRoundIconButton*, int> buttons[] = {
        {&m_btnCount, IDI_COUNT}, {&m_btnSave, IDI_SAVE},       {&m_btnSetting, IDI_SETTING},
        {&m_btnAbout, IDI_ABOUT}, {&m_btnSummary, IDI_SUMMARY}, {&m_btnQuit, IDI_QUIT},
    };
    for (auto [pButton, nIcon] : buttons) {
        pButton->LoadIcons(nIcon, 0);
        pButton->ShiftColor(0, 30, true);
        pButton->SetRoundFrame(true, true);
        pButton->SetSound(IDW_HOVER, false, true);
        pButton->LoadHoverCursor(IDU_HAND, true);
    }

    // Section and entry format are set before LoadList, which takes neither as an argument.
    m_folderCombo.SetSection("Combobox MRU folder");
    m_folderCombo.SetEntryFormat("String #%d");
    m_folderCombo.SetRefillAfterAdd(true);
    m_folderCombo.SetSaveAfterAdd(true);
    m_folderCombo.LoadList();
    m_folderCombo.RefillDropDown();

    m_resultList.SetExtendedStyle();
    connect(&m_resultList, &CResultList::SummaryRequested, this, &CMainDlg::OnSummary);
    const std::pair<int, Qt::Alignment> columns[] = {
        {IDS_COL_FILE_NAME, Qt::AlignLeft}, {IDS_COL_PATH_NAME, Qt::AlignLeft},
        {IDS_COL_TOTAL, Qt::AlignRight},    {IDS_COL_CODE, Qt::AlignRight},
        {IDS_COL_COMMENT, Qt::AlignRight},  {IDS_COL_BLANK, Qt::AlignRight},
        {IDS_COL_TYPE, Qt::AlignLeft},
    };
    // The bound must equal the number of entries in columns. Four number columns of 70 and three
    // text columns of 120 make 640 in all.
    for (int i = 0; i < 7; ++i) {
        const int nWidth = columns[i].second == Qt::AlignRight ? 70 : 120;
        m_resultList.InsertColumn(i, LoadStringResource(columns[i].first), columns[i].second,
                                  nWidth);
    }

    m_strSkipFolders = GetProfileString(kSettingsSection, kSkipFoldersKey,
                                        QString::fromLatin1(kDefaultSkipFolders));
    m_strExcludeFiles = GetProfileString(kSettingsSection, kExcludeFilesKey, QString());
    // Settings that are on by default are tested against "0" and the one that is off by default
    // against "1", so an unexpected value such as "yes" acts like the default: ignore files used,
    // classic off.
    m_bUseIgnoreFiles =
        GetProfileString(kSettingsSection, kUseIgnoreFilesKey, QStringLiteral("1")) != "0";
    m_bClassic = GetProfileString(kSettingsSection, kClassicKey, QStringLiteral("0")) == "1";
    // A build without the history stays switched off whatever the profile says.
    m_history.SetEnabled(CHistoryRecorder::Available() &&
                         GetProfileString(kSettingsSection, kKeepHistoryKey,
                                          QStringLiteral("1")) != "0");
    // With no path in the profile this passes an empty one, which SetPath replaces by the default
    // path in a build that has the history.
    m_history.SetPath(GetProfileString(kSettingsSection, kHistoryFileKey, QString()).toStdString());
    if (QWidget* pHistory = GetDlgItem(IDC_HISTORY)) {
        pHistory->setVisible(CHistoryRecorder::Available());
        pHistory->setToolTip(QStringLiteral("The runs of this folder, and their lines over time"));
    }
    if (QWidget* pCompare = GetDlgItem(IDC_COMPARE)) {
        pCompare->setToolTip(QStringLiteral(
            "Compare the run with a saved JSON report (file by file) or with the last run in the "
            "history (by type); then \"%1\" in the filter shows the changed rows")
                                 .arg(QLatin1String(kChangedWord)));
    }
    // The method and the log path start from their defaults here and are not read from the
    // profile; ChangeSettings replaces both together later.
    m_run.ChangeSettings({kDefaultMixedLineMethod,
                          DefaultLogPath(QCoreApplication::applicationDirPath().toStdString())});

    DragAcceptFiles();
    SetUpShortcuts();
    // Takes over the text the control starts with, so that m_strStatus agrees with it before the
    // first SetStatusText.
    m_strStatus = GetDlgItemText(IDC_STATUS);
    // Connected before FillStartInputs, so a filter text set from there on reaches
    // OnFilterChanged.
    if (auto* pFilter = GetDlgItemAs<QLineEdit>(IDC_FILTER)) {
        pFilter->installEventFilter(this);
        connect(pFilter, &QLineEdit::textChanged, this, &CMainDlg::OnFilterChanged);
    }
    FillStartInputs();
    m_nIconTimer = SetTimer(IDT_WINDOW_ICON, 200);
    return true;
}

// The low four bits of the id are masked off before comparing, so 0x0123 is taken as 0x0120. An
// entry's own id must therefore have these bits clear, or it would never match. Ids not handled
// here go on to the base class.
void CMainDlg::OnSysCommand(unsigned nId, qintptr lParam) {
    if ((nId & 0xFFF0) == IDM_ABOUTBOX) {
        OnAbout();
    } else if ((nId & 0xFFF0) == IDM_SUMMARY) {
        OnSummary();
    } else if ((nId & 0xFFF0) == IDM_HISTORY) {
        OnHistory();
    } else if ((nId & 0xFFF0) == IDM_COMPARE) {
        OnCompare();
    } else if ((nId & 0xFFF0) == IDM_CLEAR_COMPARISON) {
        ClearComparison();
    } else {
        CTallixDialog::OnSysCommand(nId, lParam);
    }
}

void CMainDlg::OnQuit() { OnCancel(); }

void CMainDlg::OnCancel() {
    // While a quit waits for the worker, the event loop turns; a second request changes nothing.
    if (m_bQuitting) return;
    // Only No keeps the dialog open. The question comes before the flag is set, so declining
    // leaves nothing to undo.
    if (TallixMessageBox(this, LoadStringResource(IDS_QUIT_QUESTION), MB_YESNO) == IDNO) return;
    m_bQuitting = true;
    // The result is kept until the base class has closed the dialog; ending the process comes
    // last, as nothing after it would run.
    const bool bStopped = m_run.StopAndWait(kQuitWait);
    m_bQuitting = false;
    CTallixDialog::OnCancel();
    // The counted files are only read, so ending now loses nothing; the worker's thread still
    // uses the run, which therefore must not be destroyed.
    if (!bStopped) ExitProcessNow(0);
}

bool CMainDlg::DestroyWindow() {
    // An id of 0 means that no timer runs. It is reset after the kill, so a second call does not
    // kill the timer again.
    if (m_nIconTimer != 0) {
        KillTimer(m_nIconTimer);
        m_nIconTimer = 0;
    }
    return CTallixDialog::DestroyWindow();
}

void CMainDlg::ChangeSettings(MixedLineMethod method, const QString& logPath) {
    m_run.ChangeSettings({method, logPath.toStdString()});
}

// The text is remembered first and ShowStatus then updates the display, while GetStatusText reads
// the control itself and not m_strStatus.
void CMainDlg::SetStatusText(const QString& text) {
    m_strStatus = text;
    ShowStatus();
}

QString CMainDlg::GetStatusText() const { return GetDlgItemText(IDC_STATUS); }
