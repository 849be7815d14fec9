// The Summary command of the main dialog: the lines by type of the rows in the list, live while
// a run adds to them.
#include "gui/app/MainDlg.h"
#include "gui/app/SummaryDlg.h"

void CMainDlg::OnSummary() {
    CSummaryDlg dlg(
        m_resultList, [this] { return m_run.IsRunning(); }, this);
    if (m_resultList.Comparison()) dlg.SetComparison(m_resultList.Comparison());
    dlg.DoModal();
}
