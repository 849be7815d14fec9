// One counting run through the Tallix window, offscreen: opens the main dialog, types a folder
// and a pattern, presses Count and waits for the end. Prints the wall time, the rows, how long
// the event loop went without a turn at worst, and the peak memory of the process. With --sort
// the list is sorted by column N (as by a click on its heading) before the run, so that the
// rows are sorted in at its end; with --grab it also saves a picture of the window after the
// run, to look at; with --filter it then types TEXT into the filter box and prints how long the
// list took to show the rows that hold it, and to show them all again.
//
//   gui_run [--sort N] [--grab PNG] [--filter TEXT] FOLDER [PATTERN]
//                                                      (PATTERN defaults to "*", every file)
#include "core/run/ParallelWorker.h"
#include "gui/app/MainDlg.h"
#include "gui/res/ResourceIds.h"
#include "gui/ui/MessageBox.h"
#include "gui/ui/Profile.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTimer>

#if defined(__unix__) || defined(__APPLE__)
#include <sys/resource.h>
#endif

#include <cstdio>
#include <cstdlib>
#include <cstring>

int main(int argc, char** argv) {
    QString grabPath;
    QString filter;
    int nSortColumn = -1;
    while (argc > 2 &&
           (std::strcmp(argv[1], "--grab") == 0 || std::strcmp(argv[1], "--sort") == 0 ||
            std::strcmp(argv[1], "--filter") == 0)) {
        if (argv[1][2] == 'g') {
            grabPath = QString::fromLocal8Bit(argv[2]);
        } else if (argv[1][2] == 'f') {
            filter = QString::fromLocal8Bit(argv[2]);
        } else {
            nSortColumn = std::atoi(argv[2]);
        }
        argv[2] = argv[0];
        argv += 2;
        argc -= 2;
    }
    if (argc < 2) {
        std::fprintf(stderr,
                     "usage: gui_run [--sort N] [--grab PNG] [--filter TEXT] FOLDER [PATTERN]\n");
        return 2;
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir scratch;
    SetProfilePath(scratch.filePath("tallix.ini"));
    const CHookOverride answer(MessageBoxHook(), [](const MessageBoxRequest& request) {
        std::fprintf(stderr, "message: %s\n", qPrintable(request.strText));
        return IDYES;
    });

    CMainDlg dialog;
    dialog.Create();
    dialog.ChangeSettings(MixedLineMethod::kBoth, scratch.filePath("log.txt"));
    dialog.GetDlgItemAs<QComboBox>(IDC_PATTERN)->setEditText(argc > 2 ? argv[2] : "*");
    dialog.GetDlgItemAs<QComboBox>(IDC_FOLDER)->setEditText(QString::fromLocal8Bit(argv[1]));

    if (nSortColumn >= 0) dialog.m_resultList.OnHeadingClick(nSortColumn);

    // The longest stretch without a turn of the event loop: how long input would wait. The
    // probe also sees the first row and the end of the run, within its 5 ms; meanwhile the
    // event loop sleeps as it does in the window, rather than being spun.
    QElapsedTimer wall;
    QElapsedTimer sinceTurn;
    qint64 nLongestGapMs = 0;
    qint64 nFirstRowMs = -1;
    QEventLoop loop;
    QTimer probe;
    probe.setInterval(5);
    QObject::connect(&probe, &QTimer::timeout, [&] {
        nLongestGapMs = std::max(nLongestGapMs, sinceTurn.restart());
        if (nFirstRowMs < 0 && dialog.m_resultList.model()->rowCount() > 0) {
            nFirstRowMs = wall.elapsed();
        }
        if (!dialog.IsWorkerRunning()) loop.quit();
    });

    wall.start();
    sinceTurn.start();
    probe.start();
    dialog.ClickButton(IDC_COUNT);
    loop.exec();
    const qint64 nWallMs = wall.elapsed();
    probe.stop();

    std::printf("processors:      %d (counting threads of the window)\n", DefaultJobCount());
    std::printf("rows:            %d (files %lld)\n", dialog.m_resultList.GetItemCount(),
                static_cast<long long>(dialog.m_totals.nFiles));
    std::printf("wall time:       %lld ms\n", static_cast<long long>(nWallMs));
    std::printf("first row after: %lld ms\n", static_cast<long long>(nFirstRowMs));
    std::printf("longest gap:     %lld ms without an event-loop turn\n",
                static_cast<long long>(nLongestGapMs));
#if defined(__linux__)
    // How much of the run the main thread spent working: applying rows, painting.
    rusage mainThread{};
    getrusage(RUSAGE_THREAD, &mainThread);
    const auto cpuMs = [](const timeval& t) { return t.tv_sec * 1000LL + t.tv_usec / 1000; };
    std::printf("main thread:     %lld ms of processor time\n",
                cpuMs(mainThread.ru_utime) + cpuMs(mainThread.ru_stime));
#endif
#if defined(__unix__) || defined(__APPLE__)
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    // Linux counts in kilobytes, macOS in bytes.
#if defined(__APPLE__)
    usage.ru_maxrss /= 1024;
#endif
    std::printf("peak memory:     %ld KB\n", static_cast<long>(usage.ru_maxrss));
#endif
    std::printf("status:          %s\n", qPrintable(dialog.GetStatusText()));
    if (!filter.isEmpty()) {
        auto* pFilter = dialog.GetDlgItemAs<QLineEdit>(IDC_FILTER);
        QElapsedTimer timer;
        timer.start();
        pFilter->setText(filter);
        const qint64 nFilterMs = timer.restart();
        const int nShown = dialog.m_resultList.GetItemCount();
        pFilter->clear();
        const qint64 nClearMs = timer.elapsed();
        std::printf("filter:          %lld ms to show %d rows, %lld ms to show all again\n",
                    static_cast<long long>(nFilterMs), nShown, static_cast<long long>(nClearMs));
    }
    if (!grabPath.isEmpty() && !dialog.grab().save(grabPath)) {
        std::fprintf(stderr, "gui_run: cannot write %s\n", qPrintable(grabPath));
        return 1;
    }
    return 0;
}
