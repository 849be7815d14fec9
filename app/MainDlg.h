// The main dialog (template 102): the whole window of Tallix and the state of a counting run,
// which it hosts for the worker by carrying out the worker's window operations on the main
// thread.
#pragma once

#include "app/HostQueue.h"
#include "app/ResultList.h"
#include "controls/IconButton.h"
#include "controls/MruComboBox.h"
#include "engine/ExtensionTable.h"
#include "engine/Records.h"
#include "platform/ui/TallixDialog.h"
#include "run/CountHost.h"

#include <QComboBox>
#include <QLabel>
#include <QTimer>

#include <atomic>
#include <mutex>
#include <thread>

inline constexpr unsigned IDM_ABOUTBOX = 0x0010;

class CMainDlg : public CTallixDialog, public ICountHost {
    Q_OBJECT
public:
    static constexpr unsigned kBusyTimerId = 1001;
    static constexpr unsigned kIconTimerId = 1004;

    CMainDlg();
    ~CMainDlg() override;

    // Commands (buttons 1045, 1002, 1040, 1039, 1013, 1005, 1008).
    void OnCount();
    void OnSave();
    void OnSetting();
    void OnAbout();
    void OnQuit();
    void OnBrowseFolder();
    void OnBrowseFiles();

    void ShowTotals();
    void SetStatusText(const QString& text);
    QString GetStatusText() const;

    // The writers of the Save command.
    void SaveAsText(const QString& path);
    void SaveAsCsv(const QString& path);
    void SaveAsExcel(const QString& path);

    // The Setting command's write of both settings, under the lock the worker reads them with.
    void ChangeSettings(MixedLineMethod method, const QString& logPath);

    // True from a run's start until its worker has finished and been joined.
    bool IsWorkerRunning() const { return m_worker.joinable(); }
    // Applies whatever the worker has queued; the main thread's tick does this every ~30 ms.
    void ApplyPendingOperations();

    // ICountHost, called on the worker's thread.
    std::string Folder() const override { return m_runFolder; }
    bool IncludeSubfolders() const override { return m_bRunIncludeSubfolders; }
    std::string Pattern() const override { return m_runPattern; }
    const ExtensionTable& Extensions() const override { return m_extensionTable; }
    CountSettings Settings() const override;
    std::atomic<std::int32_t>& IdleFlag() override { return m_bIdle; }
    void ShowProgress(const std::string& fullPath) override;
    void ReserveRows() override;
    void AddRow(FileRow row) override;
    void RedrawRow() override;
    void AddToTotals(const FileStats& stats) override;
    void Finish(bool stoppedByUser) override;

    // Run state, in the order the dialog has always declared it. m_mixedLineMethod and
    // m_strLogPath are written under m_settingsMutex (ChangeSettings) and read by the worker.
    MixedLineMethod m_mixedLineMethod = kDefaultMixedLineMethod;
    QString m_strLogPath;
    mutable std::mutex m_settingsMutex;
    CRoundIconButton m_btnCount, m_btnSave, m_btnSetting, m_btnAbout, m_btnQuit;
    RunTotals m_totals;
    std::int64_t m_listCapacity = 0;
    ExtensionTable m_extensionTable;
    QLabel m_busyIcon;
    CResultList m_resultList;
    CMruComboBox m_folderCombo;
    QComboBox m_patternCombo;
    QString m_strFiles;
    int m_bIncludeSubfolders = 1;
    QString m_strPattern;
    QString m_strFolder;
    QString m_strSize, m_strComment, m_strBlank, m_strCode, m_strTotal;
    unsigned m_nBusyTimer = 0;
    unsigned m_nIconTimer = 0;
    QIcon m_hIcon;
    std::atomic<std::int32_t> m_bIdle{1};

protected:
    bool DestroyWindow() override;
    void DoDataExchange(CDataExchange& dx) override;
    bool OnInitDialog() override;
    void OnCancel() override;
    void OnTimer(unsigned nId) override;
    void OnSysCommand(unsigned nId, qintptr lParam) override;

private:
    void ApplyOperation(HostOperation& operation, bool& bTotalsChanged, QString& progress);
    void StopWorkerAndWait();

    // What the worker reads during a run, fixed when it starts.
    std::string m_runFolder;
    std::string m_runPattern;
    bool m_bRunIncludeSubfolders = true;

    bool m_bQuitting = false;
    CHostQueue m_queue;
    QTimer m_applyTimer;
    std::thread m_worker;
};
