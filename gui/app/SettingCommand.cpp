// The Setting command of the main dialog.
#include "gui/app/MainDlg.h"
#include "gui/ui/Profile.h"
#include "gui/settings/SettingDlg.h"

void CMainDlg::OnSetting() {
    CSettingDlg dlg(this);
    const CountSettings settings = Settings();
    dlg.m_nMethod = NumberOf(settings.method);
    dlg.m_strLogPath = QString::fromStdString(settings.logPath);
    dlg.m_strSkipFolders = m_strSkipFolders;
    dlg.m_strExcludeFiles = m_strExcludeFiles;
    dlg.m_bUseIgnoreFiles = m_bUseIgnoreFiles ? 1 : 0;
    dlg.m_bClassic = m_bClassic ? 1 : 0;
    dlg.m_bKeepHistory = m_history.Enabled() ? 1 : 0;
    // A run may be going on: ChangeSettings writes both values under the worker's lock, so
    // the change applies from one file on and no half-written path is ever read.
    if (dlg.DoModal() != IDOK) return;
    ChangeSettings(MixedLineMethodOf(dlg.m_nMethod), dlg.m_strLogPath);
    // The folders to skip are taken when a run starts, so a change applies from the next one.
    if (dlg.m_strSkipFolders != m_strSkipFolders) {
        m_strSkipFolders = dlg.m_strSkipFolders;
        WriteProfileString(kSettingsSection, kSkipFoldersKey, m_strSkipFolders);
    }
    if (dlg.m_strExcludeFiles != m_strExcludeFiles) {
        m_strExcludeFiles = dlg.m_strExcludeFiles;
        WriteProfileString(kSettingsSection, kExcludeFilesKey, m_strExcludeFiles);
    }
    if ((dlg.m_bUseIgnoreFiles != 0) != m_bUseIgnoreFiles) {
        m_bUseIgnoreFiles = dlg.m_bUseIgnoreFiles != 0;
        WriteProfileString(kSettingsSection, kUseIgnoreFilesKey,
                           m_bUseIgnoreFiles ? QStringLiteral("1") : QStringLiteral("0"));
    }
    // A run going on is written at its end as the choice is then.
    if (CHistoryRecorder::Available() && (dlg.m_bKeepHistory != 0) != m_history.Enabled()) {
        m_history.SetEnabled(dlg.m_bKeepHistory != 0);
        WriteProfileString(kSettingsSection, kKeepHistoryKey,
                           m_history.Enabled() ? QStringLiteral("1") : QStringLiteral("0"));
    }
    // The mode is taken when a run starts, so a change applies from the next one.
    if ((dlg.m_bClassic != 0) != m_bClassic) {
        m_bClassic = dlg.m_bClassic != 0;
        WriteProfileString(kSettingsSection, kClassicKey,
                           m_bClassic ? QStringLiteral("1") : QStringLiteral("0"));
    }
}
