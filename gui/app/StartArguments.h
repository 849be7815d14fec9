// What `tallix` is started with: nothing, a folder to fill in (a file manager's "Open with"), a
// file whose name and folder are filled in as a dropped file's would be, or a request for the
// usage or the version. Qt's own options have been taken off already.
#pragma once

#include <QString>
#include <QStringList>

struct StartArguments {
    enum Action { kOpen, kHelp, kVersion, kError };
    Action action = kOpen;
    // kOpen: the folder or file given, absolute and with the platform's separators; empty when
    // none was given.
    QString path;
    QString error;  // kError: one line that says what is wrong
};

// args: the arguments after the program's name.
StartArguments ParseStartArguments(const QStringList& args);

// The text of --help.
QString StartUsageText();
