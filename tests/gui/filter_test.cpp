// The filter box above the list: the rows it shows, the status line that counts them, Esc, and
// Save, Copy and the Summary of the rows shown, while the totals stay the run's.
#include "FileDialogAnswer.h"
#include "HeldRuns.h"
#include "MainDlgFixture.h"

#include "gui/app/SummaryDlg.h"

#include <QClipboard>
#include <QKeyEvent>

namespace {

QString Native(const QString& path) { return QDir::toNativeSeparators(path); }

// The file names of the rows shown, in the order shown.
QStringList Shown(const CResultList& list) {
    QStringList names;
    for (int i = 0; i < list.GetItemCount(); ++i) names << list.GetItemText(i, 0);
    return names;
}

// A file that cannot be opened reads as empty, so a report that was never saved fails the checks
// for its contents below rather than stopping here.
QByteArray ReadAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

}  // namespace

// Each case builds its own dialog, counts the same small tree and types into the filter box with
// real key events. The tree is written once and only read afterwards, because every expected
// number, such as the five rows or the three lines of SQL, rests on those files.
class FilterTest : public QObject {
    Q_OBJECT

private:
    QLineEdit* Filter(MainDlgFixture& f) { return f.dlg->GetDlgItemAs<QLineEdit>(IDC_FILTER); }
    // Replaces the whole text of the box by key events, so the dialog reacts as it does to a user.
    // A failed wait for the focus returns from this helper only: the test is marked failed, but
    // its caller runs on.
    void TypeFilter(MainDlgFixture& f, const QString& text) {
        QLineEdit* pFilter = Filter(f);
        QVERIFY(QTest::qWaitFor([&] {
            // Keys need the focus, and a widget has it only in the active window, so both are
            // asked for again on each turn until they take hold.
            if (QApplication::activeWindow() != f.dlg.get()) f.dlg->activateWindow();
            pFilter->setFocus();
            return pFilter->hasFocus();
        }));
        pFilter->selectAll();
        if (text.isEmpty()) {
            // Typing an empty string would send no key and leave the selected text standing;
            // Backspace deletes the selection.
            QTest::keyClick(pFilter, Qt::Key_Backspace);
        } else {
            QTest::keyClicks(pFilter, text);
        }
    }
    // A finished run over the tree: five files, in walk order.
    void CountTree(MainDlgFixture& f) {
        // The four patterns take in the whole tree: one .c, one .h, one .cpp and two .sql files.
        f.TypeAndCount("*.c;*.h;*.cpp;*.sql", Native(m_tree.path()));
        QVERIFY(f.WaitForRunEnd());
        QCOMPARE(f.dlg->m_resultList.GetItemCount(), 5);
    }

    QTemporaryDir m_tree;
    // Saved reports go here, apart from the tree that is counted.
    QTemporaryDir m_out;

private slots:
    void initTestCase() {
        // The line counts matter to the later cases: query.sql has two lines and net_view.sql one.
        // Socket.h and socket.cpp differ in the case of their first letter, which shows whether
        // filter and sorting ignore case.
        WriteTextFile(m_tree.filePath("main.c"), "int main() { return 0; }\n");
        WriteTextFile(m_tree.filePath("net/Socket.h"), "int s;\n// socket\n");
        WriteTextFile(m_tree.filePath("net/socket.cpp"), "int t;\nint u;\n\n");
        WriteTextFile(m_tree.filePath("db/query.sql"), "select 1;\n-- a\n");
        WriteTextFile(m_tree.filePath("db/net_view.sql"), "select 2;\n");
    }

    void typedTextShowsTheRowsThatHoldIt_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("shown");
        // Two rows match by their folder net, and net_view.sql, which lies in db, by its name.
        QTest::newRow("folder") << "net" << QStringList{"net_view.sql", "socket.cpp", "Socket.h"};
        QTest::newRow("case ignored") << "SOCKET" << QStringList{"socket.cpp", "Socket.h"};
        QTest::newRow("type") << "sql" << QStringList{"net_view.sql", "query.sql"};
        // The question mark stands for the separator between net and Socket.h, whichever one the
        // platform uses.
        QTest::newRow("wildcards") << "net?s*.h" << QStringList{"Socket.h"};
        QTest::newRow("none") << "nothing here" << QStringList{};
        QTest::newRow("cleared") << "" << QStringList{};  // all, see below
    }
    void typedTextShowsTheRowsThatHoldIt() {
        QFETCH(QString, text);
        QFETCH(QStringList, shown);
        MainDlgFixture f;
        CountTree(f);
        const QStringList all = Shown(f.dlg->m_resultList);
        const QString totals = f.Text(IDC_TOTAL_LINES);
        // Puts a filter in place first; otherwise the row with the empty text would clear a box
        // that is already empty and prove nothing.
        TypeFilter(f, "x");
        TypeFilter(f, text);
        QStringList got = Shown(f.dlg->m_resultList);
        if (text.isEmpty()) {
            QCOMPARE(got, all);
            QCOMPARE(f.Text(IDC_STATUS), QString("Counting over!"));
        } else {
            // Only the set of rows is checked here, so they are put in a fixed order, the one the
            // expected lists are written in.
            got.sort(Qt::CaseInsensitive);
            QCOMPARE(got, shown);
            // With a filter typed, the count of rows comes before the run's own message, as in "2
            // of 5 rows shown; Counting over!".
            QCOMPARE(f.Text(IDC_STATUS),
                     QString("%1 of 5 rows shown; Counting over!").arg(shown.size()));
        }
        QCOMPARE(f.Text(IDC_TOTAL_LINES), totals);  // the run's, whatever is shown
        QCOMPARE(f.Text(IDC_FILES), QString("5"));
    }

    void escClearsTheFilterAndOnlyThenAsksToQuit() {
        MainDlgFixture f;
        MessageBoxRecorder boxes(IDNO);
        CountTree(f);
        TypeFilter(f, "net");
        QCOMPARE(f.dlg->m_resultList.GetItemCount(), 3);
        // The first Esc is used up by the filter: the rows go from three back to five and no
        // question is asked.
        QTest::keyClick(Filter(f), Qt::Key_Escape);
        QCOMPARE(Filter(f)->text(), QString());
        QCOMPARE(f.dlg->m_resultList.GetItemCount(), 5);
        QCOMPARE(f.Text(IDC_STATUS), QString("Counting over!"));
        QVERIFY(boxes.boxes.empty());
        // The box is empty now, so the same key goes on to the question about quitting.
        QTest::keyClick(Filter(f), Qt::Key_Escape);
        QCOMPARE(boxes.boxes.size(), std::size_t(1));
        QCOMPARE(boxes.boxes[0].strText, QString("Are you sure to quit counting?"));
    }

    void theSelectionAndTheSortOrderStay() {
        MainDlgFixture f;
        CountTree(f);
        CResultList& list = f.dlg->m_resultList;
        list.OnHeadingClick(0);  // by name
        list.OnHeadingClick(0);  // the other way
        // All five rows are selected, and the filter then hides three of them; just the two still
        // shown may count as selected.
        list.selectAll();
        TypeFilter(f, "socket");
        QCOMPARE(Shown(list), (QStringList{"Socket.h", "socket.cpp"}));
        QCOMPARE(list.selectionModel()->selectedRows().size(), 2);
        list.clearSelection();
        list.selectRow(1);  // socket.cpp
        TypeFilter(f, "");
        // Descending with case ignored: Socket.h comes before socket.cpp because .h sorts after
        // .c. The rows that the filter had hidden come back in their sorted places, not at the
        // end.
        QCOMPARE(Shown(list),
                 (QStringList{"Socket.h", "socket.cpp", "query.sql", "net_view.sql", "main.c"}));
        // The rows selected before the filter was typed do not become selected again when they
        // reappear.
        QCOMPARE(list.selectionModel()->selectedRows().size(), 1);
        QCOMPARE(list.GetItemText(list.GetFirstSelectedRow(), 0), QString("socket.cpp"));
        // Sorting while filtered sorts the rows shown.
        TypeFilter(f, ".sql");
        list.OnHeadingClick(2);  // total lines, fewest first
        QCOMPARE(Shown(list), (QStringList{"net_view.sql", "query.sql"}));
    }

    void rowsCountedLaterAreFilteredAsTheyCome() {
        MainDlgFixture f;
        MessageBoxRecorder boxes;
        {
            // Stops the run part way, with two rows in the list, so that the filter is typed
            // between them and the other three. Both the rows already there and those still to
            // come have to pass through it.
            CHeldRuns held(2, 1);
            f.TypeAndCount("*.c;*.h;*.cpp;*.sql", Native(m_tree.path()));
            QVERIFY(held.WaitUntilHeld());
            QTRY_COMPARE(f.dlg->m_resultList.GetAllItemCount(), 2);
            TypeFilter(f, "net");
            held.Release();
            QVERIFY(f.WaitForRunEnd());
        }
        QStringList got = Shown(f.dlg->m_resultList);
        got.sort(Qt::CaseInsensitive);
        QCOMPARE(got, (QStringList{"net_view.sql", "socket.cpp", "Socket.h"}));
        QCOMPARE(f.Text(IDC_STATUS), QString("3 of 5 rows shown; Counting over!"));
        QVERIFY(boxes.boxes.empty());
    }

    void saveCopyAndSummaryTakeTheRowsShown() {
        MainDlgFixture f;
        CountTree(f);
        TypeFilter(f, "sql");
        MessageBoxRecorder boxes;
        const QString path = m_out.filePath("shown.csv");
        {
            // The prepared answer holds for this one click, and the braces end it before the next
            // file dialog is answered.
            CFileDialogAnswer answer(SaveFileHook(), {path}, 1);
            QTest::mouseClick(f.dlg->GetDlgItemAs<QAbstractButton>(IDC_SAVE), Qt::LeftButton);
        }
        QVERIFY(boxes.boxes.empty());
        const QString csv = QString::fromUtf8(ReadAll(path));
        QVERIFY2(csv.contains("query.sql") && csv.contains("net_view.sql"), qPrintable(csv));
        // The text "ocket" leaves out the first letter, so it finds both Socket.h and socket.cpp.
        QVERIFY2(!csv.contains("main.c") && !csv.contains("ocket"), qPrintable(csv));
        // The totals of the report add up to its rows: two files of three lines.
        QVERIFY2(csv.contains("Total files,2\r\n") && csv.contains("Total Lines,3 (100%)"),
                 qPrintable(csv));

        CResultList& list = f.dlg->m_resultList;
        list.selectAll();
        list.CopySelectedRows();
        const QStringList lines =
            QGuiApplication::clipboard()->text().split('\n', Qt::SkipEmptyParts);
        QCOMPARE(lines.size(), 3);  // the headings and the two rows shown

        int nFiles = -1;
        // Runs in place of the user while the summary is open: it reads the file count of the
        // totals row and then ends the dialog, without which OnSummary would not return.
        const CHookOverride driver(CSummaryDlg::ModalDriverHook(), [&](CSummaryDlg& dlg) {
            nFiles = static_cast<int>(dlg.Model().RowAt(-1).nFiles);
            dlg.reject();
        });
        f.dlg->OnSummary();
        QCOMPARE(nFiles, 2);

        // Nothing shown, nothing to save.
        TypeFilter(f, "nothing here");
        // An answer stands ready, but its list of requests must stay empty: the message has to
        // come before any file name is asked for.
        CFileDialogAnswer none(SaveFileHook(), {m_out.filePath("none.csv")}, 1);
        QTest::mouseClick(f.dlg->GetDlgItemAs<QAbstractButton>(IDC_SAVE), Qt::LeftButton);
        QCOMPARE(boxes.boxes.size(), std::size_t(1));
        QCOMPARE(boxes.boxes[0].strText, QString("The filter shows no row to save."));
        QVERIFY(none.requests.empty());
    }
};

QTEST_MAIN(FilterTest)
#include "filter_test.moc"
