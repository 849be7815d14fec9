// Placeholder so that the program links; the export engineer replaces it.
#include "app/MainDlg.h"

void CMainDlg::OnSave() {}
void CMainDlg::SaveAsText(const QString&) {}
void CMainDlg::SaveAsCsv(const QString&) {}
void CMainDlg::SaveAsExcel(const QString&) {}
