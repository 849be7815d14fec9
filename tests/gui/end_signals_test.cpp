// SIGTERM and SIGHUP in the middle of a save: the window ends as their default would, and the
// report's temporary file goes with it.
#include <QtTest>

#include <filesystem>
#include <string>
#include <vector>

#ifndef _WIN32
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#endif

#include "TempFolder.h"
#include "core/fs/ReplacingFile.h"
#include "gui/ui/EndSignals.h"

class EndSignalsTest : public QObject {
    Q_OBJECT

private slots:
    void aSignalDuringASaveEndsTheWindowWithoutDebris() {
#ifdef _WIN32
        QSKIP("Windows sends neither SIGTERM nor SIGHUP");
#else
        for (const int signal : {SIGTERM, SIGHUP}) {
            CTempFolder dir;
            const std::string target = dir.Write("report.txt", "the old report\r\n");
            const pid_t child = fork();
            if (child == 0) {
                InstallEndSignalHandlers();
                // The short temporary name, where a file system has no unnamed files: the one
                // a signal could leave behind.
                CReplacingFile::UseNamedTemporaryFiles(true);
                CReplacingFile file(target);
                if (!file.IsOpen() || !file.Write("half a report")) _exit(1);
                std::raise(signal);
                _exit(2);  // the signal did not end the process
            }
            int status = 0;
            QCOMPARE(waitpid(child, &status, 0), child);
            QVERIFY2(WIFSIGNALED(status), qPrintable(QString::number(status)));
            QCOMPARE(WTERMSIG(status), signal);
            std::vector<std::string> names;
            for (const auto& entry : std::filesystem::directory_iterator(dir.Path()))
                names.push_back(entry.path().filename().string());
            QCOMPARE(names, std::vector<std::string>{"report.txt"});
            QCOMPARE(ReadBytes(target), std::string("the old report\r\n"));
        }
#endif
    }
};

QTEST_APPLESS_MAIN(EndSignalsTest)
#include "end_signals_test.moc"
