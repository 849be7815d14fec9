// The window and the history of runs: each finished run written, the Setting dialog's switch
// (kept in the profile), a history that cannot be written (the run whole, one word in the
// status line, the file as it was), and the History view: its rows, its chart with a choice of
// type and a tooltip per point, and removing runs.
#include "MainDlgFixture.h"
#include "TempFolder.h"
#include "gui/settings/SettingDlg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHelpEvent>
#include <QPushButton>
#include <QTableView>
#include <QToolTip>

#if defined(TALLIX_HISTORY)
#include "core/history/RunHistory.h"
#include "core/run/RowStore.h"
#include "gui/app/HistoryDlg.h"
#endif

namespace {

#if defined(TALLIX_HISTORY)
// A history that cannot be opened gives an empty list and drops the error text, so a test
// comparing sizes sees 0 runs instead of a message.
std::vector<HistoryRun> RunsOf(const std::string& path, const QString& folder) {
    CRunHistory history;
    std::string error;
    std::vector<HistoryRun> runs;
    if (history.Open(path, false, error) == CRunHistory::OpenResult::kOpen)
        history.RunsOf(folder.toStdString(), runs, error);
    return runs;
}

// Drives a count the way a user does, through the two combo boxes and the Count handler. The count
// goes on in a worker after OnCount returns, so the wait keeps the event loop turning for up to 30
// seconds until the worker is done, and the results can be checked once this returns.
void CountFolder(CMainDlg& main, const QString& folder) {
    main.m_patternCombo.setEditText(QStringLiteral("*.c;*.h"));
    main.m_folderCombo.setEditText(folder);
    main.OnCount();
    QVERIFY(QTest::qWaitFor([&] { return !main.IsWorkerRunning(); }, 30000));
}

// A run of folder with the code lines of its C file and of its header.
HistoryRun RunWith(const std::string& folder, std::int64_t started, std::int64_t cCode,
                   std::int64_t headerCode) {
    // The rows and the totals are fed from the same two files, so the run's per-type lines and its
    // overall sums agree.
    CRowStore rows;
    RunTotals totals;
    for (auto [name, code] : {std::pair{"/a.c", cCode}, std::pair{"/b.h", headerCode}}) {
        CountedFile file;
        FileStats stats;
        stats.nCode = code;
        stats.nComment = 2;
        stats.nBlank = 1;
        // Two comment lines and one blank line go with every file, hence the 3: code counts of 10
        // and 4 give files of 13 and 7 lines, and 14 lines of code in all.
        stats.nTotal = code + 3;
        FillCountedFile(file, folder + name, stats, CountMode::kLanguages);
        rows.Add(file);
        totals.Add(file.stats);
    }
    RunRequest request;
    request.folders = {folder};
    request.pattern = "*.c;*.h";
    return MakeHistoryRun(request, kDefaultMixedLineMethod, rows, totals, false, started,
                          started + 1);
}
#endif

}  // namespace

class HistoryViewTest : public QObject {
    Q_OBJECT
private slots:
#if defined(TALLIX_HISTORY)
    // Two runs with the history on must both be stored; a third, made after the switch is turned
    // off in the Setting dialog, must leave the stored count at two.
    void everyRunIsWrittenUntilTheSettingSwitchesItOff() {
        CTempFolder dir;
        const std::string path = dir.PathOf("history.sqlite");
        const QString tree = QString::fromStdString(dir.Folder("tree"));
        dir.Write("tree/a.c", "int a;\n// note\n");
        {
            MainDlgFixture f;
            // The path is set before the first count, so the runs land in the temporary folder.
            f.dlg->m_history.SetPath(path);
            CountFolder(*f.dlg, tree);
            dir.Write("tree/b.c", "int b;\nint c;\n\n");
            CountFolder(*f.dlg, tree);
            const std::vector<HistoryRun> runs = RunsOf(path, tree);
            QCOMPARE(runs.size(), std::size_t(2));
            QCOMPARE(runs[0].totals.nFiles, 1);
            // One code line from a.c and two from b.c; the note and the blank line do not count as
            // code.
            QCOMPARE(runs[1].totals.nCode, 3);
            QCOMPARE(runs[1].options.pattern, std::string("*.c;*.h"));
            QVERIFY(!runs[1].stopped);

            // Starts false so that a dialog that never opened, or one without the check box, fails
            // the check below.
            bool bShownChecked = false;
            // The hook is handed the Setting dialog while it is modal. It has to close the dialog
            // itself, or the click that opened it would not return.
            const CHookOverride driver(CSettingDlg::ModalDriverHook(), [&](CSettingDlg& d) {
                if (auto* pBox = d.GetDlgItemAs<QCheckBox>(IDC_KEEP_HISTORY)) {
                    bShownChecked = pBox->isChecked();
                    pBox->setChecked(false);
                }
                // The box is left through OK, after it has been cleared, so that the new value is
                // taken over and written to the profile.
                d.ClickButton(IDOK);
            });
            f.dlg->ClickButton(IDC_SETTING);
            QVERIFY(bShownChecked);  // on by default
            CountFolder(*f.dlg, tree);
            QCOMPARE(RunsOf(path, tree).size(), std::size_t(2));
            QCOMPARE(GetProfileString(kSettingsSection, kKeepHistoryKey, {}), QString("0"));
            // Built while the first dialog still exists, so the setting it reads can only come
            // from the profile written above. No count is made with it, so it needs no history
            // path.
            CMainDlg next;  // the next start, on the same profile, keeps it off
            QVERIFY(next.Create());
            QVERIFY(!next.m_history.Enabled());
        }
    }

    // A text file stands where the database should be. SQLite does not accept a file without its
    // own header, so the write fails, and the test checks that the result list, the totals and the
    // file itself come through.
    void historyThatCannotBeWrittenLeavesTheRunWhole() {
        CTempFolder dir;
        const std::string path = dir.PathOf("history.sqlite");
        const std::string notes = "the user's notes, not a database\n";
        WriteBytes(path, notes);
        const QString tree = QString::fromStdString(dir.Folder("tree"));
        dir.Write("tree/a.c", "int a;\n");
        dir.Write("tree/b.c", "int b;\n");
        MainDlgFixture f;
        f.dlg->m_history.SetPath(path);
        CountFolder(*f.dlg, tree);
        QCOMPARE(f.dlg->m_resultList.GetItemCount(), 2);
        QCOMPARE(f.dlg->m_totals.nCode, 2);
        const QString status = f.dlg->GetStatusText();
        QVERIFY2(status.startsWith(QStringLiteral("Counting over!; the history was not written: ")),
                 qPrintable(status));
        // The reason is given once, not once for each of the two files counted.
        QCOMPARE(status.count(QStringLiteral("the history was not written")), 1);
        QCOMPARE(ReadBytes(path), notes);
    }

    void viewShowsTheFoldersRunsAndRemovesThem() {
        CTempFolder dir;
        const std::string path = dir.PathOf("history.sqlite");
        const std::string tree = dir.Folder("tree");
        std::vector<std::int64_t> ids;
        // Three starts one day (86400 seconds) apart, the first at midnight UTC on 1 January 2026.
        // The code lines add up to 14, 29 and 27, so each run can be told from the others by its
        // sum.
        for (auto [started, cCode, headerCode] : {std::tuple{1767225600, 10, 4},
                                                  {1767312000, 25, 4},
                                                  { 1767398400,
                                                    18,
                                                    9 }}) {
            HistoryRun run = RunWith(tree, started, cCode, headerCode);
            // Comparing the returned text with an empty string makes a failed write show its
            // message in the test log.
            QCOMPARE(QString::fromStdString(WriteRunToHistory(path, run)), QString());
            // The id is read after the write; the tooltip and the removal are checked against it
            // below.
            ids.push_back(run.id);
        }
        // A fourth run in the same file but for another folder: it must neither show among the
        // three rows nor go when a run is removed.
        HistoryRun other = RunWith(dir.Folder("other"), 1767225600, 99, 99);
        QCOMPARE(QString::fromStdString(WriteRunToHistory(path, other)), QString());

        MainDlgFixture f;
        f.dlg->m_history.SetPath(path);
        f.dlg->m_folderCombo.setEditText(QString::fromStdString(tree));
        MessageBoxRecorder boxes(IDNO);
        bool bDriven = false;
        const CHookOverride driver(CHistoryDlg::ModalDriverHook(), [&](CHistoryDlg& d) {
            bDriven = true;
            QCOMPARE(d.Model().rowCount(), 3);
            // The second row is the run of 25 and 4 lines, so its code column reads 29.
            QCOMPARE(d.Model()
                         .data(d.Model().index(1, CHistoryModel::kCode), Qt::DisplayRole)
                         .toString(),
                     QString("29"));
            // Every type, then one: its own lines.
            CHistoryChart& chart = d.Chart();
            QCOMPARE(chart.Points().size(), std::size_t(3));
            // With every type chosen, the third point is 18 + 9 = 27; with the header type alone
            // it drops to 9.
            QCOMPARE(chart.Points()[2].lines[0], 27);
            QCOMPARE(d.TypeChoice().count(), 3);  // all, and the two types
            d.ChooseType("C header file");
            QCOMPARE(chart.Points()[2].lines[0], 9);
            // Later runs lie to the right, more lines higher up; the hover finds the run drawn.
            const QPointF first = chart.PointPosition(0, 0);
            const QPointF last = chart.PointPosition(2, 0);
            QVERIFY(first.x() < last.x());
            // Widget y coordinates grow downwards, so the last run with 9 header lines must have a
            // smaller y than the first with 4.
            QVERIFY(last.y() < first.y());
            const QPoint at = chart.PointPosition(1, 0).toPoint();
            QCOMPARE(chart.PointAt(at), 1);
            // Two pixels from the top of the chart no point is near, and -1 stands for no point.
            QCOMPARE(chart.PointAt(QPointF(chart.PlotRect().center().x(), 2)), -1);
            // Sent straight to the chart, so the tooltip does not depend on the real pointer or on
            // the hover delay.
            QHelpEvent hover(QEvent::ToolTip, at, chart.mapToGlobal(at));
            QApplication::sendEvent(&chart, &hover);
            QVERIFY2(QToolTip::text().startsWith(
                         QStringLiteral("Run %1, 2026-01-02 00:00:00 UTC").arg(ids[1])),
                     qPrintable(QToolTip::text()));
            QVERIFY(QToolTip::text().contains(QStringLiteral("C header file: code 4")));

            // Removing asks first; no keeps every run.
            QVERIFY(!d.RemoveButton().isEnabled());
            // The button stays disabled until a row is selected, which gives OnRemove a run to
            // work on.
            d.Table().selectRow(0);
            QVERIFY(d.RemoveButton().isEnabled());
            d.OnRemove();
            // The recorder answered no, so one question was asked and all three rows remain. The
            // same selection then serves for the yes.
            QCOMPARE(boxes.boxes.size(), std::size_t(1));
            QCOMPARE(d.Model().rowCount(), 3);
            boxes.Answer(IDYES);
            d.OnRemove();
            QCOMPARE(d.Model().rowCount(), 2);
            // Row 0, the oldest run, is gone, and the second run has moved up into its place.
            QCOMPARE(d.Model().Runs()[0].id, ids[1]);
            QCOMPARE(d.TypeChoice().currentText(), QString("C header file"));  // kept
            // Ends the modal dialog so that the click on the History button returns.
            d.reject();
        });
        f.dlg->ClickButton(IDC_HISTORY);
        // Without this, a view that never opened would skip every check in the hook and still
        // pass.
        QVERIFY(bDriven);
        // Read back from the file, so the removal is seen to have reached the database and not
        // only the table, and the other folder's run is still there.
        QCOMPARE(RunsOf(path, QString::fromStdString(tree)).size(), std::size_t(2));
        QCOMPARE(RunsOf(path, QString::fromStdString(dir.PathOf("other"))).size(), std::size_t(1));
    }
#else
    // Keeps one test in a build without the history, so that it reports a skip with its reason.
    void buildHasNoHistory() { QSKIP("this build keeps no history of runs"); }
#endif
};

QTEST_MAIN(HistoryViewTest)
#include "history_view_test.moc"
