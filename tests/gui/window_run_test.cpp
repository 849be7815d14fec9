// The window's counting run on several threads: the rows, totals and log the single worker
// gives, in its order, for a whole run and for one stopped at a given file.
#include "HeldRuns.h"
#include "RecordingHost.h"
#include "TempFolder.h"

#include "gui/app/WindowRun.h"
#include "core/run/ParallelWorker.h"

#include <QTest>

namespace {

// Nested folders of C, SQL and plain files, several of them with an unterminated string, more
// files than the parallel worker counts ahead.
void MakeTree(const CTempFolder& tree) {
    for (int i = 0; i < 4 * kParallelWindow; ++i) {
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
    std::vector<FileRow> rows;
    RunTotals totals;
    std::vector<std::string> order;  // the operations' kinds as the recording host names them
    int finishes = 0;
    bool stoppedByUser = false;
};

CWindowRun::ApplyBatch Recorder(AppliedRun& applied) {
    return [&applied](std::deque<HostOperation>& operations) {
        for (HostOperation& operation : operations) {
            switch (operation.kind) {
                case HostOperation::kShowProgress:
                    applied.order.push_back("progress " + operation.fullPath);
                    break;
                case HostOperation::kCountedFile:
                    if (operation.nSteps & HostOperation::kReserveRows) {
                        applied.order.push_back("reserve");
                    }
                    if (operation.nSteps & HostOperation::kAddRow) {
                        applied.order.push_back("row " + operation.row.fullPath);
                        applied.rows.push_back(std::move(operation.row));
                    }
                    if (operation.nSteps & HostOperation::kRedrawRow) {
                        applied.order.push_back("redraw");
                    }
                    if (operation.nSteps & HostOperation::kAddToTotals) {
                        applied.order.push_back("totals");
                        applied.totals.Add(operation.stats);
                    }
                    break;
                case HostOperation::kFinish:
                    applied.order.push_back(operation.bStoppedByUser ? "finish stopped"
                                                                     : "finish over");
                    ++applied.finishes;
                    applied.stoppedByUser = operation.bStoppedByUser;
                    break;
            }
        }
    };
}

CWindowRun::Inputs InputsFor(const CTempFolder& tree) {
    return {tree.PathOf("src"), "*.c;*.sql;*.txt", true, MakeExtensionTable(), ""};
}

}  // namespace

class WindowRunTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        MakeTree(m_tree);
        CRecordingHost host(m_tree.PathOf("src"), "*.c;*.sql;*.txt");
        host.SetSettings({MixedLineMethod::kBoth, m_tree.PathOf("single.log")});
        CountWorker(host);
        m_single = host.m_events;
        m_singleRows = host.m_rows;
        QVERIFY(m_singleRows.size() > std::size_t(3 * kParallelWindow));
    }

    void givesTheSingleWorkersRunInItsOrder() {
        CHeldRuns parallel(-1);  // four counting threads, on any machine
        AppliedRun applied;
        CWindowRun run(Recorder(applied));
        run.ChangeSettings({MixedLineMethod::kBoth, m_tree.PathOf("window.log")});
        run.Start(InputsFor(m_tree));
        QVERIFY(run.IsRunning());
        QVERIFY(QTest::qWaitFor([&] { return !run.IsRunning(); }, 60000));

        QCOMPARE(applied.order, m_single);
        QCOMPARE(applied.rows.size(), m_singleRows.size());
        for (std::size_t i = 0; i < m_singleRows.size(); ++i) {
            QCOMPARE(applied.rows[i].cells, m_singleRows[i].cells);
        }
        QCOMPARE(applied.finishes, 1);
        QVERIFY(!applied.stoppedByUser);
        QCOMPARE(ReadBytes(m_tree.PathOf("window.log")), ReadBytes(m_tree.PathOf("single.log")));
    }

    void aStopLetsTheFileAtHandInAndNothingAfterIt() {
        constexpr int kHeldRow = 300;
        CHeldRuns held(kHeldRow);
        AppliedRun applied;
        CWindowRun run(Recorder(applied));
        run.ChangeSettings({MixedLineMethod::kBoth, m_tree.PathOf("stopped.log")});
        run.Start(InputsFor(m_tree));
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
            expected.nFiles += 1;
            expected.nTotal += std::stoll(m_singleRows[i].cells[FileRow::kTotal]);
            expected.nCode += std::stoll(m_singleRows[i].cells[FileRow::kCode]);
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
            run.Start(InputsFor(m_tree));
            QVERIFY(held.WaitUntilHeld());
            held.Release();
        }  // must neither hang nor apply anything more
        QCOMPARE(applied.finishes, 0);
    }

private:
    CTempFolder m_tree;
    std::vector<std::string> m_single;
    std::vector<FileRow> m_singleRows;
};

QTEST_MAIN(WindowRunTest)
#include "window_run_test.moc"
