// What the desktop tells and does for a file: display name, type name and small icon by
// name alone, and opening a file or an address with another program. Launching goes
// through hooks so that tests start nothing.
#pragma once

#include "gui/ui/Hook.h"

#include <QIcon>
#include <QString>
#include <QStringList>

#include <string_view>

struct ShellFileInfo {
    QString strDisplayName;  // the file name
    QString strTypeName;     // from the type-name table shared with tallix-cli
    QIcon icon;
};

// From the name and extension only: the file is neither opened nor examined. The icon is the
// desktop theme's for the file's type, else our own for its language family; looked up once
// per extension. Main thread only.
ShellFileInfo GetShellFileInfo(const QString& path);
QIcon GetFileTypeIcon(const QString& fileName);
// The same for a name in UTF-8 (or the bytes the walk found), without a QString made of every
// name: a run asks for one icon per row.
QIcon GetFileTypeIconOfName(std::string_view fileName);

enum class LaunchKind {
    DefaultApplication,  // the desktop's program for the file
    TextEditor,          // a plain text editor, started directly with the path
    Url,                 // an address (mailto:, http:) with the desktop's program
    ContainingFolder,    // the file manager, showing the file in its folder
};
// In place of the launch: returns whether the program could be started. A file's path reaches
// the hook decoded for display; the desktop and the editor are given its bytes.
CHook<bool(LaunchKind kind, const QString& target)>& LaunchHook();

// Starts program with arguments directly, never through a shell; tests replace the starter so
// that nothing is started.
CHook<bool(const QString& program, const QStringList& args)>& ProgramStarterHook();
bool StartProgram(const QString& program, const QStringList& args);
// The arguments in the platform's own encoding, passed on byte for byte: a file name need not
// be valid UTF-8. A test's starter sees them decoded.
bool StartProgram(const QString& program, const QList<QByteArray>& nativeArgs);

// A file by its path in the platform's own encoding (QFile::encodeName of a typed path; on
// POSIX the bytes the file system listed).
bool ShellOpenFile(const QByteArray& nativePath);
bool OpenInTextEditor(const QByteArray& nativePath);
bool ShellOpenUrl(const QString& url);
// The file's folder in the desktop's file manager, the file selected where the desktop can:
// through the file manager's D-Bus interface (org.freedesktop.FileManager1) on a free desktop,
// Explorer on Windows, the Finder on macOS; else the folder opened as the desktop opens one.
bool ShowInFileManager(const QByteArray& nativePath);

// OpenInTextEditor starts the desktop's default application for text/plain, else this: the
// first of a few known GUI editors found on PATH; empty when there is none.
QString FindTextEditor();

// The desktop's default application for a MIME type, as its desktop entry's Exec line; empty
// when there is none. Read from the mimeapps.list files of the XDG configuration and data
// folders, else asked of xdg-mime.
QString FindDefaultApplication(const QString& mime);

// The program and its arguments of a desktop entry's Exec line, cut at its first file or URL
// placeholder (%u, %U, %f, %F), for the caller to append its target as one argument. Empty
// when the line names no program.
QStringList ParseExecLine(const QString& execLine);
