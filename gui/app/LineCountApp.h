// The application object: starts Tallix, runs the main dialog modally and ends with it.
#pragma once

#include <QApplication>

class CLineCountApp : public QApplication {
public:
    CLineCountApp(int& argc, char** argv);

    // Runs the main dialog, with startPath (a folder or a file, absolute; may be empty) filled
    // in; the application ends as soon as it closes, so this returns false.
    bool InitInstance(const QString& startPath = {});
};
