// The main dialog (template 102): the whole window of Tallix, and the results of a counting run,
// whose operations it carries out on its controls batch by batch.
#pragma once

#include "core/engine/ExtensionTable.h"
#include "core/engine/Records.h"
#include "gui/app/HistoryRecorder.h"
#include "gui/app/ResultList.h"
#include "gui/app/WindowRun.h"
#include "gui/controls/IconButton.h"
#include "gui/controls/MruComboBox.h"
#include "gui/ui/TallixDialog.h"

#include <QComboBox>
#include <QLabel>

#include <chrono>

inline constexpr unsigned IDM_ABOUTBOX = 0x0010;
inline constexpr unsigned IDM_SUMMARY = 0x0030;
inline constexpr unsigned IDM_HISTORY = 0x0040;
inline constexpr unsigned IDM_COMPARE = 0x0050;
inline constexpr unsigned IDM_CLEAR_COMPARISON = 0x0060;

// Where the profile keeps the folders to skip.
inline const QString kSettingsSection = QStringLiteral("Settings");
inline const QString kSkipFoldersKey = QStringLiteral("Skip folders");
inline const QString kExcludeFilesKey = QStringLiteral("Exclude files");
inline const QString kUseIgnoreFilesKey = QStringLiteral("Use ignore files");
inline const QString kClassicKey = QStringLiteral("Classic counting");
// Whether finished runs go into the history, and a history file other than the usual one.
inline const QString kKeepHistoryKey = QStringLiteral("Keep history");
inline const QString kHistoryFileKey = QStringLiteral("History file");
// Where it keeps the inputs of the last run started, which the next start fills in.
inline const QString kLastInputsSection = QStringLiteral("Last inputs");
inline const QString kLastPatternKey = QStringLiteral("Pattern");
inline const QString kLastFolderKey = QStringLiteral("Folder");
inline const QString kLastSubfoldersKey = QStringLiteral("Include subfolders");

class CMainDlg : public CTallixDialog {
    Q_OBJECT
public:
    CMainDlg();
    ~CMainDlg() override;

    // A folder (or a file, as if dropped) to fill in at start-up in place of the last folder;
    // call before Create. Nothing is counted until Count is pressed.
    void SetStartPath(const QString& path) { m_strStartPath = path; }

    // Commands (buttons IDC_COUNT, IDC_SAVE, IDC_SETTING, IDC_ABOUT, IDC_QUIT, IDC_BROWSE_FOLDER,
    // IDC_BROWSE_FILES).
    void OnCount();
    void OnSave();
    void OnSetting();
    void OnAbout();
    void OnQuit();
    void OnBrowseFolder();
    void OnBrowseFiles();
    // The summary by type of the rows, from its button, the list's context menu and the
    // window's menu.
    void OnSummary();
    // The History view of the folder in the folder box, from its button and the window's menu.
    void OnHistory();
    // "Compare with…", from its button and the window's menu: the run compared with a saved
    // JSON report or the history's last run of its folder, or the comparison cleared.
    void OnCompare();
    // The comparisons themselves, each with its message box when it cannot be made. A report
    // is compared file by file; the history's run by type and in total.
    bool CompareWithReport(const QString& path);
    bool CompareWithLastRun();
    void ClearComparison();
    // The filter word that narrows the list to the rows a comparison found changed.
    static constexpr const char* kChangedWord = ":changed";
    // Ctrl+F: the filter box, with its text selected.
    void OnFind();
    // A new text in the filter box: the list shows the rows that hold it.
    void OnFilterChanged(const QString& text);

    void ShowTotals();
    void SetStatusText(const QString& text);
    QString GetStatusText() const;

    // The mixed-line method and the log path, which the run reads under its lock.
    CountSettings Settings() const { return m_run.Settings(); }
    void ChangeSettings(MixedLineMethod method, const QString& logPath);

    // True from a run's start until its worker has finished and its last operation is applied.
    bool IsWorkerRunning() const { return m_run.IsRunning(); }

    // How long Quit waits for a run to stop before it ends the process all the same: a file
    // that never ends (a device, a stalled network folder) must not keep Tallix open.
    static constexpr std::chrono::milliseconds kQuitWait{2000};

    // Run state; the settings and the stop flag live in m_run, the result fields are written by
    // ShowTotals alone.
    CRoundIconButton m_btnCount, m_btnSave, m_btnSetting, m_btnAbout, m_btnSummary, m_btnQuit;
    RunTotals m_totals;
    ExtensionTable m_extensionTable;
    QLabel m_busyIcon;
    CResultList m_resultList;
    CMruComboBox m_folderCombo;
    QComboBox m_patternCombo;
    int m_bIncludeSubfolders = 1;
    QString m_strPattern;
    QString m_strFolder;
    // The folders a run does not enter, as the Setting dialog shows them; kept in the profile.
    QString m_strSkipFolders;
    QString m_strExcludeFiles;  // the files a run does not count; kept in the profile
    bool m_bUseIgnoreFiles = true;  // what ignore files leave out is passed over; kept too
    bool m_bClassic = false;        // counts as Tallix always has; kept too
    CHistoryRecorder m_history;  // on or off as the profile keeps it
    unsigned m_nBusyTimer = 0;
    unsigned m_nIconTimer = 0;
    QIcon m_hIcon;
    CWindowRun m_run;

protected:
    bool DestroyWindow() override;
    void DoDataExchange(CDataExchange& dx) override;
    bool OnInitDialog() override;
    void OnCancel() override;
    void OnTimer(unsigned nId) override;
    void OnSysCommand(unsigned nId, qintptr lParam) override;
    void OnDropFiles(const QStringList& paths) override;
    // Esc in the filter box clears it.
    bool eventFilter(QObject* pWatched, QEvent* pEvent) override;

private:
    // The last run's inputs from the profile, then the start path; and keeping them for the
    // next start once a run has been started with them.
    void FillStartInputs();
    void RememberInputs();
    // The keys of the commands, and the tooltips that name them; Count's changes with its
    // caption.
    void SetUpShortcuts();
    void ShowCommandTips();
    // Files chosen in one folder: their names are the pattern, their folder the folder.
    void ShowChosenFiles(const QStringList& paths);
    // One batch of the run's events, in order, on the controls.
    void ApplyRunBatch(std::deque<RunEvent>& events);
    void ApplyEvent(RunEvent& event, bool& bTotalsChanged, QString& progress);
    // The status line at a run's end: its completion text and what it could not read.
    void ShowRunEnd(const RunEvent& event);

    // The status line: the text of the run or the last command, after how many rows of how
    // many the filter shows, while it shows fewer than all.
    void ShowStatus();

    bool m_bQuitting = false;
    QString m_strStartPath;
    QString m_strStatus;
};
