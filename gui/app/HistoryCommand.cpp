// The History command of the main dialog: the runs of the folder in the folder box.
#include "gui/app/MainDlg.h"

#include "gui/ui/MessageBox.h"

#if defined(TALLIX_HISTORY)
#include "gui/app/HistoryDlg.h"
#endif

void CMainDlg::OnHistory() {
#if defined(TALLIX_HISTORY)
    UpdateData(true);
    const QString folder = m_strFolder.trimmed();
    if (folder.isEmpty()) {
        TallixMessageBox(this, QStringLiteral("Type or choose the folder whose runs to show."));
        return;
    }
    CHistoryDlg dlg(m_history.Path(), m_strFolder.toStdString(), this);
    dlg.DoModal();
#endif
}
