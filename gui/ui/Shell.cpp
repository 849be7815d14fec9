#include "gui/ui/Shell.h"

#include "core/fs/Paths.h"
#include "core/lang/Languages.h"
#include "core/run/KnownExtensions.h"
#include "core/run/TypeNames.h"
#include "core/text/AsciiText.h"
#include "gui/ui/Resources.h"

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
#include <QTextStream>
#include <QUrl>

#if defined(TALLIX_HAVE_DBUS)
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#endif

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
QString FamilyOf(const QString& ext) {
    const LanguageExtension* entry = FindLanguageExtension(ext.toStdString());
    std::string_view family = entry ? entry->iconFamily : std::string_view();
    if (entry && family.empty()) family = Languages()[entry->language].iconFamily;
    if (family.empty()) return QStringLiteral("other");
    return QString::fromLatin1(family.data(), static_cast<qsizetype>(family.size()));
}

QIcon ResolveIcon(const QString& fileName, const QString& ext) {
    static const QMimeDatabase mimeDatabase;
    const QMimeType type = mimeDatabase.mimeTypeForFile(fileName, QMimeDatabase::MatchExtension);
    if (!type.isDefault()) {
        for (const QString& name : {type.iconName(), type.genericIconName()}) {
            if (QIcon::hasThemeIcon(name)) return QIcon::fromTheme(name);
        }
    }
    QIcon icon = LoadFileTypeIcon(FamilyOf(ext));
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
    return QFile::encodeName(QDir::currentPath() + QDir::separator()) + nativePath;
}

// The value of key in group of a desktop entry or mimeapps.list file; empty when missing.
QString ReadKey(const QString& path, const QString& group, const QString& key) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) return {};
    QTextStream in(&file);
    bool inGroup = false;
    while (!in.atEnd()) {
        const QString line = in.readLine().trimmed();
        if (line.startsWith('[')) {
            inGroup = line == '[' + group + ']';
        } else if (inGroup) {
            const qsizetype eq = line.indexOf('=');
            if (eq > 0 && line.left(eq).trimmed() == key) return line.mid(eq + 1).trimmed();
        }
    }
    return {};
}

// The general escapes of desktop-entry string values; any other backslash stays for the
// quoting rules of the Exec key.
QString UnescapeValue(const QString& value) {
    QString out;
    for (qsizetype i = 0; i < value.size(); ++i) {
        const QChar next = i + 1 < value.size() ? value[i + 1] : QChar();
        if (value[i] != '\\' || !QStringLiteral("sntr\\").contains(next)) {
            out += value[i];
            continue;
        }
        ++i;
        out += next == 's'   ? QChar(' ')
               : next == 'n' ? QChar('\n')
               : next == 't' ? QChar('\t')
               : next == 'r' ? QChar('\r')
                             : next;
    }
    return out;
}

QStringList DataDirs() {
    return QStandardPaths::standardLocations(QStandardPaths::GenericDataLocation);
}

QString FindDesktopFile(const QString& desktopId) {
    // An id names a file in an applications folder, never a path to one elsewhere.
    if (desktopId.contains('/')) return {};
    for (const QString& dir : DataDirs()) {
        const QString path = dir + QStringLiteral("/applications/") + desktopId;
        if (QFile::exists(path)) return path;
    }
    return {};
}

// The mimeapps.list files in the order of precedence, desktop-specific ones first in each
// folder.
QStringList MimeAppsLists() {
    QStringList desktops;
    for (const QString& d :
         qEnvironmentVariable("XDG_CURRENT_DESKTOP").split(':', Qt::SkipEmptyParts))
        desktops << d.toLower();
    QStringList dirs = QStandardPaths::standardLocations(QStandardPaths::GenericConfigLocation);
    for (const QString& dir : DataDirs()) dirs << dir + QStringLiteral("/applications");
    QStringList files;
    for (const QString& dir : dirs) {
        for (const QString& d : desktops) files << dir + '/' + d + QStringLiteral("-mimeapps.list");
        files << dir + QStringLiteral("/mimeapps.list");
    }
    for (const QString& dir : DataDirs())
        files << dir + QStringLiteral("/applications/defaults.list");
    return files;
}

QString DesktopEntryExec(const QString& desktopId) {
    const QString path = FindDesktopFile(desktopId);
    return path.isEmpty() ? QString()
                          : ReadKey(path, QStringLiteral("Desktop Entry"), QStringLiteral("Exec"));
}

#if defined(Q_OS_UNIX)
// Starts program in a session of its own, as QProcess::startDetached does, with arguments
// that QString could not carry; a thread of ours reaps it when it ends.
bool StartDetachedWithBytes(const QString& program, const QList<QByteArray>& args) {
    QByteArray path = QFile::encodeName(program);
    std::vector<QByteArray> storage(args.begin(), args.end());
    std::vector<char*> argv{path.data()};
    for (QByteArray& arg : storage) argv.push_back(arg.data());
    argv.push_back(nullptr);
    posix_spawnattr_t attributes;
    if (posix_spawnattr_init(&attributes) != 0) return false;
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSID);
    pid_t pid = 0;
    const int error =
        posix_spawnp(&pid, path.constData(), nullptr, &attributes, argv.data(), environ);
    posix_spawnattr_destroy(&attributes);
    if (error != 0) return false;
    std::thread([pid] { waitpid(pid, nullptr, 0); }).detach();
    return true;
}
#endif

bool LaunchFile(LaunchKind kind, const QByteArray& nativePath) {
    if (const auto& hook = LaunchHook()) return hook(kind, QFile::decodeName(nativePath));
    if (kind == LaunchKind::DefaultApplication) {
        return QDesktopServices::openUrl(FileUrl(nativePath));
    }
    // The desktop's own text editor first; the known ones for a desktop that names none, or
    // names one that cannot start.
    const QByteArray file = AbsoluteNativePath(nativePath);
    QStringList command = ParseExecLine(FindDefaultApplication(QStringLiteral("text/plain")));
    if (!command.isEmpty()) {
        const QString program = command.takeFirst();
        QList<QByteArray> args;
        for (const QString& arg : command) args << QFile::encodeName(arg);
        if (StartProgram(program, args << file)) return true;
    }
    const QString editor = FindTextEditor();
    return !editor.isEmpty() && StartProgram(editor, QList<QByteArray>{file});
}

}  // namespace

QIcon GetFileTypeIcon(const QString& fileName) {
    static QHash<QString, QIcon> cache;
    const QString ext = QFileInfo(fileName).suffix().toLower();
    auto it = cache.find(ext);
    if (it == cache.end()) it = cache.insert(ext, ResolveIcon(QFileInfo(fileName).fileName(), ext));
    return *it;
}

QIcon GetFileTypeIconOfName(std::string_view fileName) {
    // Keyed as GetFileTypeIcon keys them: the text after the last dot, in lower case.
    static std::unordered_map<std::string, QIcon> cache;
    std::string ext = ToLowerAscii(ExtensionOfName(fileName));
    auto it = cache.find(ext);
    if (it == cache.end()) {
        const QString name =
            QString::fromUtf8(fileName.data(), static_cast<qsizetype>(fileName.size()));
        it = cache.emplace(std::move(ext), GetFileTypeIcon(name)).first;
    }
    return it->second;
}

ShellFileInfo GetShellFileInfo(const QString& path) {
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

bool StartProgram(const QString& program, const QStringList& args) {
    if (const auto& starter = ProgramStarterHook()) return starter(program, args);
    return QProcess::startDetached(program, args);
}

bool StartProgram(const QString& program, const QList<QByteArray>& nativeArgs) {
#if defined(Q_OS_UNIX)
    if (!ProgramStarterHook() && !std::all_of(nativeArgs.begin(), nativeArgs.end(), IsLossless)) {
        return StartDetachedWithBytes(program, nativeArgs);
    }
#endif
    QStringList args;
    for (const QByteArray& arg : nativeArgs) args << QFile::decodeName(arg);
    return StartProgram(program, args);
}

bool ShellOpenFile(const QByteArray& nativePath) {
    return LaunchFile(LaunchKind::DefaultApplication, nativePath);
}

bool OpenInTextEditor(const QByteArray& nativePath) {
    return LaunchFile(LaunchKind::TextEditor, nativePath);
}

namespace {

QByteArray FolderOfNativePath(const QByteArray& nativePath) {
    qsizetype cut = nativePath.size();
    while (cut > 0 && !IsPathSeparator(nativePath[cut - 1])) --cut;
    if (cut > 1) --cut;  // the separator goes, but for the root's
    return nativePath.left(cut);
}

#if defined(TALLIX_HAVE_DBUS)
// Asks the file manager over the session bus, without waiting for it: one that D-Bus has to
// start first may take seconds. When the call fails, the folder is opened instead.
bool ShowItemsOverDBus(const QUrl& file, const QUrl& folder) {
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected() || !bus.interface()) return false;
    const QString service = QStringLiteral("org.freedesktop.FileManager1");
    if (!bus.interface()->isServiceRegistered(service).value() &&
        !bus.interface()->activatableServiceNames().value().contains(service)) {
        return false;
    }
    QDBusMessage call =
        QDBusMessage::createMethodCall(service, QStringLiteral("/org/freedesktop/FileManager1"),
                                       service, QStringLiteral("ShowItems"));
    call << QStringList{file.toString(QUrl::FullyEncoded)} << QString();
    auto* pWatcher = new QDBusPendingCallWatcher(bus.asyncCall(call), qApp);
    QObject::connect(pWatcher, &QDBusPendingCallWatcher::finished, pWatcher,
                     [folder](QDBusPendingCallWatcher* pCall) {
                         if (pCall->isError()) QDesktopServices::openUrl(folder);
                         pCall->deleteLater();
                     });
    return true;
}
#endif

}  // namespace

bool ShowInFileManager(const QByteArray& nativePath) {
    if (const auto& hook = LaunchHook())
        return hook(LaunchKind::ContainingFolder, QFile::decodeName(nativePath));
    const QByteArray file = AbsoluteNativePath(nativePath);
#if defined(Q_OS_WIN)
    // "/select," and the path as two arguments: Explorer takes them so, quoted or not.
    if (StartProgram(QStringLiteral("explorer.exe"),
                     QStringList{QStringLiteral("/select,"),
                                 QDir::toNativeSeparators(QFile::decodeName(file))}))
        return true;
#elif defined(Q_OS_MACOS)
    if (StartProgram(QStringLiteral("open"), QList<QByteArray>{"-R", file})) return true;
#elif defined(TALLIX_HAVE_DBUS)
    if (ShowItemsOverDBus(FileUrl(file), FileUrl(FolderOfNativePath(file)))) return true;
#endif
    return QDesktopServices::openUrl(FileUrl(FolderOfNativePath(file)));
}

bool ShellOpenUrl(const QString& url) {
    if (const auto& hook = LaunchHook()) return hook(LaunchKind::Url, url);
    return QDesktopServices::openUrl(QUrl(url));
}

QString FindTextEditor() {
    for (const char* pszEditor : {"gnome-text-editor", "gedit", "mousepad", "kate", "kwrite", "xed",
                                  "pluma", "featherpad", "leafpad", "notepad.exe", "TextEdit"}) {
        const QString path = QStandardPaths::findExecutable(QString::fromLatin1(pszEditor));
        if (!path.isEmpty()) return path;
    }
    return {};
}

QString FindDefaultApplication(const QString& mime) {
    for (const QString& list : MimeAppsLists()) {
        const QString value = ReadKey(list, QStringLiteral("Default Applications"), mime);
        for (const QString& id : value.split(';', Qt::SkipEmptyParts)) {
            const QString exec = DesktopEntryExec(id.trimmed());
            if (!exec.isEmpty()) return exec;
        }
    }
    const QString xdgMime = QStandardPaths::findExecutable(QStringLiteral("xdg-mime"));
    if (!xdgMime.isEmpty()) {
        QProcess query;
        query.start(xdgMime, {QStringLiteral("query"), QStringLiteral("default"), mime});
        if (query.waitForFinished(3000) && query.exitCode() == 0) {
            const QString id = QString::fromLocal8Bit(query.readAllStandardOutput()).trimmed();
            if (!id.isEmpty()) return DesktopEntryExec(id);
        }
    }
    return {};
}

QStringList ParseExecLine(const QString& execLine) {
    QString line = UnescapeValue(execLine);
    // Everything from the first file or URL placeholder on is dropped; a quote opened just
    // before it goes with it.
    for (qsizetype i = 0; i + 1 < line.size(); ++i) {
        if (line[i] != '%') continue;
        const QChar code = line[i + 1];
        if (code == 'u' || code == 'U' || code == 'f' || code == 'F') {
            line.truncate(i > 0 && line[i - 1] == '"' ? i - 1 : i);
            break;
        }
        ++i;  // "%%" and the other codes are not placeholders of the target
    }

    QStringList args;
    QString arg;
    bool quoted = false;
    bool inArg = false;
    for (qsizetype i = 0; i < line.size(); ++i) {
        const QChar c = line[i];
        if (quoted) {
            if (c == '\\' && i + 1 < line.size()) {
                arg += line[++i];
            } else if (c == '"') {
                quoted = false;
            } else {
                arg += c;
            }
        } else if (c == '"') {
            quoted = inArg = true;
        } else if (c.isSpace()) {
            if (inArg) args << arg;
            arg.clear();
            inArg = false;
        } else {
            arg += c;
            inArg = true;
        }
    }
    if (inArg) args << arg;

    QStringList command;
    for (QString& a : args) {
        // Field codes that expand to the entry's icon, name or location carry nothing here.
        if (a.size() == 2 && a[0] == '%' && a[1] != '%') continue;
        command << a.replace(QStringLiteral("%%"), QStringLiteral("%"));
    }
    return command;
}
