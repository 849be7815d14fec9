#include "platform/ui/Shell.h"

#include "run/TypeNames.h"

#include <QApplication>
#include <QDesktopServices>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMimeDatabase>
#include <QProcess>
#include <QStandardPaths>
#include <QStyle>
#include <QUrl>

namespace {

// Our own picture for the language family of an extension, for desktops whose icon theme
// has none for the file's type.
const char* FamilyOf(const QString& ext) {
    static const QHash<QString, const char*> kFamilies = {
        {"c", "c-source"},     {"cpp", "cpp-source"}, {"cxx", "cpp-source"}, {"cc", "cpp-source"},
        {"tli", "cpp-source"}, {"rc", "cpp-source"},  {"h", "header"},       {"hpp", "header"},
        {"hxx", "header"},     {"tlh", "header"},     {"inl", "header"},     {"java", "java"},
        {"jsp", "jsp"},        {"asp", "asp"},        {"frm", "vb"},         {"bas", "vb"},
        {"ctl", "vb"},         {"cls", "vb"},         {"vbs", "vb"},         {"sql", "sql"},
        {"htm", "html"},       {"html", "html"},      {"shtml", "html"},     {"txt", "text"},
    };
    return kFamilies.value(ext, "other");
}

QIcon FamilyIcon(const QString& ext) {
    for (const char* pszFormat : {":/filetypes/%1.svg", ":/filetypes/%1.png"}) {
        const QString path = QString::fromLatin1(pszFormat).arg(QLatin1String(FamilyOf(ext)));
        if (QFile::exists(path)) return QIcon(path);
    }
    return {};
}

QIcon ResolveIcon(const QString& fileName, const QString& ext) {
    static const QMimeDatabase mimeDatabase;
    const QMimeType type = mimeDatabase.mimeTypeForFile(fileName, QMimeDatabase::MatchExtension);
    if (!type.isDefault()) {
        for (const QString& name : {type.iconName(), type.genericIconName()}) {
            if (QIcon::hasThemeIcon(name)) return QIcon::fromTheme(name);
        }
    }
    QIcon icon = FamilyIcon(ext);
    if (icon.isNull() && qApp) {
        icon = QApplication::style()->standardIcon(QStyle::SP_FileIcon);
    }
    return icon;
}

ProgramStarter& CurrentStarter() {
    static ProgramStarter starter;
    return starter;
}

LaunchHandler& CurrentLauncher() {
    static LaunchHandler handler;
    return handler;
}

bool Launch(LaunchKind kind, const QString& target) {
    if (const LaunchHandler& handler = CurrentLauncher()) return handler(kind, target);
    switch (kind) {
        case LaunchKind::DefaultApplication:
            return QDesktopServices::openUrl(QUrl::fromLocalFile(target));
        case LaunchKind::Url:
            return QDesktopServices::openUrl(QUrl(target));
        case LaunchKind::TextEditor: {
            // Absolute, so that a relative path such as "-src/a.c" is never read as an option.
            const QString editor = FindTextEditor();
            return !editor.isEmpty() &&
                   StartProgram(editor, {QFileInfo(target).absoluteFilePath()});
        }
    }
    return false;
}

}  // namespace

QIcon GetFileTypeIcon(const QString& fileName) {
    static QHash<QString, QIcon> cache;
    const QString ext = QFileInfo(fileName).suffix().toLower();
    auto it = cache.find(ext);
    if (it == cache.end()) it = cache.insert(ext, ResolveIcon(QFileInfo(fileName).fileName(), ext));
    return *it;
}

ShellFileInfo GetShellFileInfo(const QString& path) {
    const QString name = QFileInfo(path).fileName();
    return {name, QString::fromStdString(GetTypeName(name.toStdString())), GetFileTypeIcon(name)};
}

LaunchHandler SetLaunchHandler(LaunchHandler handler) {
    return std::exchange(CurrentLauncher(), std::move(handler));
}

ProgramStarter SetProgramStarter(ProgramStarter starter) {
    return std::exchange(CurrentStarter(), std::move(starter));
}

bool StartProgram(const QString& program, const QStringList& args) {
    if (const ProgramStarter& starter = CurrentStarter()) return starter(program, args);
    return QProcess::startDetached(program, args);
}

bool ShellOpenFile(const QString& path) { return Launch(LaunchKind::DefaultApplication, path); }

bool OpenInTextEditor(const QString& path) { return Launch(LaunchKind::TextEditor, path); }

bool ShellOpenUrl(const QString& url) { return Launch(LaunchKind::Url, url); }

QString FindTextEditor() {
    for (const char* pszEditor : {"gnome-text-editor", "gedit", "mousepad", "kate", "kwrite", "xed",
                                  "pluma", "featherpad", "leafpad", "notepad.exe", "TextEdit"}) {
        const QString path = QStandardPaths::findExecutable(QString::fromLatin1(pszEditor));
        if (!path.isEmpty()) return path;
    }
    return {};
}
