// The window's counting run on several threads: the rows, totals and log the single worker
// gives, in its order, for a whole run and for one stopped at a given file.
#include "HeldRuns.h"
#include "RecordingRun.h"
#include "TempFolder.h"

#include "gui/app/WindowRun.h"
#include "core/run/CountWorker.h"
#include "core/run/ParallelWorker.h"

#include <QTest>

namespace {

// Nested folders of C, SQL and plain files, several of them with an unterminated string, more
// files than the parallel worker counts ahead.
void MakeTree(const CTempFolder& tree) {
    for (int i = 0; i < 4 * kParallelWindow; ++i) {
        // For i = 13 this gives "src/d4/e1/", and the file below becomes "src/d4/e1/f13.c".
        const std::string folder = Numbered(Numbered("src/d", i % 9, "/e"), i % 4, "/");
        std::string text;
        for (int line = 0; line <= i % 23; ++line) {
            text += line % 4 == 0   ? "int x; // note\n"
                    : line % 4 == 1 ? "\n"
                    : line % 7 == 2 ? "char* s = \"open\n"
                                    : "/* c */ y = 1;\n";
        }
        tree.Write(Numbered(folder + "f", i, ".c"), text);
        if (i % 40 == 0) tree.Write(Numbered(folder + "q", i, ".sql"), "-- c\nselect 1;\n");
    }
    tree.Write("src/top.txt", "plain\n\ntext\n");
}

// What the window is given by a run, batch by batch.
struct AppliedRun {
    std::vector<RecordedRow> rows;
    RunTotals totals;
    std::vector<std::string> order;  // the events as the recording run names them
    int finishes = 0;
    bool stoppedByUser = false;
};

// Holds a reference to `applied`, which must outlive the run; the tests declare it first for that
// reason. The event texts have to match the recording run's word for word, as the two lists are
// compared whole.
CWindowRun::ApplyBatch Recorder(AppliedRun& applied) {
    return [&applied](std::deque<RunEvent>& events) {
        for (RunEvent& event : events) {
            switch (event.kind) {
                case RunEvent::kProgress:
                    applied.order.push_back("progress " + event.progressPath);
                    break;
                case RunEvent::kCounted:
                    applied.order.push_back("counted " + event.file.fullPath);
                    applied.rows.push_back(RecordRow(event.file));
                    applied.totals.Add(event.file.stats);
                    break;
                case RunEvent::kFinished:
                    applied.order.push_back(event.bStopped ? "finish stopped" : "finish over");
                    ++applied.finishes;
                    applied.stoppedByUser = event.bStopped;
                    break;
            }
        }
    };
}

RunRequest RequestFor(const CTempFolder& tree) {
    RunRequest request;
    request.folders = {tree.PathOf("src")};
    request.pattern = "*.c;*.sql;*.txt";
    // Emptied so that no folder is passed over. Folder and pattern must stay the same as those
    // given to the recording run in initTestCase.
    request.skipFolders.clear();
    return request;
}

}  // namespace

class WindowRunTest : public QObject {
    Q_OBJECT

private slots:
    // Runs once before the tests and records the single worker's events, rows and log as the
    // yardstick for them.
    void initTestCase() {
        MakeTree(m_tree);
        CRecordingRun host(m_tree.PathOf("src"), "*.c;*.sql;*.txt");
        host.SetSettings({MixedLineMethod::kBoth, m_tree.PathOf("single.log")});
        CountWorker(host);
        m_single = host.m_events;
        m_singleRows = host.m_rows;
        // Guards the other tests: with a smaller tree the parallel worker could count everything
        // ahead and the order would prove little.
        QVERIFY(m_singleRows.size() > std::size_t(3 * kParallelWindow));
    }

    void givesTheSingleWorkersRunInItsOrder() {
        CHeldRuns parallel(-1);  // four counting threads, on any machine
        AppliedRun applied;
        CWindowRun run(Recorder(applied));
        run.ChangeSettings({MixedLineMethod::kBoth, m_tree.PathOf("window.log")});
        run.Start(RequestFor(m_tree));
        QVERIFY(run.IsRunning());
        // Events are processed during this wait, which gives up after 60 seconds.
        QVERIFY(QTest::qWaitFor([&] { return !run.IsRunning(); }, 60000));

        // Covers progress, rows and the finish together, so a row that overtakes another fails
        // here even if the totals agree.
        QCOMPARE(applied.order, m_single);
        QCOMPARE(applied.rows.size(), m_singleRows.size());
        for (std::size_t i = 0; i < m_singleRows.size(); ++i) {
            QCOMPARE(applied.rows[i].cells, m_singleRows[i].cells);
        }
        QCOMPARE(applied.finishes, 1);
        QVERIFY(!applied.stoppedByUser);
        QCOMPARE(ReadBytes(m_tree.PathOf("window.log")), ReadBytes(m_tree.PathOf("single.log")));
    }

    // The row is held first, then the stop is requested, then the row is let go. Releasing before
    // the stop would let further files in and make the row count a matter of timing.
    void aStopLetsTheFileAtHandInAndNothingAfterIt() {
        constexpr int kHeldRow = 300;
        CHeldRuns held(kHeldRow);
        AppliedRun applied;
        CWindowRun run(Recorder(applied));
        run.ChangeSettings({MixedLineMethod::kBoth, m_tree.PathOf("stopped.log")});
        run.Start(RequestFor(m_tree));
        QVERIFY(held.WaitUntilHeld());
        run.RequestStop();
        QVERIFY(run.StopRequested());
        held.Release();
        QVERIFY(QTest::qWaitFor([&] { return !run.IsRunning(); }, 60000));

        // The single worker's first rows, up to the held one, with their totals.
        QCOMPARE(applied.rows.size(), std::size_t(kHeldRow + 1));
        RunTotals expected;
        for (std::size_t i = 0; i <= kHeldRow; ++i) {
            QCOMPARE(applied.rows[i].fullPath, m_singleRows[i].fullPath);
            QCOMPARE(applied.rows[i].cells, m_singleRows[i].cells);
            // Summed afresh from the single worker's rows, since that run's own totals cover the
            // whole tree.
            expected.nFiles += 1;
            expected.nTotal += m_singleRows[i].stats.nTotal;
            expected.nCode += m_singleRows[i].stats.nCode;
        }
        QCOMPARE(applied.totals.nFiles, expected.nFiles);
        QCOMPARE(applied.totals.nTotal, expected.nTotal);
        QCOMPARE(applied.totals.nCode, expected.nCode);
        QCOMPARE(applied.order.back(), std::string("finish stopped"));
        QCOMPARE(applied.finishes, 1);
    }

    void destroyingARunThatGoesOnStopsItWithoutTheWindow() {
        CHeldRuns held(10);
        AppliedRun applied;
        {
            CWindowRun run(Recorder(applied));
            run.Start(RequestFor(m_tree));
            QVERIFY(held.WaitUntilHeld());
            // Let go while the run still exists, so that its destructor does not meet a worker
            // that is held. `held` and `applied` both outlive the run.
            held.Release();
        }  // must neither hang nor apply anything more
        // The end of the run was never handed to the callback, not even as a stopped one.
        QCOMPARE(applied.finishes, 0);
    }

private:
    // Shared by all tests and not changed by them under "src"; the logs go beside that folder,
    // outside what is counted.
    CTempFolder m_tree;
    std::vector<std::string> m_single;
    std::vector<RecordedRow> m_singleRows;
};

QTEST_MAIN(WindowRunTest)
#include "window_run_test.moc"
