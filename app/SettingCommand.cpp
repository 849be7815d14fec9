// The Setting command of the main dialog.
#include "app/MainDlg.h"
#include "settings/SettingDlg.h"

void CMainDlg::OnSetting() {
    CSettingDlg dlg(this);
    {
        std::lock_guard lock(m_settingsMutex);
        dlg.m_nMethod = m_mixedLineMethod;
        dlg.m_strLogPath = m_strLogPath;
    }
    // A run may be going on: ChangeSettings writes both values under the worker's lock, so
    // the change applies from the next file on and no half-written path is ever read.
    if (dlg.DoModal() == IDOK) ChangeSettings(dlg.m_nMethod, dlg.m_strLogPath);
}
