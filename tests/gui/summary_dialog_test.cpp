// The summary dialog: its rows and total against the run's totals, the bars against the
// shares, sorting with the total kept last, Copy, the two ways in, and a run still going on.
#include "HeldRuns.h"
#include "MainDlgFixture.h"
#include "gui/app/SummaryDlg.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QHeaderView>
#include <QImage>
#include <QMenu>
#include <QPainter>
#include <QTableView>
#include <QTimer>

namespace {

// Five files of three types; a.c holds a line of code and comment, counted in both.
void MakeTree(const QString& root) {
    // The five files hold 3, 2, 2, 3 and 2 lines, 12 in all. The rows, shares and copied text
    // expected further down rest on these contents, so a changed line here changes those numbers
    // too.
    WriteTextFile(root + "/a.c", "int a; // both\n\n/* c */\n");
    WriteTextFile(root + "/sub/b.c", "int b;\nint c;\n");
    WriteTextFile(root + "/c.h", "/* h */\n#define H 1\n");
    WriteTextFile(root + "/sub/deeper/d.sql", "-- q\nSELECT 1;\n\n");
    WriteTextFile(root + "/notes.txt", "plain\n\n");
}

// Opens the dialogs that follow with `check`, which runs in the dialog's event loop, and
// closes each afterwards; counts the dialogs opened.
struct SummaryDriver {
    // The callback captures this, so a driver has to stay where it was built for as long as the
    // hook is set.
    explicit SummaryDriver(std::function<void(CSummaryDlg&)> check = {})
        : m_driver(CSummaryDlg::ModalDriverHook(), [this, check](CSummaryDlg& dlg) {
              ++nOpened;
              // Calling an empty std::function throws, so a driver built without a check just
              // counts and closes.
              if (check) check(dlg);
              // Ends the dialog's event loop, so that the call which opened it returns and the
              // test can go on.
              dlg.reject();
          }) {}
    int nOpened = 0;

private:
    // Declared after nOpened, so the counter is ready before the hook goes in and still exists
    // while the hook is being taken out.
    CHookOverride<void(CSummaryDlg&)> m_driver;
};

// Reads the display text. nRow is a position in the current sort order, because sorting the table
// reorders this model's own rows.
QString CellText(const CSummaryDlg& dlg, int nRow, int nColumn) {
    return dlg.Model().index(nRow, nColumn).data().toString();
}

}  // namespace

class SummaryDialogTest : public QObject {
    Q_OBJECT
private:
    QTemporaryDir m_tree;

private slots:
    // Qt Test runs this once before the test functions, which then share the tree and only read
    // it.
    void initTestCase() {
        QVERIFY(m_tree.isValid());
        MakeTree(m_tree.path());
    }

    // Qt Test pairs this table with the test of the same name and runs that test once for each
    // row.
    void barWidthsFollowTheShares_data() {
        QTest::addColumn<int>("code");
        QTest::addColumn<int>("comment");
        QTest::addColumn<int>("blank");
        QTest::addColumn<int>("scale");
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("codeWidth");
        QTest::addColumn<int>("commentWidth");
        QTest::addColumn<int>("blankWidth");
        QTest::newRow("a quarter each of 200") << 50 << 50 << 50 << 200 << 200 << 50 << 50 << 50;
        // 600 of 1000 lines on 301 pixels is 180.6, so 181; 300 gives 90.3, so 90; 100 gives 30.1,
        // so 30. Together they fill the 301 pixels.
        QTest::newRow("the whole run") << 600 << 300 << 100 << 1000 << 301 << 181 << 90 << 30;
        // Each third is 33.3 pixels, and rounding each alone would give 99. Rounding the running
        // edges 33.3, 66.7 and 100 to 33, 67 and 100 gives widths of 33, 34 and 33.
        QTest::newRow("thirds keep their sum") << 1 << 1 << 1 << 3 << 100 << 33 << 34 << 33;
        // 1 of 100000 lines on 200 pixels is 0.002 of a pixel, which rounds to nothing.
        QTest::newRow("too small to see") << 1 << 0 << 0 << 100000 << 200 << 0 << 0 << 0;
        // With a scale of 0 there is no share to work out, and the widths must still come back as
        // 0.
        QTest::newRow("an empty run") << 0 << 0 << 0 << 0 << 200 << 0 << 0 << 0;
    }
    void barWidthsFollowTheShares() {
        QFETCH(int, code);
        QFETCH(int, comment);
        QFETCH(int, blank);
        QFETCH(int, scale);
        QFETCH(int, width);
        const SummaryRow row{"C source file", 1, code + comment + blank, code, comment, blank};
        const SummaryBar bar = SummaryBarWidths(row, scale, width);
        QTEST(bar.nCode, "codeWidth");
        QTEST(bar.nComment, "commentWidth");
        QTEST(bar.nBlank, "blankWidth");
    }

    // The painted bar, pixel by pixel: each colour as wide as its class's share of the lines.
    void theBarsArePaintedInTheLegendsColours() {
        CSummaryModel model;
        TypeSummary summary;
        // The total row has 200 lines, the scale for all three bars, so one line is 2 pixels of
        // the 400. The first row's 50 code lines take 100 pixels and its whole bar 200; the
        // total's 120, 60 and 220 fill the width.
        summary.rows = {{"C source file", 3, 100, 50, 30, 20}, {"SQL script", 1, 100, 10, 0, 90}};
        summary.total = {"Total", 4, 200, 60, 30, 110};
        model.SetSummary(summary);
        CSummaryBarDelegate delegate(model);

        const int nWidth = 408;  // 400 pixels of bar inside its margins
        for (int nRow = 0; nRow < 3; ++nRow) {
            QImage image(nWidth, 20, QImage::Format_RGB32);
            // A new QImage holds undefined pixels. The fill gives those outside the bar a known
            // colour that is not counted.
            image.fill(Qt::white);
            QPainter painter(&image);
            QStyleOptionViewItem option;
            option.rect = QRect(0, 0, nWidth, 20);
            delegate.paint(&painter, option, model.index(nRow, CSummaryModel::kBarColumn));
            painter.end();
            int nCode = 0, nComment = 0, nBlank = 0;
            for (int x = 0; x < nWidth; ++x) {
                // Samples one line of pixels at half the height, so the counts are widths.
                const QColor color = image.pixelColor(x, 10);
                nCode += color == kSummaryCodeColor;
                nComment += color == kSummaryCommentColor;
                nBlank += color == kSummaryBlankColor;
            }
            const SummaryRow& row = model.RowAt(nRow);
            QCOMPARE(nCode, int(row.nCode * 400 / 200));
            QCOMPARE(nComment, int(row.nComment * 400 / 200));
            QCOMPARE(nBlank, int(row.nBlank * 400 / 200));
        }
    }

    void showsTheRunByTypeWithATotalThatIsTheRunsTotals() {
        MainDlgFixture f;
        f.dlg->m_bClassic = true;  // the counts below are the classic ones
        f.TypeAndCount("*", m_tree.path());
        QVERIFY(f.WaitForRunEnd());

        CSummaryDlg dlg(
            f.dlg->m_resultList, [&f] { return f.dlg->IsWorkerRunning(); }, f.dlg.get());
        QVERIFY(!dlg.IsLive());
        const CSummaryModel& model = dlg.Model();
        QCOMPARE(model.rowCount(), 5);
        const QString types[] = {"C source file", "C header file", "SQL script", "Text document",
                                 "Total"};
        for (int i = 0; i < 5; ++i) QCOMPARE(CellText(dlg, i, kSummaryType), types[i]);
        const RunTotals& totals = f.dlg->m_totals;
        const SummaryRow& total = model.RowAt(4);
        QCOMPARE(total, (SummaryRow{"Total", totals.nFiles, totals.nTotal, totals.nCode,
                                    totals.nComment, totals.nBlank}));
        QCOMPARE(CellText(dlg, 0, kSummaryFiles), QString("2"));
        QCOMPARE(CellText(dlg, 0, kSummaryCode), QString("3"));
        QCOMPARE(CellText(dlg, 0, kSummaryComment), QString("2"));
        // 3 code lines of the 12 lines the run read.
        QCOMPARE(CellText(dlg, 0, kSummaryCodeShare), QString("25.0"));

        // Sorted by any column, the total stays last; the type sorts without regard to case.
        dlg.Table().sortByColumn(kSummaryType, Qt::AscendingOrder);
        const QString byName[] = {"C header file", "C source file", "SQL script", "Text document",
                                  "Total"};
        for (int i = 0; i < 5; ++i) QCOMPARE(CellText(dlg, i, kSummaryType), byName[i]);
        dlg.Table().sortByColumn(kSummaryBlank, Qt::DescendingOrder);
        QCOMPARE(CellText(dlg, 4, kSummaryType), QString("Total"));
        QCOMPARE(CellText(dlg, 0, kSummaryType), QString("C source file"));  // 1 blank, first
        dlg.Table().sortByColumn(CSummaryModel::kBarColumn, Qt::AscendingOrder);
        QCOMPARE(CellText(dlg, 4, kSummaryType), QString("Total"));

        // Copy: the table as shown, under its headings.
        dlg.Table().sortByColumn(kSummaryType, Qt::DescendingOrder);
        QGuiApplication::clipboard()->clear();
        dlg.OnCopy();
        const QStringList lines = QGuiApplication::clipboard()->text().split('\n');
        QCOMPARE(lines.size(), 7);  // headings, five rows, the end of the last line
        QCOMPARE(lines[0], QString("Type\tFiles\tTotal Lines\tCode Lines\tComment Lines\tBlank "
                                   "Lines\tCode %\tComment %\tBlank %"));
        QVERIFY(lines[1].startsWith("Text document\t1\t2\t"));
        QCOMPARE(lines[5], QString("Total\t5\t12\t4\t4\t3\t33.3\t33.3\t25.0"));
    }

    void opensFromTheListsContextMenuAndTheWindowsMenu() {
        MainDlgFixture f;
        f.TypeAndCount("*.c", m_tree.path());
        QVERIFY(f.WaitForRunEnd());
        int nRows = -1;
        SummaryDriver driver([&](CSummaryDlg& dlg) { nRows = dlg.Model().rowCount(); });

        // Returns only once the dialog is closed, which the driver does, so the count can be
        // checked at once.
        f.dlg->SendSysCommand(IDM_SUMMARY);
        QCOMPARE(driver.nOpened, 1);
        QCOMPARE(nRows, 2);  // C source files and the total

        // The context menu's "Summary", chosen as a user would.
        QTimer::singleShot(0, [] {
            // The timer is set before the event is sent, because the menu blocks in its own event
            // loop; this code runs inside that loop.
            auto* pMenu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            // Without a popup the test goes on and fails at the count of opened dialogs.
            if (!pMenu) return;
            for (QAction* pAction : pMenu->actions())
                if (pAction->text() == "Summary") pAction->trigger();
            // Triggering an action from code does not dismiss the menu, so it is closed here to
            // end its loop.
            pMenu->close();
        });
        CResultList& list = f.dlg->m_resultList;
        const QPoint at = list.viewport()->rect().center();
        QContextMenuEvent event(QContextMenuEvent::Mouse, at, list.viewport()->mapToGlobal(at));
        QApplication::sendEvent(list.viewport(), &event);
        QCOMPARE(driver.nOpened, 2);
    }

    void followsARunStillGoingOnAndRefreshesAtItsEnd() {
        MainDlgFixture f;
        // Holds the run at the row with index 3, counted from 0, so three rows get into the list
        // before it.
        CHeldRuns held(3);
        f.TypeAndCount("*", m_tree.path());
        QVERIFY(held.WaitUntilHeld());
        // Rows reach the list through the window's event loop, which has to run for them to
        // appear.
        QVERIFY(QTest::qWaitFor([&] { return f.dlg->m_resultList.GetItemCount() == 3; }));

        CSummaryDlg dlg(
            f.dlg->m_resultList, [&f] { return f.dlg->IsWorkerRunning(); }, f.dlg.get());
        // Shown without a modal loop, so the test keeps control and can release the run while the
        // dialog is open.
        dlg.show();
        QVERIFY(dlg.IsLive());
        QCOMPARE(dlg.Model().RowAt(-1).nFiles, 3);  // the total of the rows so far

        held.Release();
        QVERIFY(f.WaitForRunEnd());
        // The dialog learns of the end through its own events, which may come after the window's
        // run is over.
        QVERIFY(QTest::qWaitFor([&] { return !dlg.IsLive(); }));
        QCOMPARE(dlg.Model().RowAt(-1).nFiles, 5);
        QCOMPARE(dlg.Model().RowAt(-1).nTotal, f.dlg->m_totals.nTotal);
    }
};

QTEST_MAIN(SummaryDialogTest)
#include "summary_dialog_test.moc"
