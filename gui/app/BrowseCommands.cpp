// The two browse buttons of the main dialog, a folder for the folder box and files for the
// pattern box, and the same for a folder or files dropped on the window.
#include "gui/app/MainDlg.h"
#include "gui/controls/FolderBrowser.h"
#include "gui/ui/FileDialogs.h"
#include "gui/res/ResourceIds.h"

#include <QDir>
#include <QFileInfo>

namespace {

// The display texts stay as they are, even where they name more extensions than they select.
std::vector<FileFilter> BrowseFileFilters() {
    return {
        {QStringLiteral("C++ Files (.c;.cpp;.cxx;.tli;.h;.tlh;.rc)"),
         QStringLiteral("*.c;*.cpp;*.h;*.rc")},
        {QStringLiteral("Web Files(.htm;.html;.htx;.asp;.alx;.stm;.shtml)"),
         QStringLiteral("*.htm;*.html")},
        {QStringLiteral("C++ Source Files(.c;.cpp;.cxx;.tli)"), QStringLiteral("*.c; *.cpp")},
        {QStringLiteral("C++ Include Files(.h;.hpp;.hxx;.inl;.tlh)"), QStringLiteral("*.h")},
        {QStringLiteral("Resource Files(.rc;.rct;.res)"), QStringLiteral("*.rc")},
        {QStringLiteral("Java Source Files(.java)"), QStringLiteral("*.java")},
        {QStringLiteral("ASP Source Files(.asp)"), QStringLiteral("*.asp")},
        {QStringLiteral("JSP Source Files(.jsp)"), QStringLiteral("*.jsp")},
        {QStringLiteral("PL*sql Files(.sql)"), QStringLiteral("*.sql")},
        {QStringLiteral("VB Source Files(.frm;.bas;.ctl;.cls)"),
         QStringLiteral("*.frm;*.bas;*.ctl;*.cls")},
        {QStringLiteral("Text File(.txt)"), QStringLiteral("*.txt")},
        {QStringLiteral("All Files (*.*)"), QStringLiteral("*.*")},
    };
}

// The folder of a full path: everything before its last separator, except that a root keeps
// its separator, so that a file picked in "/" gives "/" and not an empty folder box.
QString FolderOf(const QString& nativePath) {
    const qsizetype cut = nativePath.lastIndexOf(QDir::separator());
    if (cut < 0) return QString();
    const QString folder = nativePath.left(cut);
    const bool isRoot = folder.isEmpty() || (folder.size() == 2 && folder[1] == QLatin1Char(':'));
    return isRoot ? nativePath.left(cut + 1) : folder;
}

}  // namespace

void CMainDlg::OnBrowseFolder() {
    CFolderBrowser browser(QString(), CFolderBrowser::kReturnOnlyFsDirs, this);
    if (browser.DoModal() == IDOK) SetDlgItemText(IDC_FOLDER, browser.GetFolder());
}

void CMainDlg::OnBrowseFiles() {
    FileDialogRequest request;
    request.pOwner = this;
    request.filters = BrowseFileFilters();
    request.nFilterIndex = 1;
    request.bMultiSelect = true;
    request.bMustExist = true;

    const FileDialogResult result = ShowOpenFileDialog(request);
    if (!result.bOk || result.paths.isEmpty()) return;
    ShowChosenFiles(result.paths);
}

void CMainDlg::ShowChosenFiles(const QStringList& paths) {
    // The files lie in one folder; the names are exact names, no wildcards.
    QStringList names;
    for (const QString& path : paths) {
        const QString native = QDir::toNativeSeparators(path);
        names << native.mid(native.lastIndexOf(QDir::separator()) + 1);
    }
    SetDlgItemText(IDC_PATTERN, names.join(QLatin1Char(';')));
    SetDlgItemText(IDC_FOLDER, FolderOf(QDir::toNativeSeparators(paths.front())));
}

void CMainDlg::OnDropFiles(const QStringList& paths) {
    // What is dropped first decides: a folder is the folder to count, a file is picked with
    // the other files dropped from its folder. Nothing is counted until Count is pressed.
    const QFileInfo first(paths.front());
    if (first.isDir()) {
        SetDlgItemText(IDC_FOLDER, QDir::toNativeSeparators(QDir::cleanPath(paths.front())));
        return;
    }
    QStringList files;
    for (const QString& path : paths) {
        const QFileInfo info(path);
        if (!info.isDir() && info.absolutePath() == first.absolutePath()) files << path;
    }
    ShowChosenFiles(files);
}
