// Count and Stop: the refusals, a whole run with its rows, totals and texts, the remembered
// folder, Stop, a second click while stopping, quitting during a run, and the totals' formats.
#include "HeldRuns.h"
#include "MainDlgFixture.h"

#include "gui/controls/MruComboBox.h"
#include "gui/ui/ProcessExit.h"
#include "gui/res/ResourceIds.h"

#include <QCheckBox>

namespace {

// r/one.c (3 lines: code, comment, blank), r/two.h (1 code line), r/notes.txt (not matched),
// r/sub/three.cpp (2 code lines), r/sub/deeper/four.c (empty).
void MakeTree(const QString& root) {
    // The bytes matter as much as the lines, because the whole-run test adds them up: 7 for "int
    // a;\n", 8 for "// note\n" and 1 for the last "\n" make 16. That last newline ends a blank
    // third line and does not open a fourth.
    WriteTextFile(root + "/one.c", "int a;\n// note\n\n");
    WriteTextFile(root + "/two.h", "int b;\n");
    WriteTextFile(root + "/notes.txt", "text\n");
    WriteTextFile(root + "/sub/three.cpp", "int c;\nint d;\n");
    // An empty file two levels down shows both that the walk goes deeper than one level and that a
    // file with 0 lines still gets a row.
    WriteTextFile(root + "/sub/deeper/four.c", "");
}

// Writes f0.c, f1.c and so on, each with one code line carrying a comment and one blank line.
// Large counts keep a run going long enough to be stopped or quit. The helper must return void,
// because QVERIFY by default leaves the function with a plain return.
void MakeManyFiles(const QString& root, int count) {
    QDir().mkpath(root);
    for (int i = 0; i < count; ++i) {
        QFile file(QStringLiteral("%1/f%2.c").arg(root).arg(i));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("int x; /* c */\n\n");
    }
}

}  // namespace

// Each private slot is a test, and a slot ending in _data supplies the rows for the slot of the
// same name. The tests build their own fixture, so a folder remembered or a setting changed in one
// does not reach the next. A run is started through the controls and goes on in a worker, so
// results are read only after WaitForRunEnd; checks placed before it look at the running state.
class CountTest : public QObject {
    Q_OBJECT

private slots:
    // Together the rows fix the order of the checks: "**" in either field, then an empty pattern,
    // then an empty folder, and last whether the folder can be listed. With "" and "/a**b" two
    // checks would fail, and the message about "**" must win.
    void refusals_data() {
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("message");
        const QString confirm = "Please confirm the file name!";
        const QString pattern = "Please input file name or extension to count!";
        QTest::newRow("** in pattern") << "**.c"
                                       << "/src" << confirm;
        QTest::newRow("** in folder beats empty pattern") << ""
                                                          << "/a**b" << confirm;
        QTest::newRow("empty pattern") << ""
                                       << "/src" << pattern;
        QTest::newRow("both empty: the pattern first") << ""
                                                       << "" << pattern;
        QTest::newRow("empty folder") << "*.c"
                                      << ""
                                      << "Please input the path!";
        // Counted, such a folder would be an empty run reported as done.
        QTest::newRow("folder that does not exist")
            << "*.c"
            << "/no/such/folder"
            << "cannot list '/no/such/folder': No such file or directory";
        // The test's own executable is a path sure to exist and to be a file, so the refusal comes
        // from its not being a directory and not from its being missing.
        const QString file = QCoreApplication::applicationFilePath();
        QTest::newRow("a file, not a folder")
            << "*.c" << file << "cannot list '" + file + "': Not a directory";
    }
    void refusals() {
        QFETCH(QString, pattern);
        QFETCH(QString, folder);
        QFETCH(QString, message);
        MainDlgFixture f;
        MessageBoxRecorder boxes;
        f.TypeAndCount(pattern, folder);
        // The size is compared first because the next lines index boxes[0]; on a mismatch QCOMPARE
        // leaves the test before that access.
        QCOMPARE(boxes.boxes.size(), std::size_t(1));
        QCOMPARE(boxes.boxes[0].strText, message);
        QCOMPARE(boxes.boxes[0].strTitle, QString("Tallix Message"));
        QCOMPARE(boxes.boxes[0].nType, unsigned(MB_OK));
        // Nothing started and nothing remembered.
        QVERIFY(!f.dlg->IsWorkerRunning());
        QCOMPARE(f.Text(IDC_COUNT), QString("Count"));
        QCOMPARE(f.dlg->m_folderCombo.count(), 0);
        // The transfer ran before the checks.
        QCOMPARE(f.dlg->m_strPattern, pattern);
        QCOMPARE(f.dlg->m_strFolder, folder);
    }

    void wholeRunShowsRowsTotalsAndTexts() {
        QTemporaryDir tree;
        MakeTree(tree.path());
        MainDlgFixture f;
        MessageBoxRecorder boxes;
        f.TypeAndCount("*.c;*.h;*.cpp", tree.path());
        // Running: Stop look, busy timer.
        QCOMPARE(f.Text(IDC_COUNT), QString("Stop"));
        // Must be checked before WaitForRunEnd, since the same timer has to be gone once the run
        // is over.
        QVERIFY(f.dlg->IsTimerRunning(IDT_BUSY));
        QVERIFY(f.WaitForRunEnd());

        // A run that ends normally raises no message box; its end shows only in the status text
        // and the button.
        QVERIFY(boxes.boxes.empty());
        QCOMPARE(f.Text(IDC_STATUS), QString("Counting over!"));
        QCOMPARE(f.Text(IDC_COUNT), QString("Count"));
        QCOMPARE(f.dlg->m_nBusyTimer, 0u);
        QVERIFY(!f.dlg->IsTimerRunning(IDT_BUSY));

        const CResultList& list = f.dlg->m_resultList;
        QCOMPARE(list.GetItemCount(), 4);
        QCOMPARE(list.model()->rowCount(), 4);
        QStringList names;
        for (int row = 0; row < 4; ++row) names << list.GetItemText(row, 0);
        // A folder's own files come before its subfolders'.
        QCOMPARE(names.mid(2), QStringList({"three.cpp", "four.c"}));
        // The first two rows are compared as a set, because the order of files within one folder
        // is not fixed here. Only the order between folders is.
        QCOMPARE(QSet<QString>(names.begin(), names.begin() + 2),
                 QSet<QString>({"one.c", "two.h"}));
        // one.c may be in row 0 or row 1, so its row is looked up before its columns are read.
        const int one = names.indexOf("one.c");
        QCOMPARE(list.GetItemText(one, 1), QDir(tree.path()).path());
        QCOMPARE(list.GetItemText(one, 2), QString("3"));
        QCOMPARE(list.GetItemText(one, 3), QString("1"));
        QCOMPARE(list.GetItemText(one, 4), QString("1"));
        QCOMPARE(list.GetItemText(one, 5), QString("1"));
        QCOMPARE(list.GetItemText(one, 6), QString("C source file"));
        // Row 3 is certain to be four.c after the check of names.mid(2), so it can be addressed
        // directly.
        QCOMPARE(list.GetItemText(3, 1), tree.path() + "/sub/deeper");
        QCOMPARE(list.GetItemText(3, 2), QString("0"));
        // Every row has an icon.
        for (int row = 0; row < 4; ++row) {
            QVERIFY(!list.model()->index(row, 0).data(Qt::DecorationRole).value<QIcon>().isNull());
        }

        // 16 + 7 + 14 + 0 bytes; 6 lines: 4 code, 1 comment, 1 blank.
        QCOMPARE(f.Text(IDC_FILES), QString("4"));
        QCOMPARE(f.Text(IDC_SIZE), QString("37.00"));
        QCOMPARE(f.Text(IDC_TOTAL_LINES), QString("6"));
        // Each percentage is rounded by itself: 4/6 gives 66.7 and 1/6 gives 16.7 twice, so the
        // three shown add up to 100.1 and not to 100.
        QCOMPARE(f.Text(IDC_CODE_LINES), QString("4(66.7%)"));
        QCOMPARE(f.Text(IDC_COMMENT_LINES), QString("1(16.7%)"));
        QCOMPARE(f.Text(IDC_BLANK_LINES), QString("1(16.7%)"));

        // The folder is remembered, and typed in other letters it is not added again.
        QCOMPARE(f.dlg->m_folderCombo.count(), 1);
        QCOMPARE(f.dlg->m_folderCombo.itemText(0), tree.path());
        const QString upper = tree.path().toUpper();
        f.TypeAndCount("*.c", upper);
        QVERIFY(f.WaitForRunEnd());
        QCOMPARE(f.dlg->m_folderCombo.count(), 1);
    }

    // Neither box completes what is typed from its list, whether Count is clicked or Enter is
    // pressed in the box.
    void whatIsTypedIsWhatIsCounted_data() {
        QTest::addColumn<bool>("pressEnter");
        QTest::newRow("Count clicked") << false;
        QTest::newRow("Enter in the box") << true;
    }
    void whatIsTypedIsWhatIsCounted() {
        QFETCH(bool, pressEnter);
        QTemporaryDir tree;
        WriteTextFile(tree.path() + "/top.c", "int a;\n");
        WriteTextFile(tree.path() + "/top.h", "int b;\n");
        WriteTextFile(tree.path() + "/kernel/k.c", "int c;\n");
        // kernel and KERNEL have to be two folders, so this test needs a file system that tells
        // upper and lower case apart. On another one both files would land in one folder and the
        // last list of names would hold k.c too.
        WriteTextFile(tree.path() + "/KERNEL/upper.c", "int d;\n");
        MainDlgFixture f;
        MessageBoxRecorder boxes;
        // This first run is there to put the kernel folder into the remembered list, so that the
        // parent path typed later is the beginning of a list entry. No file there matches *.h, and
        // the folder is remembered all the same.
        f.TypeAndCount("*.h", tree.path() + "/kernel");
        QVERIFY(f.WaitForRunEnd());
        QCOMPARE(f.dlg->m_folderCombo.itemText(0), tree.path() + "/kernel");

        // Both fields are filled before either trigger, so the two data rows differ only in how
        // the run is started. A failed QVERIFY in here leaves the lambda and not the test.
        auto typeAndCount = [&](const QString& pattern, const QString& folder) {
            f.TypeInto(IDC_PATTERN, pattern);
            f.TypeInto(IDC_FOLDER, folder);
            if (pressEnter) {
                QTest::keyClick(f.Combo(IDC_FOLDER)->lineEdit(), Qt::Key_Return);
            } else {
                f.PressCount();
            }
            QVERIFY(f.WaitForRunEnd());
        };
        // Sorted, because these checks are about which files were counted and not about their
        // order.
        auto countedNames = [&] {
            QStringList names;
            for (int row = 0; row < f.dlg->m_resultList.GetItemCount(); ++row)
                names << f.dlg->m_resultList.GetItemText(row, 0);
            names.sort();
            return names;
        };
        // A prefix of a remembered folder and of a preset pattern.
        typeAndCount("*.c", tree.path());
        QCOMPARE(f.dlg->m_strPattern, QString("*.c"));
        QCOMPARE(f.dlg->m_strFolder, tree.path());
        // Had the folder box completed the text to the kernel folder, top.c and upper.c would be
        // missing here.
        QCOMPARE(countedNames(), QStringList({"k.c", "top.c", "upper.c"}));
        // A folder that differs from a remembered one only in its letters is another folder.
        typeAndCount("*.C", tree.path() + "/KERNEL");
        QCOMPARE(f.dlg->m_strPattern, QString("*.C"));
        QCOMPARE(f.dlg->m_strFolder, tree.path() + "/KERNEL");
        // The pattern *.C finds upper.c, so file names are matched without regard to case, while
        // the folder is taken exactly as typed: k.c from the other folder must not appear.
        QCOMPARE(countedNames(), QStringList({"upper.c"}));
        QVERIFY(boxes.boxes.empty());
    }

    void withoutSubfoldersAndForAFolderWithoutMatches() {
        QTemporaryDir tree;
        MakeTree(tree.path());
        QDir().mkpath(tree.path() + "/empty");
        MainDlgFixture f;
        MessageBoxRecorder boxes;
        f.dlg->GetDlgItemAs<QCheckBox>(IDC_SUBFOLDERS)->setChecked(false);
        f.TypeAndCount("*.c", tree.path());
        QVERIFY(f.WaitForRunEnd());
        // Of the two .c files in the tree, four.c lies in a subfolder, which leaves one.c.
        QCOMPARE(f.dlg->m_resultList.GetItemCount(), 1);
        QCOMPARE(f.Text(IDC_FILES), QString("1"));

        // A new run clears the list and the totals, and shows them cleared from its start.
        f.TypeAndCount("*.c", tree.path() + "/empty");
        // Has to come before WaitForRunEnd: the previous run left "1" here, and after this run the
        // field would read "0" even if it had been cleared only at the end.
        QCOMPARE(f.Text(IDC_FILES), QString("0"));
        QVERIFY(f.WaitForRunEnd());
        QCOMPARE(f.dlg->m_resultList.GetItemCount(), 0);
        QCOMPARE(f.Text(IDC_STATUS), QString("Counting over!"));
        QCOMPARE(f.dlg->m_totals, RunTotals{});
        // With no lines there is nothing to divide by, and the share is written as 0% without a
        // decimal, unlike the 0.0% of a run that has lines but none of that kind.
        const std::pair<int, QString> zeroed[] = {
            {IDC_FILES, "0"},          {IDC_SIZE, "0.00"},           {IDC_TOTAL_LINES, "0"},
            {IDC_CODE_LINES, "0(0%)"}, {IDC_COMMENT_LINES, "0(0%)"}, {IDC_BLANK_LINES, "0(0%)"}};
        for (const auto& [id, text] : zeroed) QCOMPARE(f.Text(id), text);
        QVERIFY(boxes.boxes.empty());
    }

    // The folders to skip are the profile's, or the default; a change applies from the next run.
    void foldersToSkipAreNotEntered() {
        QTemporaryDir tree;
        // The names cover a skipped folder at the top, one further down written in other letters
        // than the list's .svn, and build-rel, which only the wildcard entry used below can match.
        for (const char* file : {"a.c", ".git/x.c", "sub/.SVN/y.c", "build-rel/gen.c", "sub/b.c"})
            WriteTextFile(tree.path() + "/" + file, "int x;\n");
        MainDlgFixture f;
        // Returns a list holding a message when the run does not end, because QVERIFY cannot be
        // used in a lambda that returns a value. The message then appears in the failed
        // comparison.
        const auto counted = [&] {
            f.TypeAndCount("*.c", tree.path());
            if (!f.WaitForRunEnd()) return QStringList{"the run did not end"};
            QStringList paths;
            for (int row = 0; row < f.dlg->m_resultList.GetItemCount(); ++row)
                paths << QDir(tree.path()).relativeFilePath(f.dlg->m_resultList.RowPath(row));
            paths.sort();
            return paths;
        };
        QCOMPARE(f.dlg->m_strSkipFolders, QString(".git;.hg;.svn;node_modules"));
        // Without the ignore rules, which pass over .git whatever the list says.
        f.dlg->m_bUseIgnoreFiles = false;
        QCOMPARE(counted(), QStringList({"a.c", "build-rel/gen.c", "sub/b.c"}));
        f.dlg->m_strSkipFolders = "BUILD-*";
        // The new list replaces the default and does not add to it, so the files under .git and
        // .SVN come back. BUILD-* keeps build-rel out, which shows that entries take wildcards and
        // ignore case.
        QCOMPARE(counted(), QStringList({".git/x.c", "a.c", "sub/.SVN/y.c", "sub/b.c"}));
        f.dlg->m_strSkipFolders.clear();
        // An empty list skips nothing, so all five files are counted; it does not fall back to the
        // default entries.
        QCOMPARE(counted().size(), 5);
    }

    void aFolderThatCannotBeListedChangesNothing() {
        QTemporaryDir tree;
        MakeTree(tree.path());
        MainDlgFixture f;
        MessageBoxRecorder boxes;
        f.TypeAndCount("*.c", tree.path());
        QVERIFY(f.WaitForRunEnd());
        // Kept from the good run so that the check after the refused one can tell that the totals
        // were not cleared.
        const QString files = f.Text(IDC_FILES);
        f.TypeAndCount("*.c", tree.path() + "/missing");
        QCOMPARE(boxes.boxes.size(), std::size_t(1));
        QVERIFY(boxes.boxes[0].strText.contains(tree.path() + "/missing"));
        QVERIFY(!f.dlg->IsWorkerRunning());
        // The last run stays on screen, whole, and the folder is not remembered.
        QCOMPARE(f.dlg->m_resultList.GetItemCount(), 2);
        QCOMPARE(f.Text(IDC_FILES), files);
        QCOMPARE(f.Text(IDC_STATUS), QString("Counting over!"));
        QCOMPARE(f.dlg->m_folderCombo.count(), 1);
    }

    void stopLetsTheCurrentRowInAndBlocksASecondRun() {
        QTemporaryDir tree;
        // The count must be high enough that the worker is still busy at the second click; with a
        // handful of files the run could be over before Stop is asked for.
        MakeManyFiles(tree.path(), 5000);
        MainDlgFixture f;
        MessageBoxRecorder boxes;
        f.TypeAndCount("*.c", tree.path());
        f.PressCount();  // Stop
        QVERIFY(f.dlg->m_run.StopRequested());
        QCOMPARE(f.Text(IDC_COUNT), QString("Stop"));  // until the worker has finished
        f.PressCount();                                // stopping: starts nothing
        QVERIFY(f.dlg->IsWorkerRunning());
        QVERIFY(f.WaitForRunEnd());

        QVERIFY(boxes.boxes.empty());
        QCOMPARE(f.Text(IDC_STATUS), QString("Stopped by the user"));
        QCOMPARE(f.Text(IDC_COUNT), QString("Count"));
        const int rows = f.dlg->m_resultList.GetItemCount();
        QVERIFY2(rows < 5000, qPrintable(QString::number(rows)));
        // Every file counted has its row.
        QCOMPARE(f.dlg->m_totals.nFiles, rows);
        // And the next run starts and completes.
        f.PressCount();
        QVERIFY(f.WaitForRunEnd());
        QCOMPARE(f.Text(IDC_STATUS), QString("Counting over!"));
        QCOMPARE(f.dlg->m_resultList.GetItemCount(), 5000);
        QCOMPARE(f.Text(IDC_FILES), QString("5000"));
    }

    void rowsKeepCountingOrderThroughAFullQueue() {
        // More operations than the queue holds, so the worker waits for the window.
        QTemporaryDir tree;
        MakeManyFiles(tree.path() + "/a", 2500);
        MakeManyFiles(tree.path() + "/b", 2500);
        MainDlgFixture f;
        f.TypeAndCount("*.c", tree.path());
        QVERIFY(f.WaitForRunEnd());
        const CResultList& list = f.dlg->m_resultList;
        QCOMPARE(list.GetItemCount(), 5000);
        // One folder completely, then the other.
        const QString first = list.GetItemText(0, 1);
        // Either folder may come first, so the first row decides which one is expected. One
        // comparison covers both halves: row 2499 must equal it (true == true) and row 2500 must
        // differ (false == false). A single row out of place fails.
        for (int row = 0; row < 5000; ++row) {
            QCOMPARE(list.GetItemText(row, 1) == first, row < 2500);
        }
    }

    void quitDuringARunStopsAndWaitsForTheWorker() {
        QTemporaryDir tree;
        MakeManyFiles(tree.path(), 5000);
        MainDlgFixture f;
        MessageBoxRecorder boxes(IDYES);
        f.TypeAndCount("*.c", tree.path());
        QVERIFY(f.dlg->IsWorkerRunning());
        {
            // Here the worker can stop in time, so OnQuit must not reach the process exit; the
            // override turns such a call into a failure. The braces limit it to the OnQuit call.
            CHookOverride noExit(ProcessExitHook(), [](int) { QFAIL("exited"); });
            f.dlg->OnQuit();
        }
        QVERIFY(!f.dlg->IsWorkerRunning());
        QVERIFY(!f.dlg->isVisible());
        QCOMPARE(f.Text(IDC_STATUS), QString("Stopped by the user"));
        QCOMPARE(f.dlg->m_totals.nFiles, f.dlg->m_resultList.GetItemCount());
        // Destroys the dialog here, while the recorder is still alive. Left to the end of the
        // test, the recorder would go first, as locals are destroyed in reverse order.
        f.dlg.reset();
    }

    void quitEndsTheProcessWhenTheRunDoesNotStopInTime() {
        // A worker stuck in one file (a device, a stalled network folder) ignores the stop.
        QTemporaryDir tree;
        MakeManyFiles(tree.path(), 10);
        MainDlgFixture f;
        // Keep this declared after the fixture: it is then destroyed before it, so the hold is
        // gone when the dialog's destructor waits for the worker. The other way round the test
        // would hang.
        CHeldRuns held(0);
        MessageBoxRecorder boxes(IDYES);
        std::vector<int> exits;
        {
            // The hook only records the code, so OnQuit returns and the test can look at what it
            // left behind. exits is declared outside the braces because it is read after the
            // override has ended.
            CHookOverride recordExit(ProcessExitHook(), [&](int code) { exits.push_back(code); });
            f.TypeAndCount("*.c", tree.path());
            // Quitting before the worker is held could let it stop in time, and the exit under
            // test would not be reached.
            QVERIFY(held.WaitUntilHeld());
            f.dlg->OnQuit();
        }
        // Compares the whole vector, so the exit must be asked for exactly once and with code 0.
        QCOMPARE(exits, std::vector<int>{0});
        QVERIFY(!f.dlg->isVisible());
        QVERIFY(f.dlg->IsWorkerRunning());  // the process ended without waiting for it
    }

    void destroyingTheDialogDuringARunWaitsForTheWorker() {
        QTemporaryDir tree;
        MakeManyFiles(tree.path(), 3000);
        // Held by pointer so that the fixture can be destroyed at a chosen point, in the middle of
        // the run.
        auto f = std::make_unique<MainDlgFixture>();
        f->TypeAndCount("*.c", tree.path());
        QVERIFY(f->dlg->IsWorkerRunning());
        f.reset();  // must neither crash nor hang
    }

    // The rows sit on both sides of each change of unit. A limit itself stays in the smaller unit:
    // 1024 bytes read "1024.00" and 1025 read "1.00KB" (1025/1024 = 1.001), while 1048576 bytes
    // read "1024.00KB" and one byte more reads "1.00MB".
    void showTotalsFormats_data() {
        QTest::addColumn<qint64>("bytes");
        QTest::addColumn<qint64>("total");
        QTest::addColumn<qint64>("code");
        QTest::addColumn<QString>("size");
        QTest::addColumn<QString>("codeText");
        QTest::newRow("nothing") << 0LL << 0LL << 0LL << "0.00"
                                 << "0(0%)";
        QTest::newRow("exactly 1024 bytes") << 1024LL << 4LL << 1LL << "1024.00"
                                            << "1(25.0%)";
        QTest::newRow("1025 bytes") << 1025LL << 1000LL << 250LL << "1.00KB"
                                    << "250(25.0%)";
        QTest::newRow("one MB") << 1048576LL << 3LL << 3LL << "1024.00KB"
                                << "3(100.0%)";
        QTest::newRow("above") << 1048577LL << 3LL << 1LL << "1.00MB"
                               << "1(33.3%)";
    }
    void showTotalsFormats() {
        QFETCH(qint64, bytes);
        QFETCH(qint64, total);
        QFETCH(qint64, code);
        QFETCH(QString, size);
        QFETCH(QString, codeText);
        MainDlgFixture f;
        // The comment count is 0 and the blank lines take the rest, so the parts add up to the
        // total: 1000 lines with 250 of code leave 750 blank.
        f.dlg->m_totals = RunTotals{7, bytes, total, code, 0, total - code};
        f.dlg->ShowTotals();
        QCOMPARE(f.Text(IDC_FILES), QString("7"));
        QCOMPARE(f.Text(IDC_SIZE), size);
        QCOMPARE(f.Text(IDC_TOTAL_LINES), QString::number(total));
        QCOMPARE(f.Text(IDC_CODE_LINES), codeText);
        QCOMPARE(f.Text(IDC_COMMENT_LINES), total ? QString("0(0.0%)") : QString("0(0%)"));
    }

    // Every digit of the widest totals stays visible, and each field's tooltip is its text.
    void theWidestTotalsFitTheirFields() {
        MainDlgFixture f;
        const std::int64_t kMany = 999999999;
        // The smallest byte count that reaches 1023.99 MB: 1023.99 * 1048576 is 1073731338.24,
        // rounded up. The text has four digits before the point, as wide as the MB form gets below
        // 1024.
        const std::int64_t kBytes = 1073731339;  // 1023.99 MB
        // Giving every kind of line the full total makes each share 100.0%, the longest
        // percentage. The parts need not add up here, since only the width of the texts matters.
        f.dlg->m_totals = RunTotals{kMany, kBytes, kMany, kMany, kMany, kMany};
        f.dlg->ShowTotals();
        QCOMPARE(f.Text(IDC_SIZE), QString("1023.99MB"));
        QCOMPARE(f.Text(IDC_CODE_LINES), QString("999999999(100.0%)"));
        for (int id : {IDC_FILES, IDC_SIZE, IDC_TOTAL_LINES, IDC_CODE_LINES, IDC_COMMENT_LINES,
                       IDC_BLANK_LINES}) {
            const auto* pField = f.dlg->GetDlgItemAs<QLabel>(id);
            QVERIFY(pField);
            // Measured with the field's own font, which may differ from the dialog's when a long
            // text had to be fitted.
            const QFontMetrics metrics(pField->font());
            // QLabel keeps half an 'x' clear of a frame on the side the text is aligned to.
            const int nInside = pField->contentsRect().width() - 2 * pField->margin() -
                                metrics.horizontalAdvance('x') / 2;
            QVERIFY2(metrics.horizontalAdvance(pField->text()) <= nInside,
                     qPrintable(QStringLiteral("%1: %2 px of text in %3 px")
                                    .arg(id)
                                    .arg(metrics.horizontalAdvance(pField->text()))
                                    .arg(nInside)));
        }
        for (int id : {IDC_FILES, IDC_SIZE, IDC_TOTAL_LINES, IDC_CODE_LINES, IDC_COMMENT_LINES,
                       IDC_BLANK_LINES})
            QCOMPARE(f.dlg->GetDlgItemAs<QLabel>(id)->toolTip(), f.Text(id));
        // A field that grows with its window takes the room: the text fits in the full font.
        auto* pCode = f.dlg->GetDlgItemAs<QLabel>(IDC_CODE_LINES);
        // Makes sure the font really was changed for the narrow field; without this the check
        // after the resize would prove nothing.
        QVERIFY(pCode->font() != f.dlg->font());
        // ShowTotals is not called again, so the resize by itself must make the field choose its
        // font anew.
        pCode->resize(pCode->width() * 2, pCode->height());
        QCOMPARE(pCode->font(), f.dlg->font());
        // A short text keeps the dialog's font.
        f.dlg->m_totals = RunTotals{4, 37, 6, 4, 1, 1};
        f.dlg->ShowTotals();
        // These fields have just shown the widest texts, so this also checks that a font changed
        // for a long text is put back when a short one follows.
        for (int id : {IDC_FILES, IDC_SIZE, IDC_TOTAL_LINES, IDC_CODE_LINES, IDC_COMMENT_LINES,
                       IDC_BLANK_LINES})
            QCOMPARE(f.dlg->GetDlgItemAs<QLabel>(id)->font(), f.dlg->font());
    }
};

QTEST_MAIN(CountTest)
#include "count_test.moc"
