/*
 * Finds icons and type names for files, and opens files, URLs and text editors through the
 * desktop. Opening a file or URL asks LaunchHook first; starting an editor then goes through
 * StartProgram, which asks ProgramStarterHook. Paths to open travel as native bytes, because a
 * name that does not decode would be changed by QString; the hooks get the decoded form. Icons are
 * cached by extension at two levels, the std::string cache being filled from the QString one.
 */
#include "platform/ui/Shell.h"

#include "engine/AsciiText.h"
#include "platform/ui/Resources.h"
#include "run/TypeNames.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMimeDatabase>
#include <QProcess>
#include <QStandardPaths>
#include <QStyle>
#include <QUrl>

#include <algorithm>
#include <string>
#include <unordered_map>
#include <vector>

#if defined(Q_OS_UNIX)
#include <spawn.h>
#include <sys/wait.h>

#include <thread>

extern char** environ;
#endif

namespace {

// Our own picture for the language family of an extension, for desktops whose icon theme
// has none for the file's type.
const char* FamilyOf(const QString& ext) {
    // The keys are in lower case and without a dot, so ext must come in that form; anything not
    // listed gives "other".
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

QIcon ResolveIcon(const QString& fileName, const QString& ext) {
    static const QMimeDatabase mimeDatabase;
    // MatchExtension goes by the name alone, so the file is not read and need not exist.
    const QMimeType type = mimeDatabase.mimeTypeForFile(fileName, QMimeDatabase::MatchExtension);
    if (!type.isDefault()) {
        for (const QString& name : {type.iconName(), type.genericIconName()}) {
            if (QIcon::hasThemeIcon(name)) return QIcon::fromTheme(name);
        }
    }
    QIcon icon = LoadFileTypeIcon(QLatin1String(FamilyOf(ext)));
    // The style belongs to the application object; before there is one, the null icon is returned
    // as it is.
    if (icon.isNull() && qApp) {
        icon = QApplication::style()->standardIcon(QStyle::SP_FileIcon);
    }
    return icon;
}

// A path the platform can give back as the same bytes through QString.
bool IsLossless(const QByteArray& nativePath) {
    return QFile::encodeName(QFile::decodeName(nativePath)) == nativePath;
}

// The file's address with its bytes percent-encoded, so that a name that is not valid UTF-8
// names the same file and not one with U+FFFD in its place.
QUrl FileUrl(const QByteArray& nativePath) {
    if (IsLossless(nativePath)) return QUrl::fromLocalFile(QFile::decodeName(nativePath));
    return QUrl::fromEncoded("file://" + nativePath.toPercentEncoding("/"));
}

// Absolute, so that a relative path such as "-src/a.c" is never read as an option.
QByteArray AbsoluteNativePath(const QByteArray& nativePath) {
    if (QFileInfo(QFile::decodeName(nativePath)).isAbsolute()) return nativePath;
    // Only the current folder is encoded from a QString; the path's own bytes are appended
    // untouched, so an undecodable name survives.
    return QFile::encodeName(QDir::currentPath() + QDir::separator()) + nativePath;
}

#if defined(Q_OS_UNIX)
// Starts program in a session of its own, as QProcess::startDetached does, with arguments
// that QString could not carry; a thread of ours reaps it when it ends.
bool StartDetachedWithBytes(const QString& program, const QList<QByteArray>& args) {
    QByteArray path = QFile::encodeName(program);
    // argv needs writable pointers. Calling data() on these copies detaches them from the caller's
    // arrays, and storage must neither grow nor go away while argv points into it.
    std::vector<QByteArray> storage(args.begin(), args.end());
    std::vector<char*> argv{path.data()};
    for (QByteArray& arg : storage) argv.push_back(arg.data());
    argv.push_back(nullptr);
    posix_spawnattr_t attributes;
    if (posix_spawnattr_init(&attributes) != 0) return false;
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSID);
    pid_t pid = 0;
    // posix_spawnp returns the error number itself and does not report through errno.
    const int error =
        posix_spawnp(&pid, path.constData(), nullptr, &attributes, argv.data(), environ);
    posix_spawnattr_destroy(&attributes);
    if (error != 0) return false;
    // The thread waits as long as the child lives, so it is detached and holds only a copy of pid,
    // nothing of this call's stack.
    std::thread([pid] { waitpid(pid, nullptr, 0); }).detach();
    return true;
}
#endif

// A hook answers for both kinds, before any editor is looked for, and gets the path as it was
// passed in, not made absolute.
bool LaunchFile(LaunchKind kind, const QByteArray& nativePath) {
    if (const auto& hook = LaunchHook()) return hook(kind, QFile::decodeName(nativePath));
    if (kind == LaunchKind::DefaultApplication) {
        return QDesktopServices::openUrl(FileUrl(nativePath));
    }
    const QString editor = FindTextEditor();
    // Without an editor the answer is false and nothing is started. Naming the QList<QByteArray>
    // type selects the StartProgram overload that keeps the bytes.
    return !editor.isEmpty() &&
           StartProgram(editor, QList<QByteArray>{AbsoluteNativePath(nativePath)});
}

}  // namespace

QIcon GetFileTypeIcon(const QString& fileName) {
    static QHash<QString, QIcon> cache;
    const QString ext = QFileInfo(fileName).suffix().toLower();
    auto it = cache.find(ext);
    // The first file seen with an extension settles the icon for the rest: "a.TXT" and "b.txt"
    // share the entry "txt", and names without an extension share the empty key.
    if (it == cache.end()) it = cache.insert(ext, ResolveIcon(QFileInfo(fileName).fileName(), ext));
    return *it;
}

QIcon GetFileTypeIconOfName(std::string_view fileName) {
    // Keyed as GetFileTypeIcon keys them: the text after the last dot, in lower case.
    static std::unordered_map<std::string, QIcon> cache;
    std::string ext = ToLowerAscii(ExtensionOfName(fileName));
    auto it = cache.find(ext);
    // A hit needs no QString; only a miss converts the name and asks GetFileTypeIcon, whose own
    // cache may already hold the icon.
    if (it == cache.end()) {
        const QString name =
            QString::fromUtf8(fileName.data(), static_cast<qsizetype>(fileName.size()));
        // ext is moved into the map here and must not be used afterwards.
        it = cache.emplace(std::move(ext), GetFileTypeIcon(name)).first;
    }
    return it->second;
}

ShellFileInfo GetShellFileInfo(const QString& path) {
    // Only the last part of the path is used from here on, so the folder has no influence on the
    // type or the icon.
    const QString name = QFileInfo(path).fileName();
    return {name, QString::fromStdString(GetTypeName(name.toStdString())), GetFileTypeIcon(name)};
}

CHook<bool(LaunchKind kind, const QString& target)>& LaunchHook() {
    static CHook<bool(LaunchKind kind, const QString& target)> hook;
    return hook;
}

CHook<bool(const QString& program, const QStringList& args)>& ProgramStarterHook() {
    static CHook<bool(const QString& program, const QStringList& args)> hook;
    return hook;
}

// With a starter installed no process is created here, and its answer is returned as the outcome.
bool StartProgram(const QString& program, const QStringList& args) {
    if (const auto& starter = ProgramStarterHook()) return starter(program, args);
    return QProcess::startDetached(program, args);
}

bool StartProgram(const QString& program, const QList<QByteArray>& nativeArgs) {
#if defined(Q_OS_UNIX)
    // The byte route is taken only when some argument would not survive QString. An installed hook
    // rules it out, since the hook takes QStrings and must still see the call.
    if (!ProgramStarterHook() && !std::all_of(nativeArgs.begin(), nativeArgs.end(), IsLossless)) {
        return StartDetachedWithBytes(program, nativeArgs);
    }
#endif
    QStringList args;
    for (const QByteArray& arg : nativeArgs) args << QFile::decodeName(arg);
    // This calls the QString overload, which is where the hook is asked.
    return StartProgram(program, args);
}

bool ShellOpenFile(const QByteArray& nativePath) {
    return LaunchFile(LaunchKind::DefaultApplication, nativePath);
}

bool OpenInTextEditor(const QByteArray& nativePath) {
    return LaunchFile(LaunchKind::TextEditor, nativePath);
}

bool ShellOpenUrl(const QString& url) {
    if (const auto& hook = LaunchHook()) return hook(LaunchKind::Url, url);
    return QDesktopServices::openUrl(QUrl(url));
}

// The order of the list is the order of preference: the first editor found as an executable wins,
// and an empty string means none was found.
QString FindTextEditor() {
    for (const char* pszEditor : {"gnome-text-editor", "gedit", "mousepad", "kate", "kwrite", "xed",
                                  "pluma", "featherpad", "leafpad", "notepad.exe", "TextEdit"}) {
        const QString path = QStandardPaths::findExecutable(QString::fromLatin1(pszEditor));
        if (!path.isEmpty()) return path;
    }
    return {};
}
