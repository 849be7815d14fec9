// The columns of the results list use its room: the number columns as wide as their widest
// number and their headings with the sort mark, the room left to Path Name, then File Name; a
// column resized by hand keeps its width, and a double-click on a heading's edge fits it.
#include "MainDlgFixture.h"

#include <QHeaderView>
#include <QStyledItemDelegate>

namespace {

QString Native(const QString& path) { return QDir::toNativeSeparators(path); }

CountedFile MakeRow(const std::string& folder, const std::string& name, std::int64_t lines) {
    CountedFile file;
    file.fullPath = folder + "/" + name;
    file.nameStart = folder.size() + 1;
    file.typeName = "C source file";
    file.stats = {0, lines, lines / 2, lines / 4, lines - lines / 2 - lines / 4};
    return file;
}

// What the list's own delegate needs for the cell to show its text whole, and the grid line,
// which is drawn inside the cell.
int CellNeeds(const CResultList& list, int row, int column) {
    QStyleOptionViewItem option;
    option.font = list.font();
    option.fontMetrics = list.fontMetrics();
    option.decorationSize = list.iconSize();
    option.widget = &list;
    const QModelIndex index = list.model()->index(row, column);
    return list.itemDelegateForIndex(index)->sizeHint(option, index).width() +
           (list.showGrid() ? 1 : 0);
}

int Sum(const QHeaderView* header) {
    int sum = 0;
    for (int i = 0; i < header->count(); ++i) sum += header->sectionSize(i);
    return sum;
}

}  // namespace

class ColumnsTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        const QString deep = "a_folder_with_a_long_name/and_another_one_below_it/and_a_third";
        WriteTextFile(m_tree.filePath("short.c"), "int a;\n");
        WriteTextFile(m_tree.filePath(deep + "/a_file_with_a_rather_long_name_too.c"),
                      QByteArray("int b;\n").repeated(123456));
    }

    void growingGivesTheRoomToPathNameThenFileName() {
        MainDlgFixture f;
        MessageBoxRecorder boxes;
        f.TypeAndCount("*.c", Native(m_tree.path()));
        QVERIFY(f.WaitForRunEnd());
        CResultList& list = f.dlg->m_resultList;
        QHeaderView* header = list.horizontalHeader();
        const int name = header->sectionSize(kNameColumn);
        const int path = header->sectionSize(kFolderColumn);
        std::vector<int> others;
        for (int i = 2; i < 7; ++i) others.push_back(header->sectionSize(i));
        // Every number whole, and every heading.
        for (int column = kTotalColumn; column <= kBlankColumn; ++column) {
            for (int row = 0; row < list.GetItemCount(); ++row)
                QVERIFY(header->sectionSize(column) >= CellNeeds(list, row, column));
        }

        const int longestPath = std::max(CellNeeds(list, 0, 1), CellNeeds(list, 1, 1));
        const int longestName = std::max(CellNeeds(list, 0, 0), CellNeeds(list, 1, 0));
        QVERIFY(longestPath > path + 40);  // the path is cut at the template's size

        // At the template's size the columns are wider than the list, which scrolls: wider by
        // that and a little more, the little more all goes to the path.
        const int overflow = Sum(header) - list.viewport()->width();
        QVERIFY(overflow >= 0);
        f.dlg->resize(f.dlg->size() + QSize(overflow + 40, 0));
        QCOMPARE(header->sectionSize(kFolderColumn), path + 40);
        QCOMPARE(header->sectionSize(kNameColumn), name);
        // Much wider: the path shows its longest folder, the name its longest name, and the
        // path takes the rest, so that nothing is cut and the list ends at its right edge.
        f.dlg->resize(f.dlg->size() + QSize(2000, 0));
        QVERIFY(header->sectionSize(kFolderColumn) >= longestPath);
        QCOMPARE(header->sectionSize(kNameColumn), std::max(name, longestName));
        QCOMPARE(Sum(header), list.viewport()->width());
        for (int i = 2; i < 7; ++i) QCOMPARE(header->sectionSize(i), others[i - 2]);
        // Smaller again: back to where it was.
        f.dlg->resize(f.dlg->minimumSize());
        QCOMPARE(Sum(header) - list.viewport()->width(), overflow);
        QCOMPARE(header->sectionSize(kFolderColumn), path);
        QCOMPARE(header->sectionSize(kNameColumn), name);
    }

    void headingsStayWholeWithTheSortMark() {
        MainDlgFixture f;
        CResultList& list = f.dlg->m_resultList;
        const QStringList headings = {"File Name",     "Path Name",   "Total Lines", "Code Lines",
                                      "Comment Lines", "Blank Lines", "Type"};
        for (int column = 0; column < 7; ++column) {
            list.OnHeadingClick(column);
            QVERIFY(list.horizontalHeader()->isSortIndicatorShown());
            QCOMPARE(list.PaintedHeading(column), headings[column]);
            list.OnHeadingClick(column);  // the other way
            QCOMPARE(list.PaintedHeading(column), headings[column]);
            list.OnHeadingClick(column);
        }
    }

    void aColumnResizedByHandKeepsItsWidthAndADoubleClickFitsIt() {
        CResultList list;
        const std::pair<const char*, Qt::Alignment> columns[] = {{"File Name", Qt::AlignLeft},
                                                                 {"Path Name", Qt::AlignLeft},
                                                                 {"Total Lines", Qt::AlignRight},
                                                                 {"Code Lines", Qt::AlignRight},
                                                                 {"Comment Lines", Qt::AlignRight},
                                                                 {"Blank Lines", Qt::AlignRight},
                                                                 {"Type", Qt::AlignLeft}};
        for (int i = 0; i < 7; ++i) list.InsertColumn(i, columns[i].first, columns[i].second, 120);
        // The longest folder last, far below what the list shows.
        for (int i = 0; i < 300; ++i) list.AddRow(MakeRow("/src", "f.c", i), QIcon());
        list.AddRow(MakeRow("/src/a/much/longer/folder/than/the/others/at/the/end", "g.c", 1),
                    QIcon());
        list.RedrawNewRows();
        list.resize(1400, 200);
        list.show();
        QHeaderView* header = list.horizontalHeader();
        header->resizeSection(kFolderColumn, 50);
        list.resize(1600, 200);
        QCOMPARE(header->sectionSize(kFolderColumn), 50);  // kept; the name took the room
        QCOMPARE(Sum(header), list.viewport()->width());

        const int edge = header->sectionViewportPosition(kFolderColumn) + 50 - 1;
        QTest::mouseDClick(header->viewport(), Qt::LeftButton, {},
                           QPoint(edge, header->height() / 2));
        QCOMPARE(header->sectionSize(kFolderColumn), CellNeeds(list, 300, kFolderColumn));
        // With grid lines, which take a pixel of the cell.
        list.SetExtendedStyle();
        header->resizeSection(kFolderColumn, 50);
        QTest::mouseDClick(header->viewport(), Qt::LeftButton, {},
                           QPoint(edge, header->height() / 2));
        QCOMPARE(header->sectionSize(kFolderColumn), CellNeeds(list, 300, kFolderColumn));
    }

private:
    QTemporaryDir m_tree;
};

QTEST_MAIN(ColumnsTest)
#include "columns_test.moc"
