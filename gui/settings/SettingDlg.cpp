#include "gui/settings/SettingDlg.h"

#include "gui/app/HistoryRecorder.h"
#include "gui/ui/DataExchange.h"
#include "gui/ui/FileDialogs.h"
#include "gui/res/ResourceIds.h"
#include "gui/res/SettingDialogTemplate.h"

#include <QDir>
#include <QTimer>

CSettingDlg::CSettingDlg(QWidget* pParent) : CTallixDialog(GetSettingDialogTemplate(), pParent) {
    MapClick(IDC_BROWSE_LOG, [this] { OnBrowseLog(); });
}

CHook<void(CSettingDlg&)>& CSettingDlg::ModalDriverHook() {
    static CHook<void(CSettingDlg&)> hook;
    return hook;
}

bool CSettingDlg::OnInitDialog() {
    CTallixDialog::OnInitDialog();
    // A build without SQLite keeps no history: the choice is shown, but cannot be made.
    if (QWidget* pKeepHistory = GetDlgItem(IDC_KEEP_HISTORY))
        pKeepHistory->setEnabled(CHistoryRecorder::Available());
    if (auto driver = ModalDriverHook().Get()) {
        QTimer::singleShot(0, this, [this, driver] { driver(*this); });
    }
    return true;
}

void CSettingDlg::DoDataExchange(CDataExchange& dx) {
    CTallixDialog::DoDataExchange(dx);
    DDX_Radio(dx, IDC_METHOD_CODE, m_nMethod);
    DDX_Text(dx, IDC_LOG_PATH, m_strLogPath);
    DDX_Text(dx, IDC_SKIP_FOLDERS, m_strSkipFolders);
    DDX_Check(dx, IDC_USE_IGNORE_FILES, m_bUseIgnoreFiles);
    DDX_Text(dx, IDC_EXCLUDE_FILES, m_strExcludeFiles);
    DDX_Check(dx, IDC_CLASSIC, m_bClassic);
    DDX_Check(dx, IDC_KEEP_HISTORY, m_bKeepHistory);
}

void CSettingDlg::OnBrowseLog() {
    FileDialogRequest request;
    request.pOwner = this;
    request.filters = {{QStringLiteral("Text File(.txt)"), QStringLiteral("*.txt")},
                       {QStringLiteral("All Files (*.*)"), QStringLiteral("*.*")}};
    request.nFilterIndex = 1;
    // One file only: several files would leave their folder as the log path, which can never
    // be opened as the log.
    request.bMultiSelect = false;
    request.bMustExist = true;

    const FileDialogResult result = ShowOpenFileDialog(request);
    if (!result.bOk || result.paths.isEmpty()) return;
    m_strLogPath = QDir::toNativeSeparators(result.paths.front());
    // Only the path goes back into its control: a method chosen but not yet confirmed stays.
    SetDlgItemText(IDC_LOG_PATH, m_strLogPath);
}
