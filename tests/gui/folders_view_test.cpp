// The Folders view of the Summary dialog: the treemap's layout, the map's rectangles, the tree
// against the run's totals, map and tree in step, zoom and its path, Copy, the image, and a run
// still going on.
#include "FileDialogAnswer.h"
#include "HeldRuns.h"
#include "MainDlgFixture.h"
#include "core/run/CountedFile.h"
#include "gui/app/FoldersView.h"
#include "gui/app/SummaryDlg.h"
#include "gui/app/Treemap.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QSvgRenderer>
#include <QTabWidget>
#include <QTreeView>

#include <cmath>
#include <random>

namespace {

// A tree of three levels: src with two subfolders, docs of text only, a file at the top.
void MakeTree(const QString& root) {
    // The counts the tests expect come from these texts. By code, main.c has 3, tcp.c 4, tcp.h 1
    // and view.c 2, so src has 10; top.c adds 1, and notes.txt has three lines but no code. Over
    // all six files that is 17 lines, 11 of them code. Changing a line here changes the numbers in
    // the tests below.
    WriteTextFile(root + "/top.c", "int top;\n");
    WriteTextFile(root + "/src/main.c", "int a;\nint b;\nint c;\n// c\n\n");
    WriteTextFile(root + "/src/net/tcp.c", "int t1;\nint t2;\nint t3;\nint t4;\n");
    WriteTextFile(root + "/src/net/tcp.h", "/* h */\nint h;\n");
    WriteTextFile(root + "/src/ui/view.c", "int v;\nint w;\n");
    WriteTextFile(root + "/docs/notes.txt", "one\ntwo\nthree\n");
}

double Area(const QRectF& r) { return r.width() * r.height(); }
// Widened to 64 bits before the multiplication, so the product cannot overflow an int.
qint64 Area(const QRect& r) { return qint64(r.width()) * r.height(); }

// A file that exists only as numbers, for filling the map without a run over a disk.
struct MapFile {
    std::string path;
    int code;
    int total;
};

// Builds the rows a run would have left behind. One CountedFile is filled anew for each entry, and
// comment and blank lines stay zero even where total and code differ.
CRowStore RowsOf(const std::vector<MapFile>& files) {
    CRowStore rows;
    CountedFile file;
    for (const MapFile& each : files) {
        FillCountedFile(file, each.path, FileStats{0, each.total, each.code, 0, 0});
        rows.Add(file);
    }
    return rows;
}

// Takes an index in any column and reads another cell of the same row, keeping the parent so that
// it works at every depth of the tree.
QString CellText(const CFolderTreeModel& model, const QModelIndex& index, int nColumn) {
    return model.index(index.row(), nColumn, index.parent()).data().toString();
}

}  // namespace

// The tests go from the inside out: first the layout as plain arithmetic, then the map fed with
// invented rows, then the whole dialog over a real run of the tree in m_tree. The dialog tests
// count with a MainDlgFixture and open a CSummaryDlg on its result list, along with a function
// that tells whether the run is still going. Tab 1 holds the Folders view.
class FoldersViewTest : public QObject {
    Q_OBJECT
private:
    QTemporaryDir m_tree;

private slots:
    void initTestCase() {
        QVERIFY(m_tree.isValid());
        MakeTree(m_tree.path());
    }

    // The rectangles tile the area: each inside it, none over another, each as large as its
    // share of the values, all of them the whole area.
    void theSquarifiedLayoutTilesTheAreaInProportion_data() {
        QTest::addColumn<std::vector<double>>("values");
        QTest::addColumn<QRectF>("area");
        QTest::newRow("one") << std::vector<double>{7} << QRectF(0, 0, 300, 200);
        // Nine equal values in an area that does not start at zero; each has to get 900 of the
        // 8100 units.
        QTest::newRow("equal") << std::vector<double>(9, 1.0) << QRectF(10, 20, 90, 90);
        QTest::newRow("skewed") << std::vector<double>{1000, 10, 5, 1, 1, 0.5}
                                << QRectF(0, 0, 640, 120);
        QTest::newRow("tall") << std::vector<double>{6, 6, 4, 3, 2, 2, 1} << QRectF(0, 0, 40, 900);
        std::vector<double> many;
        // The fixed seed gives the same values on each run, so a failure can be repeated.
        std::mt19937 random(27);
        for (int i = 0; i < 2000; ++i) many.push_back(1 + random() % 5000);
        // Largest first, the order in which the other rows list their values too.
        std::sort(many.rbegin(), many.rend());
        QTest::newRow("many") << many << QRectF(0, 0, 1200, 700);
    }
    void theSquarifiedLayoutTilesTheAreaInProportion() {
        QFETCH(std::vector<double>, values);
        QFETCH(QRectF, area);
        const std::vector<QRectF> rects = SquarifiedLayout(values, area);
        // The rectangles stand in the order of the values, so rects[i] belongs to values[i].
        QCOMPARE(rects.size(), values.size());
        double total = 0, covered = 0;
        for (double value : values) total += value;
        // The tolerance grows with the area: 0.06 for 300 by 200, and 0.84 for 1200 by 700.
        const double eps = 1e-6 * Area(area);
        for (std::size_t i = 0; i < rects.size(); ++i) {
            const QRectF& r = rects[i];
            QVERIFY2(r.left() >= area.left() - 1e-9 && r.top() >= area.top() - 1e-9 &&
                         r.right() <= area.right() + 1e-9 && r.bottom() <= area.bottom() + 1e-9,
                     qPrintable(QString("rect %1 outside").arg(i)));
            QVERIFY(std::abs(Area(r) - Area(area) * values[i] / total) <= eps);
            covered += Area(r);
        }
        QVERIFY(std::abs(covered - Area(area)) <= eps);
        // No two overlap: with their areas summing to the whole, any overlap would leave a gap,
        // but check the pairs of the small cases directly too.
        if (rects.size() <= 50) {
            for (std::size_t i = 0; i < rects.size(); ++i)
                for (std::size_t j = i + 1; j < rects.size(); ++j)
                    QVERIFY(Area(rects[i].intersected(rects[j])) <= eps);
        }
    }

    void emptyValuesGetNoRectangle() {
        // A zero keeps its place in the result as an empty rectangle, so the indexes still match
        // the values.
        const std::vector<QRectF> rects = SquarifiedLayout({5, 3, 0}, QRectF(0, 0, 80, 80));
        QVERIFY(rects[2].isEmpty());
        // With zeros alone there is no sum to take shares of; the result is still one empty
        // rectangle for each value.
        QVERIFY(SquarifiedLayout({0, 0}, QRectF(0, 0, 80, 80))[0].isEmpty());
        QVERIFY(SnappedRect(QRectF(10.6, 10, 0.3, 30)).isEmpty());  // within a pixel
        // The edges are rounded, not the size: left 10.4 becomes 10 and right 30.6 becomes 31,
        // which makes the width 21 although 20.2 alone would round to 20. Neighbours that share an
        // edge therefore still meet after rounding, with no gap and no overlap.
        QCOMPARE(SnappedRect(QRectF(10.4, 9.6, 20.2, 5)), QRect(10, 10, 21, 5));
    }

    // The map's own rectangles, on whole pixels: each inside the folder's it lies in, none
    // over its siblings, none empty, and a file's area its share of its folder's inside within
    // the rounding of its edges.
    void theMapsRectanglesNestWithoutOverlap() {
        std::vector<MapFile> files;
        std::mt19937 random(6);
        // Spreads 60 folders over seven parents, with one to nine files in each, so that crowded
        // and nearly empty folders both occur. The seed is fixed here too.
        for (int folder = 0; folder < 60; ++folder) {
            const std::string path =
                "/r/" + std::to_string(folder % 7) + "/d" + std::to_string(folder) + "/";
            for (int i = 0; i < 1 + folder % 9; ++i) {
                const int code = 1 + static_cast<int>(random() % 900);
                files.push_back({path + "f" + std::to_string(i) + ".c", code, code});
            }
        }
        files.push_back({"/r/notes.txt", 0, 40000});  // no code: no rectangle by code
        const CRowStore rows = RowsOf(files);
        // Handed to the map by address, so it is declared before the map and outlives it.
        CTypeColors colors;
        colors.Assign(SummarizeByType(rows));
        CFolderMap map;
        // The widget is never shown; its size alone decides the rectangles.
        map.resize(900, 600);
        const std::shared_ptr<const CFolderData> data = CFolderData::Read(rows);
        map.SetData(data, &colors);
        // Looks through the map's present items at each call, so the same function serves before
        // and after the measure changes. An entry's index counts among the files only if bFile is
        // set, which is why that is tested first.
        const auto hasNotes = [&] {
            for (const CFolderMap::Item& item : map.Items())
                if (item.entry.bFile &&
                    data->files[std::size_t(item.entry.nIndex)].strName == "notes.txt")
                    return true;
            return false;
        };
        QVERIFY(!hasNotes());
        const std::vector<CFolderMap::Item>& items = map.Items();
        // Guards the loops below, which would pass without checking anything on an empty map.
        QVERIFY(items.size() > 100);
        QCOMPARE(items.front().rect, QRect(0, 0, 900, 600));
        // Children by the position of their parent among the items, gathered here for the checks
        // between siblings.
        std::map<int, std::vector<int>> children;
        for (std::size_t i = 0; i < items.size(); ++i) {
            const CFolderMap::Item& item = items[i];
            QVERIFY(!item.rect.isEmpty());
            QVERIFY(map.Value(item.entry) > 0);
            // The item at the top has no parent and is not checked against one.
            if (item.nParentItem < 0) continue;
            const CFolderMap::Item& parent = items[static_cast<std::size_t>(item.nParentItem)];
            QVERIFY(parent.kind == CFolderMap::Item::kFolder);
            // A folder keeps a border of one pixel on each side, and its band stays free of
            // children.
            QVERIFY(parent.rect.adjusted(1, 1, -1, -1).contains(item.rect));
            QVERIFY(!parent.band.intersects(item.rect));
            children[item.nParentItem].push_back(static_cast<int>(i));
        }
        for (const auto& [nParent, list] : children) {
            const CFolderMap::Item& parent = items[static_cast<std::size_t>(nParent)];
            // The room left for the children: a folder of 100 by 80 with a band 14 high has 98 by
            // 64 left. Without a band only the border is taken off.
            const QRect inside = parent.rect.adjusted(
                1, parent.band.isEmpty() ? 1 : parent.band.height() + 1, -1, -1);
            std::int64_t nValues = 0;
            for (int i : list) nValues += map.Value(items[static_cast<std::size_t>(i)].entry);
            for (std::size_t a = 0; a < list.size(); ++a) {
                const CFolderMap::Item& item = items[static_cast<std::size_t>(list[a])];
                for (std::size_t b = a + 1; b < list.size(); ++b)
                    QVERIFY(!item.rect.intersects(items[static_cast<std::size_t>(list[b])].rect));
                if (item.kind != CFolderMap::Item::kFile) continue;
                // The file's share of that room: a value of 300 out of 900 in 6000 pixels makes
                // 2000.
                const double expected =
                    double(Area(inside)) * double(map.Value(item.entry)) / double(nValues);
                // Every edge is off by half a pixel at most.
                const double slack = (item.rect.width() + item.rect.height()) + 1.0;
                // Rounding changes width and height by at most one pixel each, so the area by at
                // most width + height + 1; a file of 30 by 20 may be off by 51.
                QVERIFY2(
                    std::abs(double(Area(item.rect)) - expected) <= slack,
                    qPrintable(QString("area %1, expected %2").arg(Area(item.rect)).arg(expected)));
            }
        }
        // By total lines notes.txt counts 40000, and the file that had no rectangle now gets one.
        map.SetMeasure(kFolderTotal);
        QVERIFY(hasNotes());
    }

    // The counted folder at the top with the run's totals, its subfolders and files below it
    // most code first, each folder's counts with its subfolders'; sorted by any column.
    void theTreeHoldsTheRunByFolderAndSortsByAnyColumn() {
        MainDlgFixture f;
        // The pattern takes in notes.txt as well, so docs appears in the tree although it holds no
        // code.
        f.TypeAndCount("*", m_tree.path());
        QVERIFY(f.WaitForRunEnd());
        CSummaryDlg dlg(
            f.dlg->m_resultList, [&f] { return f.dlg->IsWorkerRunning(); }, f.dlg.get());
        dlg.Tabs().setCurrentIndex(1);
        CFoldersView& view = dlg.Folders();
        CFolderTreeModel& model = view.Model();
        // The counted folder is the single top row, and it is already open when the view appears.
        QCOMPARE(model.rowCount(), 1);
        const QModelIndex root = model.index(0, 0);
        QVERIFY(view.Tree().isExpanded(root));
        QCOMPARE(QString::fromStdString(model.PathOf(model.EntryAt(root))),
                 QDir::toNativeSeparators(m_tree.path()));
        const RunTotals& totals = f.dlg->m_totals;
        // In the order of the columns from kFolderFiles on; the name column comes first and has no
        // total, hence the column less one as index.
        const qint64 expected[] = {totals.nFiles, totals.nTotal, totals.nCode, totals.nComment,
                                   totals.nBlank};
        for (int column = kFolderFiles; column < kFolderColumnCount; ++column)
            QCOMPARE(CellText(model, root, column), QString::number(expected[column - 1]));

        const auto names = [&](const QModelIndex& parent) {
            QStringList list;
            for (int row = 0; row < model.rowCount(parent); ++row)
                list << model.index(row, 0, parent).data().toString();
            return list;
        };
        QCOMPARE(names(root), (QStringList{"src", "top.c", "docs"}));  // code 10, 1, 0
        const QModelIndex src = model.index(0, 0, root);
        QCOMPARE(names(src), (QStringList{"net", "main.c", "ui"}));  // code 5, 3, 2
        // The counts include the subfolders: main.c, tcp.c, tcp.h and view.c, with 5 + 4 + 2 + 2 =
        // 13 lines.
        QCOMPARE(CellText(model, src, kFolderFiles), QString("4"));
        QCOMPARE(CellText(model, src, kFolderTotal), QString("13"));
        QCOMPARE(CellText(model, src, kFolderComment), QString("2"));
        QCOMPARE(CellText(model, model.index(1, 0, src), kFolderFiles), QString());  // a file

        // The index src is not used from here on, since sorting puts other entries in its row: by
        // name, docs comes first.
        view.Tree().sortByColumn(kFolderName, Qt::AscendingOrder);
        QCOMPARE(names(root), (QStringList{"docs", "src", "top.c"}));
        view.Tree().sortByColumn(kFolderTotal, Qt::DescendingOrder);
        QCOMPARE(names(root), (QStringList{"src", "docs", "top.c"}));  // 13, 3, 1
        // The open folders stay open through a sort.
        QVERIFY(view.Tree().isExpanded(model.index(0, 0)));
    }

    // A click on the map selects in the tree, a selection in the tree is outlined on the map, a
    // double-click zooms in, the path above goes back up; a file has its type's colour.
    void theMapAndTheTreeGoTogether() {
        MainDlgFixture f;
        f.TypeAndCount("*", m_tree.path());
        QVERIFY(f.WaitForRunEnd());
        CSummaryDlg dlg(
            f.dlg->m_resultList, [&f] { return f.dlg->IsWorkerRunning(); }, f.dlg.get());
        dlg.Tabs().setCurrentIndex(1);
        // Shown for real, because the test clicks on the map and reads its pixels.
        dlg.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dlg));
        CFoldersView& view = dlg.Folders();
        CFolderMap& map = view.Map();
        const std::shared_ptr<const CFolderData> data = view.Model().Data();
        // Finds the rectangle of a path given relative to the counted folder, or null if it has
        // none. The pointer leads into the map's own list, so the test copies the entry it wants
        // to keep and looks the item up again after the map has changed.
        const auto itemOf = [&](const std::string& relative) -> const CFolderMap::Item* {
            for (const CFolderMap::Item& item : map.Items()) {
                const std::string path =
                    item.entry.bFile ? data->RelativeFilePath(std::size_t(item.entry.nIndex))
                                     : data->totals.RelativePath(item.entry.nIndex);
                // The paths in the data use the platform's separators, so src/net has to be turned
                // into that form before comparing.
                if (path ==
                    QDir::toNativeSeparators(QString::fromStdString(relative)).toStdString())
                    return &item;
            }
            return nullptr;
        };
        const CFolderMap::Item* net = itemOf("src/net");
        QVERIFY(net);
        QVERIFY(!itemOf("docs"));  // no code
        const FolderEntry netEntry = net->entry;
        // The click goes to the band because the files of net cover the area below it, and a click
        // there would hit one of them.
        QTest::mouseClick(&map, Qt::LeftButton, {}, net->band.center());
        QCOMPARE(view.Model().EntryAt(view.Tree().currentIndex()), netEntry);
        QVERIFY(view.Tree().isExpanded(view.Tree().currentIndex().parent()));  // src opened
        // The two files together: tcp.c with four lines of code, and tcp.h with one of code and
        // one of comment.
        QVERIFY(map.ToolTipText(*net).contains("2 files: total 6, code 5, comment 1, blank 0"));

        const CFolderMap::Item* top = itemOf("top.c");
        QVERIFY(top);
        const FolderEntry topEntry = top->entry;
        // Now the other direction, from the tree to the map.
        view.Tree().setCurrentIndex(view.Model().IndexOf(topEntry));
        QCOMPARE(map.Selected(), topEntry);
        const QImage shot = map.grab().toImage();
        // Three pixels in from the corner, clear of the border and of the outline that the
        // selection has just drawn.
        const QPoint inside = top->rect.bottomRight() - QPoint(3, 3);
        const QColor typeColor =
            dlg.TypeColors().Of(data->types[data->files[std::size_t(topEntry.nIndex)].nType]);
        // The grabbed image is in device pixels and the point in the widget's own units, so it is
        // scaled for screens with a ratio other than 1.
        QCOMPARE(shot.pixelColor(inside * shot.devicePixelRatio()), typeColor);
        // The table on the other tab has to show a type in the same colour as the map.
        QCOMPARE(dlg.Model().index(0, kSummaryType).data(Qt::DecorationRole).value<QColor>(),
                 dlg.TypeColors().Of(dlg.Model().RowAt(0).strType));

        // Looked up afresh rather than through the older pointer net.
        QTest::mouseDClick(&map, Qt::LeftButton, {}, itemOf("src/net")->band.center());
        QCOMPARE(map.ZoomFolder(), netEntry.nIndex);
        // The folder zoomed to ends the path in bold, and the ones above it are links.
        QVERIFY(view.PathLabel().text().endsWith("<b>net</b>"));
        QVERIFY(view.PathLabel().text().contains(">src</a>"));
        // The file lies outside net, so it has no rectangle while the map is zoomed.
        QVERIFY(!itemOf("top.c"));
        dlg.Refresh();  // the zoom stays on its folder
        QCOMPARE(map.ZoomFolder(), netEntry.nIndex);
        // A link carries the index of its folder, and 0 is the counted folder at the top. The
        // signal is sent directly, which spares the test from finding the link's place in the
        // label.
        emit view.PathLabel().linkActivated("0");
        QCOMPARE(map.ZoomFolder(), 0);

        // Chosen by the value stored with the entry, so the order of the entries in the box does
        // not matter.
        view.MeasureBox().setCurrentIndex(view.MeasureBox().findData(int(kFolderTotal)));
        QCOMPARE(map.Measure(), int(kFolderTotal));
        // The three text lines of docs count under this measure, while by code it had no
        // rectangle.
        QVERIFY(itemOf("docs"));
    }

    void copyGivesTheShownRowsAndTheImageIsSavedAsPngOrSvg() {
        MainDlgFixture f;
        f.TypeAndCount("*", m_tree.path());
        QVERIFY(f.WaitForRunEnd());
        CSummaryDlg dlg(
            f.dlg->m_resultList, [&f] { return f.dlg->IsWorkerRunning(); }, f.dlg.get());
        dlg.Tabs().setCurrentIndex(1);
        dlg.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dlg));
        CFoldersView& view = dlg.Folders();

        // Emptied first, so that text left by something else cannot pass for the copy.
        QGuiApplication::clipboard()->clear();
        dlg.OnCopy();
        QStringList lines = QGuiApplication::clipboard()->text().split('\n');
        QCOMPARE(lines.size(), 6);  // headings, the root and its three, the end of the last line
        QCOMPARE(lines[0],
                 QString("Path\tFiles\tTotal Lines\tCode Lines\tComment Lines\tBlank Lines"));
        // The top row is written with its full path, and the rows below it with paths relative to
        // it.
        QVERIFY(lines[1].startsWith(QDir::toNativeSeparators(m_tree.path()) + "\t6\t"));
        QCOMPARE(lines[2], QString("src\t4\t13\t10\t2\t1"));
        // Two tabs follow each other because a file has no number in the Files column.
        QCOMPARE(lines[3], QString("top.c\t\t1\t1\t0\t0"));
        // Only open folders give their contents. With src opened, its first child net moves into
        // the line where top.c was.
        view.Tree().expand(view.Model().index(0, 0, view.Model().index(0, 0)));
        lines = view.TabText().split('\n');
        QCOMPARE(lines[3], QDir::toNativeSeparators("src/net") + "\t2\t6\t5\t1\t0");

        QTemporaryDir out;
        const QString png = out.filePath("map.png");
        // SaveImage returns the text of its error, so an empty string means the image was written.
        QCOMPARE(view.SaveImage(png), QString());
        const QImage image(png);
        QVERIFY(!image.isNull());
        // The PNG has the pixels of the screen: a map 900 wide at a ratio of 2 gives an image 1800
        // wide. The SVG below keeps the map's own units instead.
        QCOMPARE(image.width(), int(view.Map().width() * view.Map().devicePixelRatioF()));
        QVERIFY(image.height() > view.Map().height());  // the legend below the map
        {
            // Answers the file dialog that OnSaveImage opens, which takes the test through the
            // button's own path; the PNG above was saved directly.
            const CFileDialogAnswer answer(SaveFileHook(), {out.filePath("map.svg")});
            view.OnSaveImage();
        }
        QSvgRenderer svg(out.filePath("map.svg"));
        QVERIFY(svg.isValid());
        QCOMPARE(svg.viewBox().width(), view.Map().width());

        MessageBoxRecorder messages;
        // An ending that is neither png nor svg is refused with an error text, and no file is left
        // behind.
        QVERIFY(!view.SaveImage(out.filePath("map.bmp")).isEmpty());
        QVERIFY(!QFile::exists(out.filePath("map.bmp")));
        QVERIFY(!view.SaveImage(out.filePath("no/such/folder/map.png")).isEmpty());
    }

    void followsARunStillGoingOnAndRefreshesAtItsEnd() {
        MainDlgFixture f;
        // Holds the run once three of the six files are in, so that the dialog opens on a run not
        // yet over.
        CHeldRuns held(3);
        f.TypeAndCount("*", m_tree.path());
        QVERIFY(held.WaitUntilHeld());
        // The rows reach the list through the event loop, so it may still lag behind the held
        // worker.
        QVERIFY(QTest::qWaitFor([&] { return f.dlg->m_resultList.GetItemCount() == 3; }));
        CSummaryDlg dlg(
            f.dlg->m_resultList, [&f] { return f.dlg->IsWorkerRunning(); }, f.dlg.get());
        dlg.Tabs().setCurrentIndex(1);
        dlg.show();
        QVERIFY(dlg.IsLive());
        // The reference is kept over the end of the run, and Data() is asked for again at each
        // check because a refresh brings new figures.
        const CFolderTreeModel& model = dlg.Folders().Model();
        QCOMPARE(model.Data()->totals.Root().all.nFiles, 3);

        held.Release();
        QVERIFY(f.WaitForRunEnd());
        // Nothing here calls Refresh: the dialog has to notice the end by itself, and may do so a
        // little after the run is over.
        QVERIFY(QTest::qWaitFor([&] { return !dlg.IsLive(); }));
        QCOMPARE(model.Data()->totals.Root().all.nFiles, 6);
        QCOMPARE(model.Data()->totals.Root().all.nTotal, f.dlg->m_totals.nTotal);
        QCOMPARE(QString::fromStdString(model.Data()->totals.Root().strPath),
                 QDir::toNativeSeparators(m_tree.path()));
    }
};

QTEST_MAIN(FoldersViewTest)
#include "folders_view_test.moc"
