#include "gui/app/LineCountApp.h"

#include "gui/app/MainDlg.h"

CLineCountApp::CLineCountApp(int& argc, char** argv) : QApplication(argc, argv) {
    setApplicationName("Tallix");
    setApplicationVersion(TALLIX_VERSION);
    // So that the desktop shows the window under its menu entry's name and icon.
    setDesktopFileName(TALLIX_APP_ID);
    // The dialog ends the program by returning from DoModal, not by closing its last window.
    setQuitOnLastWindowClosed(false);
}

bool CLineCountApp::InitInstance(const QString& startPath) {
    CMainDlg dialog;
    dialog.SetStartPath(startPath);
    dialog.DoModal();
    return false;
}
