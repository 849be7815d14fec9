// The About command of the main dialog: from its About button and from the About item of its
// system menu (the window's context menu), which OnSysCommand routes here.
#include "gui/app/MainDlg.h"

#include "gui/about/AboutDlg.h"

void CMainDlg::OnAbout() {
    CAboutDlg dlg(this);
    dlg.DoModal();
}
