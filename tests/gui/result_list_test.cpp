// The results list: rows read back exactly as written, the double-click's three steps, and
// the queue that hands what the worker reports to the window.
#include "RecordingRun.h"
#include "core/run/TypeNames.h"
#include "gui/app/ResultList.h"
#include "gui/app/RunQueue.h"
#include "gui/ui/DialogIds.h"
#include "gui/ui/MessageBox.h"
#include "gui/ui/Shell.h"

#include <QApplication>
#include <QClipboard>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QMenu>
#include <QProxyStyle>
#include <QSignalSpy>
#include <QStyle>
#include <QTemporaryDir>
#include <QTest>

#include <fstream>
#include <thread>

#include "TempFolder.h"
#include "TestDesktop.h"

namespace {

// Fills a CResultList with rows made by hand and compares what it shows, sorts, copies and opens
// with exact texts; the last test runs CRunQueue between two threads. AddRow only stores a row,
// and RedrawNewRows brings it into the model, so the filling helpers end with that call. Opening a
// file is caught at one of three levels: Launches replaces the launcher and message box hooks,
// ProgramStarterHook catches the start of a program, and CUrlCatcher takes the address meant for
// the desktop. The recording styles note what is painted and pass it on.
CountedFile MakeRow(const std::string& folder, const std::string& name, const std::string& type,
                    int lines) {
    CountedFile file;
    file.fullPath = folder + "/" + name;
    // The index of the name's first character, just after the slash. \"/src/app\" has 8
    // characters, so the name starts at 9. An empty folder gives \"/root.h\" with the name at 1.
    file.nameStart = folder.size() + 1;
    file.typeName = type;
    // Code and blank lines add up to the total for odd numbers too: 10 lines give 5 and 5, a
    // single line gives 0 and 1. Comment lines stay 0.
    file.stats = {0, lines, lines / 2, 0, lines - lines / 2};
    return file;
}

// While an object of this type lives, nothing is opened and no message box appears: both hooks
// note the request and answer at once. The two flags decide whether a launch is reported as a
// success. The hooks hold this object's address, so it has to stay where it was made.
struct Launches {
    Launches(bool bDefaultWorks, bool bEditorWorks)
        : m_launcher(LaunchHook(),
                     [=, this](LaunchKind kind, const QString& target) {
                         calls.emplace_back(kind, target);
                         // Only the text editor has a flag of its own; the default application and
                         // the containing folder share the other.
                         return kind == LaunchKind::TextEditor ? bEditorWorks : bDefaultWorks;
                     }),
          m_box(MessageBoxHook(), [this](const MessageBoxRequest& request) {
              messages << request.strText;
              return IDOK;
          }) {}
    std::vector<std::pair<LaunchKind, QString>> calls;
    QStringList messages;

private:
    // The hooks are declared after the lists they fill, so they are put in place last and taken
    // away first and never write to a list that is gone.
    CHookOverride<bool(LaunchKind, const QString&)> m_launcher;
    CHookOverride<int(const MessageBoxRequest&)> m_box;
};

// Keeps every text the style is asked to paint, with the rectangle it is painted in.
class CTextRecordingStyle : public QProxyStyle {
public:
    void drawItemText(QPainter* pPainter, const QRect& rect, int nFlags, const QPalette& palette,
                      bool bEnabled, const QString& text,
                      QPalette::ColorRole textRole) const override {
        m_painted.emplace_back(text, rect);
        QProxyStyle::drawItemText(pPainter, rect, nFlags, palette, bEnabled, text, textRole);
    }
    // Mutable because the overridden drawing function is const.
    mutable std::vector<std::pair<QString, QRect>> m_painted;
};

// Keeps how each cell of a view is asked to be drawn: its column, text and elide mode.
class CCellRecordingStyle : public QProxyStyle {
public:
    void drawControl(ControlElement element, const QStyleOption* pOption, QPainter* pPainter,
                     const QWidget* pWidget) const override {
        // The cast gives null for any other kind of option, so only the cells of an item view are
        // recorded.
        if (const auto* pItem = qstyleoption_cast<const QStyleOptionViewItem*>(pOption);
            pItem && element == CE_ItemViewItem) {
            m_cells.push_back({pItem->index.column(), pItem->text, pItem->textElideMode});
        }
        QProxyStyle::drawControl(element, pOption, pPainter, pWidget);
    }
    struct Cell {
        int nColumn;
        QString text;
        Qt::TextElideMode mode;
    };
    // Filled from a const function, hence mutable. It grows with each painting, so a cell painted
    // twice appears twice.
    mutable std::vector<Cell> m_cells;
};

// Clicks the middle of the heading, because a press near its edge would start to resize the
// column. The mouse event goes to the header's viewport, the widget that receives it in use.
void ClickHeading(CResultList& list, int column) {
    QHeaderView* header = list.horizontalHeader();
    const QPoint middle(header->sectionViewportPosition(column) + header->sectionSize(column) / 2,
                        header->height() / 2);
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, middle);
}

// The names from top to bottom as shown, so a sorted list gives them in sorted order.
QStringList Names(const CResultList& list) {
    QStringList names;
    for (int row = 0; row < list.GetItemCount(); ++row) names << list.GetItemText(row, 0);
    return names;
}

// Stands in for the desktop: receives the addresses that QDesktopServices would open.
class CUrlCatcher : public QObject {
    Q_OBJECT
public:
    // QDesktopServices finds the slot by its name, so Open must remain a slot that takes a QUrl.
    // The handler is set for the whole program and has to be taken back before this object dies.
    CUrlCatcher() { QDesktopServices::setUrlHandler("file", this, "Open"); }
    ~CUrlCatcher() override { QDesktopServices::unsetUrlHandler("file"); }
    std::vector<QUrl> urls;
public slots:
    void Open(const QUrl& url) { urls.push_back(url); }
};

// A program named like the first editor the fallback looks for, running script.
void WriteStandInEditor(const QTemporaryDir& bin, const QByteArray& script) {
    QFile editor(bin.filePath("gedit"));
    QVERIFY(editor.open(QIODevice::WriteOnly));
    editor.write(script);
    editor.close();
    // Without the execute permission the file would not count as a program. It is closed
    // beforehand, since a file still open for writing cannot be run.
    editor.setPermissions(editor.permissions() | QFileDevice::ExeOwner);
}

// The cell must be on the screen for the click to hit it, so Show comes first. A single click goes
// ahead of the double one, as with a real mouse, and selects the row.
void DoubleClickRow(CResultList& list, int row) {
    const QRect cell = list.visualRect(list.model()->index(row, 1));
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, cell.center());
    QTest::mouseDClick(list.viewport(), Qt::LeftButton, {}, cell.center());
}

}  // namespace

// The tests refer to the rows of Fill by number: 0 is a C file in a folder, 1 a header directly in
// the root, whose path cell is empty, and 2 a file with letters beyond ASCII in its name.
class ResultListTest : public QObject {
    Q_OBJECT

private:
    // Large enough for every column and row to be on screen, where clicks can reach them.
    static void Show(CResultList& list) {
        list.resize(600, 300);
        list.show();
    }

    // The name column and six numbered ones: one for each field of a row.
    static void AddColumns(CResultList& list) {
        list.InsertColumn(0, "File Name", Qt::AlignLeft, 120);
        for (int i = 1; i < 7; ++i) list.InsertColumn(i, QString::number(i), Qt::AlignRight, 70);
        list.SetExtendedStyle();
    }

    static void Fill(CResultList& list) {
        AddColumns(list);
        list.AddRow(MakeRow("/src/app", "main.c", "C source file", 10), GetFileTypeIcon("main.c"));
        list.AddRow(MakeRow("", "root.h", "C header file", 3), GetFileTypeIcon("root.h"));
        list.AddRow(MakeRow("/src/app", "Ünï cödé.cpp", "C++ source file", 1),
                    GetFileTypeIcon("x.cpp"));
        list.RedrawNewRows();
    }

    // Names and line counts that a case-sensitive or a textual sort would put in another order.
    static void FillForSorting(CResultList& list) {
        AddColumns(list);
        // Chosen for their ties: A.c and C.c both have 9 lines, while b.c and B.c, like A.c and
        // a.c, differ only in letter case. As text, 100 would come before 2 and 9.
        const std::pair<const char*, int> rows[] = {
            {"b.c", 10}, {"A.c", 9}, {"a.c", 100}, {"C.c", 9}, {"B.c", 2}};
        for (const auto& [name, lines] : rows) {
            list.AddRow(MakeRow("/src", name, "C source file", lines), GetFileTypeIcon("x.c"));
        }
        list.RedrawNewRows();
    }

private slots:
    // First: after QTest's double-clicks, the offscreen platform delivers no plain moves.
    void aRestingPointerSelectsItsRow() {
        CResultList list;
        Show(list);
        Fill(list);
        // -1 stands for no selected row.
        QCOMPARE(list.GetFirstSelectedRow(), -1);
        const QPoint onRow2 = list.visualRect(list.model()->index(2, 3)).center();
        QTest::mouseMove(list.viewport(), onRow2);
        // The selection follows some time after the pointer has come to rest, so the test waits
        // for it for up to two seconds.
        QVERIFY(QTest::qWaitFor([&] { return list.GetFirstSelectedRow() == 2; }, 2000));
        // The whole row is selected, and only it.
        QCOMPARE(list.selectionModel()->selectedIndexes().size(), 7);
    }

    void aHeadingTooLongForItsColumnEndsInAnEllipsis() {
        CResultList list;
        list.InsertColumn(0, "Comment Lines", Qt::AlignRight, 70);
        list.InsertColumn(1, "Code", Qt::AlignRight, 70);
        CTextRecordingStyle style;
        list.horizontalHeader()->setStyle(&style);
        list.resize(300, 100);
        // grab() paints the list into a picture without showing it, which is enough to send the
        // headings through the recording style.
        list.grab();
        // Finds the first painted text with the given beginning. If there is none, the empty text
        // makes the checks below fail.
        auto painted = [&](const QString& start) {
            for (const auto& [text, rect] : style.m_painted)
                if (text.startsWith(start)) return std::pair(text, rect);
            return std::pair(QString(), QRect());
        };
        const QFontMetrics metrics(list.horizontalHeader()->font());
        const auto [comment, commentRect] = painted("Comm");
        QVERIFY2(metrics.horizontalAdvance("Comment Lines") > commentRect.width(),
                 "the heading must be too wide for its column to show the fault");
        QVERIFY(comment.endsWith(QChar(0x2026)));
        QVERIFY(metrics.horizontalAdvance(comment) <= commentRect.width());
        QCOMPARE(painted("Code").first, QString("Code"));  // a heading that fits stays whole
    }

    // By count the ascending order is 2, 9, 9, 10, 100. Reversed it is 100, 10, 9, 9, 2, yet A.c
    // still stands before C.c because it was counted earlier. Simply turning the ascending list
    // around would swap the two.
    void headingClicksSortThenReverseThenRestoreTheCountedOrder_data() {
        QTest::addColumn<int>("column");
        QTest::addColumn<QStringList>("ascending");
        QTest::addColumn<QStringList>("descending");
        // Rows of equal keys keep their counted order in both directions.
        QTest::newRow("counts as numbers") << 2 << QStringList{"B.c", "A.c", "C.c", "b.c", "a.c"}
                                           << QStringList{"a.c", "b.c", "A.c", "C.c", "B.c"};
        QTest::newRow("names without regard to case")
            << 0 << QStringList{"A.c", "a.c", "b.c", "B.c", "C.c"}
            << QStringList{"C.c", "b.c", "B.c", "A.c", "a.c"};
    }
    // Three clicks on one heading go through ascending, descending and unsorted. The counted order
    // is noted before the first click and must return after the third, when the sort mark
    // disappears too.
    void headingClicksSortThenReverseThenRestoreTheCountedOrder() {
        QFETCH(int, column);
        QFETCH(QStringList, ascending);
        QFETCH(QStringList, descending);
        CResultList list;
        Show(list);
        FillForSorting(list);
        const QStringList counted = Names(list);
        const QHeaderView* header = list.horizontalHeader();
        // The selected row lets the test see that the selection moves with its file and does not
        // stay at a position.
        list.selectRow(counted.indexOf("C.c"));

        ClickHeading(list, column);
        QCOMPARE(Names(list), ascending);
        QVERIFY(header->isSortIndicatorShown());
        QCOMPARE(header->sortIndicatorSection(), column);
        QCOMPARE(header->sortIndicatorOrder(), Qt::AscendingOrder);
        QCOMPARE(list.GetItemText(list.GetFirstSelectedRow(), 0), QString("C.c"));
        // What the writers read is what is shown.
        QCOMPARE(list.GetItemText(0, 0), ascending[0]);

        ClickHeading(list, column);
        QCOMPARE(Names(list), descending);
        QCOMPARE(header->sortIndicatorOrder(), Qt::DescendingOrder);

        ClickHeading(list, column);
        QCOMPARE(Names(list), counted);
        QVERIFY(!header->isSortIndicatorShown());
        QCOMPARE(list.GetItemText(list.GetFirstSelectedRow(), 0), QString("C.c"));
    }

    void ctrlCCopiesTheSelectedRowsAsShownUnderTheHeadings() {
        CResultList list;
        Show(list);
        FillForSorting(list);
        list.AddRow(MakeRow("/src", "odd\t\"name\".c", "C source file", 4), GetFileTypeIcon("x.c"));
        list.RedrawNewRows();
        list.OnHeadingClick(0);  // by name: A.c a.c b.c B.c C.c odd…
        // A known text on the clipboard shows that Ctrl+C with no selection leaves it alone.
        QApplication::clipboard()->setText("before");
        list.setFocus();
        QTest::keyClick(&list, Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(QApplication::clipboard()->text(), QString("before"));  // nothing selected

        // The lower row is selected before the upper one, but the copy follows the order on the
        // screen: a.c comes first.
        list.selectRow(5);
        list.selectionModel()->select(list.model()->index(1, 0),
                                      QItemSelectionModel::Select | QItemSelectionModel::Rows);
        QTest::keyClick(&list, Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(QApplication::clipboard()->text(),
                 QString("File Name\t1\t2\t3\t4\t5\t6\n"
                         "a.c\t/src\t100\t50\t0\t50\tC source file\n"
                         "\"odd\t\"\"name\"\".c\"\t/src\t4\t2\t0\t2\tC source file\n"));
    }

    void copiedNamesThatReadAsFormulasPasteAsText() {
        CResultList list;
        // These five rows take the numbers 0 to 4, so the ones added below are 5 to 11.
        FillForSorting(list);
        // Spreadsheets read a cell as a formula by its first character. The first six names begin
        // with such a character or a tab and get an apostrophe in front; in the last one the
        // equals sign comes later, so it stays as it is. The folder =src needs the apostrophe as
        // well.
        const char* const names[] = {
            "=1+1.c", "=HYPERLINK(\"http:evil\";\"click me\").c", "+x.c", "-x.c", "@x.c", "\tx.c",
            "a=b.c"};
        for (const char* name : names) {
            list.AddRow(MakeRow("=src", name, "C source file", 4), GetFileTypeIcon("x.c"));
        }
        list.RedrawNewRows();
        for (int row = 5; row < 12; ++row) {
            list.selectionModel()->select(list.model()->index(row, 0),
                                          QItemSelectionModel::Select | QItemSelectionModel::Rows);
        }
        // The apostrophe is added before the quoting and therefore stands inside the quotes. That
        // can be seen in the names with quotes or a tab.
        QCOMPARE(
            list.SelectedRowsText(),
            QString("File Name\t1\t2\t3\t4\t5\t6\n"
                    "'=1+1.c\t'=src\t4\t2\t0\t2\tC source file\n"
                    "\"'=HYPERLINK(\"\"http:evil\"\";\"\"click me\"\").c\"\t'=src\t4\t2\t0\t2\t"
                    "C source file\n"
                    "'+x.c\t'=src\t4\t2\t0\t2\tC source file\n"
                    "'-x.c\t'=src\t4\t2\t0\t2\tC source file\n"
                    "'@x.c\t'=src\t4\t2\t0\t2\tC source file\n"
                    "\"'\tx.c\"\t'=src\t4\t2\t0\t2\tC source file\n"
                    "a=b.c\t'=src\t4\t2\t0\t2\tC source file\n"));
    }

    void rowsAddedWhileSortedComeLastUntilSortedIn() {
        CResultList list;
        FillForSorting(list);
        // Column 2 is the total of lines, so the five rows stand as 2, 9, 9, 10, 100 before the
        // late ones arrive.
        list.OnHeadingClick(2);
        list.AddRow(MakeRow("/src", "late.c", "C source file", 1), GetFileTypeIcon("x.c"));
        list.AddRow(MakeRow("/src", "later.c", "C source file", 50), GetFileTypeIcon("x.c"));
        list.RedrawNewRows();
        QCOMPARE(Names(list),
                 QStringList({"B.c", "A.c", "C.c", "b.c", "a.c", "late.c", "later.c"}));
        // Now the late rows with 1 and 50 lines find their places: 1, 2, 9, 9, 10, 50, 100.
        list.ResortRows();
        QCOMPARE(Names(list),
                 QStringList({"late.c", "B.c", "A.c", "C.c", "b.c", "later.c", "a.c"}));
        // A new run's rows come as counted, and are sorted in the order chosen once it ends.
        list.DeleteAllItems();
        // Emptying the list does not forget the chosen sorting. The new rows first stand as added,
        // with b.c on top, and ResortRows then brings B.c with its 2 lines to the front.
        FillForSorting(list);
        QCOMPARE(Names(list).first(), QString("b.c"));
        list.ResortRows();
        QCOMPARE(Names(list).first(), QString("B.c"));
    }

    void pathsElideInTheMiddleAndEveryCellShowsItsWholeTextAsTip() {
        CResultList list;
        CCellRecordingStyle style;
        list.setStyle(&style);
        list.InsertColumn(0, "File Name", Qt::AlignLeft, 60);
        list.InsertColumn(1, "Path Name", Qt::AlignLeft, 120);
        for (int i = 2; i < 7; ++i) list.InsertColumn(i, QString::number(i), Qt::AlignRight, 40);
        // Far too long for the 120 pixels of its column, so the path has to be shortened when
        // painted.
        const std::string folder = "/home/me/src/linux-source-6.1/drivers/gpu/drm/amd/display";
        list.AddRow(MakeRow(folder, "a_rather_long_file_name.c", "C source file", 1234567),
                    GetFileTypeIcon("x.c"));
        list.RedrawNewRows();
        list.resize(700, 200);
        list.grab();
        // The loop below would pass without checking anything if no cell had been painted.
        QVERIFY(!style.m_cells.empty());
        for (const CCellRecordingStyle::Cell& cell : style.m_cells) {
            // Only the path in column 1 is cut in the middle, which keeps both its beginning and
            // its last folder readable.
            QCOMPARE(cell.mode, cell.nColumn == 1 ? Qt::ElideMiddle : Qt::ElideRight);
        }
        for (int column = 0; column < 7; ++column) {
            const QModelIndex index = list.model()->index(0, column);
            QCOMPARE(index.data(Qt::ToolTipRole).toString(), list.GetItemText(0, column));
        }
        QCOMPARE(list.model()->index(0, 1).data(Qt::ToolTipRole).toString(),
                 QString::fromStdString(folder));
    }

    // A name that would turn the text around it or hide a part shows each such character as a
    // mark, in the cell and its tip; what is copied and opened keeps the name.
    void controlCharactersShowAsVisibleMarks() {
        CResultList list;
        AddColumns(list);
        // The escaped bytes are the UTF-8 form of U+202E, which makes the text after it run from
        // right to left.
        const std::string name = "rtl\xE2\x80\xAEgpj.c";
        // The text is split after the escape because a hex escape takes in every hex digit that
        // follows, and the 2 would become part of it.
        list.AddRow(MakeRow("/src/csi\xC2\x9B"
                            "2J\tx",
                            name, "C source file", 4),
                    GetFileTypeIcon("x.c"));
        list.AddRow(MakeRow("/src", "isolate\xE2\x81\xA6\xE2\x80\xAAx\x7f.c", "C source file", 4),
                    GetFileTypeIcon("x.c"));
        list.RedrawNewRows();
        const auto shown = [&](int row, int column, int role) {
            return list.model()->index(row, column).data(role).toString();
        };
        // Cell and tip are checked alike, so that the tip does not bring back what the cell has
        // replaced.
        for (const int role : {int(Qt::DisplayRole), int(Qt::ToolTipRole)}) {
            QCOMPARE(shown(0, 0, role), QString::fromUtf8("rtl\u27E8U+202E\u27E9gpj.c"));
            // Each such character becomes its code point in angle brackets, and the letters around
            // it keep their stored order.
            QCOMPARE(shown(0, 1, role),
                     QString::fromUtf8("/src/csi\u27E8U+009B\u27E92J\u27E8U+0009\u27E9x"));
            QCOMPARE(shown(1, 0, role),
                     QString::fromUtf8("isolate\u27E8U+2066\u27E9\u27E8U+202A\u27E9x"
                                       "\u27E8U+007F\u27E9.c"));
            QCOMPARE(shown(0, 2, role), QString("4"));
        }
        // Only the display is changed: the item text and the stored row still have the original
        // bytes, which copying and opening need.
        QCOMPARE(list.GetItemText(0, 0), QString::fromStdString(name));
        QCOMPARE(std::string(list.Row(0).name), name);
    }

    void rowsReadBackAsWritten() {
        CResultList list;
        Fill(list);
        QCOMPARE(list.RowCount(), std::size_t(3));
        QCOMPARE(list.model()->rowCount(), 3);
        // The expected cells come from RecordRow, given an equal row, so the list is compared with
        // another reader of the same data and not with itself.
        const RecordedRow expected =
            RecordRow(MakeRow("/src/app", "Ünï cödé.cpp", "C++ source file", 1));
        for (int column = 0; column < 7; ++column) {
            QCOMPARE(list.GetItemText(2, column).toStdString(), expected.cells[column]);
        }
        QCOMPARE(list.Row(2).stats, expected.stats);
        QCOMPARE(list.GetItemText(2, 0), QString("Ünï cödé.cpp"));
        QCOMPARE(list.model()->index(0, 2).data().toString(), QString("10"));
        // A file directly in the root has an empty path cell.
        QCOMPARE(list.GetItemText(1, 1), QString());
        // Rows before the next redraw are stored but not yet shown.
        list.AddRow(MakeRow("/x", "late.c", "C source file", 2), GetFileTypeIcon("late.c"));
        // Still three: the model learns of the fourth row only through RedrawNewRows.
        QCOMPARE(list.model()->rowCount(), 3);
        list.RedrawNewRows();
        QCOMPARE(list.model()->rowCount(), 4);
        // Two .c rows share one image.
        QCOMPARE(list.GetImageCount(), 3);
        // Clearing removes the images along with the rows, so a new run starts counting them from
        // zero.
        list.DeleteAllItems();
        QCOMPARE(list.RowCount(), std::size_t(0));
        QCOMPARE(list.GetImageCount(), 0);
        QCOMPARE(list.model()->rowCount(), 0);
    }

    void iconsComeFromTheThemeOrOurOwnFamilies() {
        // No theme offscreen: our own picture per family, the same one for the same family.
        const QIcon c = GetFileTypeIcon("a.c");
        QVERIFY(!c.isNull());
        // Folder and letter case do not matter, only the ending. Equal cache keys mean the very
        // same picture, not just a similar one.
        QCOMPARE(GetFileTypeIcon("/deep/b.C").cacheKey(), c.cacheKey());
        QVERIFY(!GetFileTypeIcon("noextension").isNull());
        QVERIFY(GetFileTypeIcon("a.java").cacheKey() != c.cacheKey());
        const ShellFileInfo info = GetShellFileInfo("/src/x/Main.java");
        QCOMPARE(info.strDisplayName, QString("Main.java"));
        QCOMPARE(info.strTypeName, QString::fromStdString(GetTypeName("Main.java")));
    }

    // The launches count attempts, not successes. A working default program ends the matter after
    // one; otherwise the text editor is tried as the second, and only when that fails too does a
    // message appear.
    void doubleClickOpensTheRowsFile_data() {
        QTest::addColumn<bool>("defaultWorks");
        QTest::addColumn<bool>("editorWorks");
        QTest::addColumn<int>("launches");
        QTest::addColumn<int>("messages");
        QTest::newRow("desktop's program") << true << false << 1 << 0;
        QTest::newRow("text editor as fallback") << false << true << 2 << 0;
        QTest::newRow("neither") << false << false << 2 << 1;
    }
    void doubleClickOpensTheRowsFile() {
        QFETCH(bool, defaultWorks);
        QFETCH(bool, editorWorks);
        QFETCH(int, launches);
        QFETCH(int, messages);
        CResultList list;
        Show(list);
        Fill(list);
        Launches launched(defaultWorks, editorWorks);
        DoubleClickRow(list, 0);
        // The number is checked first, because the next lines index into the calls.
        QCOMPARE(int(launched.calls.size()), launches);
        QCOMPARE(launched.calls[0].first, LaunchKind::DefaultApplication);
        QCOMPARE(launched.calls[0].second, QString("/src/app/main.c"));
        if (launches == 2) {
            QCOMPARE(launched.calls[1].first, LaunchKind::TextEditor);
            QCOMPARE(launched.calls[1].second, QString("/src/app/main.c"));
        }
        QCOMPARE(launched.messages.size(), messages);
        if (messages) QCOMPARE(launched.messages[0], QString("Failure to open the file."));
    }

    void theRowsMenuOpensShowsCopiesAndSums() {
        CResultList list;
        Show(list);
        Fill(list);
        Launches launched(true, true);
        // Two rows are selected and the menu is opened on the second of them, which separates
        // entries that act on the clicked row from those that act on the selection.
        list.selectRow(0);
        list.selectionModel()->select(list.model()->index(2, 0),
                                      QItemSelectionModel::Select | QItemSelectionModel::Rows);
        QMenu menu;
        list.FillRowMenu(menu, 2);
        QStringList texts;
        QList<bool> enabled;
        for (QAction* pAction : menu.actions()) {
            texts << pAction->text();
            enabled << pAction->isEnabled();
        }
        // The empty texts are the separators. They count as actions, which is why Copy path has
        // index 3 and Summary index 6.
        QCOMPARE(texts, (QStringList{"Open", "Open containing folder", "", "Copy path", "Copy", "",
                                     "Summary"}));
        // Separators report themselves as enabled, so positions 2 and 5 are true here as well as
        // in the empty case below.
        QCOMPARE(enabled, (QList<bool>{true, true, true, true, true, true, true}));
        QCOMPARE(menu.defaultAction(), menu.actions()[0]);

        menu.actions()[0]->trigger();
        // Opening and showing the folder both take the clicked row, although row 0 is selected
        // too.
        menu.actions()[1]->trigger();
        QCOMPARE(int(launched.calls.size()), 2);
        QCOMPARE(launched.calls[0].first, LaunchKind::DefaultApplication);
        QCOMPARE(launched.calls[0].second, QString("/src/app/Ünï cödé.cpp"));
        QCOMPARE(launched.calls[1].first, LaunchKind::ContainingFolder);
        QCOMPARE(launched.calls[1].second, QString("/src/app/Ünï cödé.cpp"));
        QVERIFY(launched.messages.empty());

        menu.actions()[3]->trigger();
        // Copy path takes all the selected rows, one full path to a line, with a line end after
        // the last.
        QCOMPARE(QGuiApplication::clipboard()->text(),
                 QString("/src/app/main.c\n/src/app/Ünï cödé.cpp\n"));
        QSignalSpy summary(&list, &CResultList::SummaryRequested);
        menu.actions()[6]->trigger();
        QCOMPARE(summary.size(), 1);

        // Beside the rows, with nothing selected: only the Summary.
        list.clearSelection();
        QMenu empty;
        // Row -1 means that the menu was opened where there is no row.
        list.FillRowMenu(empty, -1);
        enabled.clear();
        for (QAction* pAction : empty.actions()) enabled << pAction->isEnabled();
        QCOMPARE(enabled, (QList<bool>{false, false, true, false, false, true, true}));
    }

    void aFolderThatCannotBeShownSaysSo() {
        CResultList list;
        Show(list);
        Fill(list);
        Launches launched(false, false);
        list.ShowRowInFolder(1);
        // A folder has no fallback: after the one failed attempt comes the message, and no text
        // editor is tried.
        QCOMPARE(int(launched.calls.size()), 1);
        QCOMPARE(launched.calls[0].first, LaunchKind::ContainingFolder);
        QCOMPARE(launched.calls[0].second, QString("/root.h"));
        QCOMPARE(launched.messages, QStringList{"The folder could not be opened."});
    }

    void doubleClickOnRootFileAndBesideTheRows() {
        CResultList list;
        Show(list);
        Fill(list);
        Launches launched(true, true);
        DoubleClickRow(list, 1);
        QCOMPARE(int(launched.calls.size()), 1);
        QCOMPARE(launched.calls[0].second, QString("/root.h"));
        // Below the last row: the selection goes and nothing opens.
        launched.calls.clear();
        const QPoint below(50, list.viewport()->height() - 5);
        // Makes sure that the point really lies below the last row; on a row, the double-click
        // would open a file.
        QVERIFY(!list.indexAt(below).isValid());
        QTest::mouseDClick(list.viewport(), Qt::LeftButton, {}, below);
        QVERIFY(launched.calls.empty());
        QCOMPARE(list.GetFirstSelectedRow(), -1);
    }

    // A row of a relative folder that begins with '-' reaches the editor as a file, never as
    // one of its options.
    void theEditorIsGivenAnAbsolutePath() {
        CTestDesktop desktop;  // names no text editor
        QTemporaryDir bin;
        WriteStandInEditor(bin, "#!/bin/sh\n");
        const QByteArray oldPath = qgetenv("PATH");
        qputenv("PATH", QFile::encodeName(bin.path()));
        QStringList started;
        // Declared outside the block so that the check can wait until PATH is back. A failing
        // QVERIFY leaves the function at once and would otherwise keep the changed PATH for the
        // later tests.
        bool bStarted = false;
        {
            CHookOverride starter(ProgramStarterHook(),
                                  [&](const QString& program, const QStringList& args) {
                                      // Notes the program and its arguments and reports success
                                      // without starting anything.
                                      started << program << args;
                                      return true;
                                  });
            CResultList list;
            list.AddRow(MakeRow("-src/app", "main.c", "C source file", 1),
                        GetFileTypeIcon("main.c"));
            list.RedrawNewRows();
            bStarted = OpenInTextEditor(list.RowNativePath(0));
        }
        qputenv("PATH", oldPath);

        QVERIFY(bStarted);
        // The relative path is completed with the current folder, so the argument begins with a
        // slash and the leading dash can no longer be taken for an option.
        QCOMPARE(started,
                 QStringList({bin.filePath("gedit"), QDir::current().filePath("-src/app/main.c")}));
    }

    // The desktop's default text editor comes first; a known one only when that cannot start.
    void theDesktopsTextEditorIsTriedFirst() {
        CTestDesktop desktop;
        // The desktop's own files name the editor: this one links plain text to notes.desktop, and
        // the next one gives the command for it.
        desktop.Write("config/mimeapps.list",
                      "[Default Applications]\ntext/plain=notes.desktop;\n");
        // The quotes make \"my notes\" one program name in spite of the space, and %F is replaced
        // by the file to open.
        desktop.Write("data/applications/notes.desktop",
                      "[Desktop Entry]\nType=Application\nExec=\"my notes\" --new %F\n");
        QTemporaryDir bin;
        WriteStandInEditor(bin, "#!/bin/sh\n");
        qputenv("PATH", QFile::encodeName(bin.path()));
        const QString file = QDir::current().filePath("src/main.c");
        for (const bool bDefaultStarts : {true, false}) {
            std::vector<QStringList> started;
            CHookOverride starter(ProgramStarterHook(),
                                  [&](const QString& program, const QStringList& args) {
                                      started.push_back(QStringList{program} + args);
                                      return program != "my notes" || bDefaultStarts;
                                  });
            QVERIFY(OpenInTextEditor("src/main.c"));
            std::vector<QStringList> expected{{"my notes", "--new", file}};
            // In the second round both attempts are recorded, the default first, and each is given
            // the same absolute path.
            if (!bDefaultStarts) expected.push_back({bin.filePath("gedit"), file});
            QCOMPARE(started, expected);
        }
    }

    // The name's bytes as the walk found them, not its display text with U+FFFD in them.
    void aNameThatIsNotUtf8OpensItsOwnFile() {
        const CTempFolder dir;  // QDir cannot remove a name that is not valid UTF-8
        const QByteArray folder(dir.Path().c_str());
        // The byte FF never occurs in valid UTF-8, so a detour through QString would replace it
        // and lose the file's real name.
        const QByteArray path = folder + "/bad\xff.c";
        {
            // Written with a standard stream, which takes the name's bytes as they are.
            std::ofstream file(path.toStdString(), std::ios::binary);
            file << "the right file\n";
        }
        CResultList list;
        Show(list);
        AddColumns(list);
        list.AddRow(MakeRow(folder.toStdString(), "bad\xff.c", "C source file", 1),
                    GetFileTypeIcon("x.c"));
        list.RedrawNewRows();
        QCOMPARE(list.RowNativePath(0), path);

        CUrlCatcher desktop;
        DoubleClickRow(list, 0);
        QCOMPARE(desktop.urls.size(), std::size_t(1));
        // The address must carry the byte itself as %FF; a name taken from the display text would
        // have %EF%BF%BD there. Slashes are left out of the encoding so that the folders stay
        // separate.
        QCOMPARE(desktop.urls[0].toEncoded(),
                 "file://" + folder.toPercentEncoding("/") + "/bad%FF.c");

        // The editor is given the same bytes: a stand-in copies the file it is asked to open.
        CTestDesktop noEditorNamed;
        QTemporaryDir bin;
        const QString seen = bin.filePath("seen.txt");
        // The script copies the file named by its first argument to seen.txt in its own folder.
        // Only the right bytes in that argument lead to the right contents.
        WriteStandInEditor(bin, "#!/bin/sh\ncat \"$1\" > \"$(dirname \"$0\")/seen.txt\"\n");
        const QByteArray oldPath = qgetenv("PATH");
        qputenv("PATH", QFile::encodeName(bin.path()) + ":/usr/bin:/bin");
        const bool bStarted = OpenInTextEditor(list.RowNativePath(0));
        qputenv("PATH", oldPath);
        QVERIFY(bStarted);
        // The script runs as a process of its own and may finish later, so the comparison is
        // repeated until it holds or the time is up.
        QTRY_COMPARE(ReadBytes(seen.toStdString()), std::string("the right file\n"));
    }

    void homeAndEndGoToTheFirstAndLastRow_data() {
        QTest::addColumn<int>("modifiers");
        QTest::newRow("plain") << int(Qt::NoModifier);
        QTest::newRow("with Ctrl") << int(Qt::ControlModifier);
    }
    void homeAndEndGoToTheFirstAndLastRow() {
        QFETCH(int, modifiers);
        CResultList list;
        Show(list);
        Fill(list);
        list.setFocus();
        // Starts in the middle row and in a column other than the first, so that both keys have to
        // move and a change of column would show.
        list.setCurrentIndex(list.model()->index(1, 2));
        QTest::keyClick(&list, Qt::Key_End, Qt::KeyboardModifiers(modifiers));
        QCOMPARE(list.currentIndex().row(), 2);
        QCOMPARE(list.GetFirstSelectedRow(), 2);
        QTest::keyClick(&list, Qt::Key_Home, Qt::KeyboardModifiers(modifiers));
        QCOMPARE(list.currentIndex().row(), 0);
        QCOMPARE(list.currentIndex().column(), 2);  // the column stays
        // Shift extends the selection to the end, whole rows as ever.
        QTest::keyClick(&list, Qt::Key_End, Qt::KeyboardModifiers(modifiers) | Qt::ShiftModifier);
        QCOMPARE(list.selectionModel()->selectedRows().size(), 3);
    }

    // A worker pushes 2000 numbered events through a queue of 8 places while this thread takes
    // them out in batches. The number travels in progressPath, so a lost, doubled or swapped event
    // shows at once as a wrong number.
    void queueKeepsOrderAndMakesAFullQueueWait() {
        // Atomic, so that the callback can count on whichever thread it is called.
        std::atomic<int> wakes{0};
        CRunQueue queue(8, [&] { ++wakes; });
        constexpr int kCount = 2000;
        std::atomic<bool> bDone{false};
        std::thread worker([&] {
            for (int i = 0; i < kCount; ++i) {
                RunEvent event;
                event.progressPath = std::to_string(i);
                queue.Push(std::move(event));
            }
            // Returns only once the other side has taken everything, so bDone cannot be set while
            // events are still waiting.
            queue.WaitUntilEmpty();
            bDone = true;
        });
        int next = 0;
        std::size_t largest = 0;
        while (next < kCount) {
            // Takes whatever is there, perhaps nothing, and makes room for a waiting worker. The
            // loop therefore ends by the number of events seen and not by an empty batch.
            std::deque<RunEvent> batch = queue.TakeAll();
            largest = std::max(largest, batch.size());
            for (const RunEvent& event : batch) {
                QCOMPARE(event.progressPath, std::to_string(next));
                ++next;
            }
            std::this_thread::yield();
        }
        // Joined before the checks, so that the worker has passed WaitUntilEmpty and bDone has its
        // final value.
        worker.join();
        QVERIFY(bDone);
        QVERIFY(largest <= 8);  // never more than the queue holds
        QVERIFY(wakes > 0);     // and the worker asked for the window when it was full
        QVERIFY(queue.IsEmpty());
    }
};

// The tests run in the order of their declaration and share one QApplication, so the pointer test
// above must keep its place at the front.
QTEST_MAIN(ResultListTest)
#include "result_list_test.moc"
