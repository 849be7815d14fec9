/*
 * Reads the argument list once from left to right and reduces it to a single action. Options
 * decide the result as soon as they are met, while paths are only collected and judged after the
 * loop. The file system is consulted last, for a lone path.
 */
#include "gui/app/StartArguments.h"

#include <QDir>
#include <QFileInfo>

StartArguments ParseStartArguments(const QStringList& args) {
    StartArguments result;
    QStringList paths;
    bool bOptionsEnded = false;
    for (const QString& arg : args) {
        if (!bOptionsEnded && arg == QLatin1String("--")) {
            bOptionsEnded = true;
        } else if (!bOptionsEnded &&
                   (arg == QLatin1String("-h") || arg == QLatin1String("--help"))) {
            // The first deciding option wins: "--help -x" gives the help, "-x --help" the error
            // about -x.
            result.action = StartArguments::kHelp;
            return result;
        } else if (!bOptionsEnded && arg == QLatin1String("--version")) {
            result.action = StartArguments::kVersion;
            // A lone "-" is taken as a path, and so is whatever follows "--": a folder named -x is
            // given as "-- -x".
            return result;
        } else if (!bOptionsEnded && arg.startsWith(QLatin1Char('-')) && arg.size() > 1) {
            result.action = StartArguments::kError;
            result.error = QStringLiteral("unknown option '%1'").arg(arg);
            return result;
        } else {
            paths << arg;
        }
    }
    if (paths.size() > 1) {
        result.action = StartArguments::kError;
        result.error = QStringLiteral("one folder at a time, not %1").arg(paths.size());
        return result;
    }
    if (paths.isEmpty()) return result;
    // Made absolute against the folder tallix was started in, which the window does not keep.
    const QFileInfo info(paths.front());
    // An empty argument still counts as a path given, so it ends in the error and not in the plain
    // start without a folder.
    if (paths.front().isEmpty() || !info.exists()) {
        result.action = StartArguments::kError;
        result.error = QStringLiteral("no such folder: '%1'").arg(paths.front());
        return result;
    }
    result.path = QDir::toNativeSeparators(QDir::cleanPath(info.absoluteFilePath()));
    return result;
}

QString StartUsageText() {
    return QStringLiteral(
        "Usage: tallix [FOLDER]\n"
        "Open the Tallix window, which counts the blank, code and comment lines of the files\n"
        "in a folder tree. The last pattern, folder and subfolder choice are filled in; FOLDER\n"
        "fills in the folder instead (a file fills in its name and its folder). Nothing is\n"
        "counted until Count is pressed.\n"
        "\n"
        "  -h, --help     show this help and exit\n"
        "  --version      show the version and exit\n"
        "\n"
        "Qt's own options, such as -platform NAME or -style NAME, are taken too.\n");
}
