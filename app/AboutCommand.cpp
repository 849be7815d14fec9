// Placeholder so that the program links; the About engineer replaces it.
#include "app/MainDlg.h"

void CMainDlg::OnAbout() {}
