// "Compare with…": the change columns and the marked rows of files gone, the filter word for the
// changed rows, the summary's changes, the history's last run, and what clears a comparison.
#include "FileDialogAnswer.h"
#include "MainDlgFixture.h"

#include "core/export/SaveFormat.h"
#include "gui/app/ChangeColumns.h"
#include "gui/app/CompareDlg.h"
#include "gui/app/SummaryDlg.h"

#include <QFont>
#include <QPushButton>

namespace {

QString Native(const QString& path) { return QDir::toNativeSeparators(path); }

// The row shown for a file name, -1 when none.
int RowOf(const CResultList& list, const QString& name) {
    for (int i = 0; i < list.GetShownRowCount(); ++i)
        if (list.GetItemText(i, kNameColumn) == name) return i;
    return -1;
}

QStringList ShownNames(const CResultList& list) {
    QStringList names;
    for (int i = 0; i < list.GetShownRowCount(); ++i) names << list.GetItemText(i, kNameColumn);
    return names;
}

// Chooses in the Compare dialog in place of a person.
class CCompareAnswer {
public:
    explicit CCompareAnswer(CCompareDlg::Choice choice)
        : m_override(CCompareDlg::ModalDriverHook(), [this, choice](CCompareDlg& dlg) {
              texts << dlg.Text();
              lastRunEnabled = dlg.LastRunButton().isEnabled();
              dlg.Choose(choice);
          }) {}
    QStringList texts;
    bool lastRunEnabled = false;

private:
    CHookOverride<void(CCompareDlg&)> m_override;
};

}  // namespace

class CompareTest : public QObject {
    Q_OBJECT

private:
    QTemporaryDir m_tree;
    QTemporaryDir m_out;

    // The tree as it was: kept.c, grown.c and gone.c.
    void WriteEarlierTree() {
        WriteTextFile(m_tree.filePath("kept.c"), "int k;\n");
        WriteTextFile(m_tree.filePath("sub/grown.c"), "int a;\n");
        WriteTextFile(m_tree.filePath("sub/gone.c"), "int g;\n// gone\n\n");
    }
    // And as it is now: grown.c has two more code lines and a comment, gone.c is gone, new.c new.
    void ChangeTree() {
        WriteTextFile(m_tree.filePath("sub/grown.c"), "int a;\nint b;\n// c\nint d;\n");
        QVERIFY(QFile::remove(m_tree.filePath("sub/gone.c")));
        WriteTextFile(m_tree.filePath("new.c"), "int n;\n\n");
    }
    void Count(MainDlgFixture& f) {
        f.TypeAndCount("*.c", Native(m_tree.path()));
        QVERIFY(f.WaitForRunEnd());
    }
    // Counts the earlier tree, saves its JSON report, changes the tree and counts again.
    QString CountSaveAndChange(MainDlgFixture& f) {
        WriteEarlierTree();
        Count(f);
        const QString report = m_out.filePath("before.json");
        const SaveOutcome saved = SaveResults(SaveFormat::Json, f.dlg->m_resultList.StoredRows(),
                                              f.dlg->m_totals, report.toStdString());
        if (!saved.bSaved) qWarning("%s", saved.error.c_str());
        ChangeTree();
        Count(f);
        return report;
    }

private slots:
    void init() {
        QVERIFY(m_tree.isValid());
        QDir(m_tree.path()).removeRecursively();
        QDir().mkpath(m_tree.path());
    }

    void reportGivesChangeColumnsAndMarkedRemovedRows() {
        MainDlgFixture f;
        MessageBoxRecorder boxes;
        const QString report = CountSaveAndChange(f);
        CCompareAnswer choice(CCompareDlg::kReport);
        CFileDialogAnswer picked(OpenFileHook(), {report});
        f.dlg->ClickButton(IDC_COMPARE);
        QVERIFY(boxes.boxes.empty());
        CResultList& list = f.dlg->m_resultList;
        QCOMPARE(list.model()->columnCount(), kChangeColumnEnd);
        QCOMPARE(list.model()->headerData(kCodeChangeColumn, Qt::Horizontal).toString(),
                 QStringLiteral("+/− Code"));

        // name -> change, +/- total, code, comment, blank
        const struct {
            const char* name;
            const char* change;
            const char* total;
            const char* code;
            const char* comment;
            const char* blank;
        } expected[] = {
            {"kept.c", "unchanged", "0", "0", "0", "0"},
            {"grown.c", "changed", "+3", "+2", "+1", "0"},
            {"new.c", "added", "+2", "+1", "0", "+1"},
            {"gone.c", "removed", "-3", "-1", "-1", "-1"},
        };
        for (const auto& row : expected) {
            const int nRow = RowOf(list, row.name);
            QVERIFY2(nRow >= 0, row.name);
            QCOMPARE(list.GetItemText(nRow, kFileChangeColumn), QString(row.change));
            QCOMPARE(list.GetItemText(nRow, kTotalChangeColumn), QString(row.total));
            QCOMPARE(list.GetItemText(nRow, kCodeChangeColumn), QString(row.code));
            QCOMPARE(list.GetItemText(nRow, kCommentChangeColumn), QString(row.comment));
            QCOMPARE(list.GetItemText(nRow, kBlankChangeColumn), QString(row.blank));
        }
        // The file gone is a marked row after the run's, outside what Save and the totals read.
        const int nGone = RowOf(list, "gone.c");
        QCOMPARE(nGone, 3);
        QCOMPARE(list.GetItemCount(), 3);
        QCOMPARE(list.GetItemText(nGone, kTotalColumn), QString());
        QVERIFY(list.model()->index(nGone, kNameColumn).data(Qt::FontRole).value<QFont>().italic());
        QVERIFY(!list.model()->index(0, kNameColumn).data(Qt::FontRole).isValid());
        QCOMPARE(list.GetItemText(nGone, kFolderColumn), Native(m_tree.filePath("sub")));
        QCOMPARE(f.Text(IDC_FILES), QStringLiteral("3"));
        QVERIFY(f.dlg->GetStatusText().contains("1 added, 1 removed, 1 changed, 1 unchanged"));

        // The changes follow a sort, by a run's column or a change column; gone rows stay last.
        list.OnHeadingClick(kCodeChangeColumn);
        list.OnHeadingClick(kCodeChangeColumn);  // most code added first
        QCOMPARE(ShownNames(list), (QStringList{"grown.c", "new.c", "kept.c", "gone.c"}));
        QCOMPARE(list.GetItemText(0, kFileChangeColumn), QStringLiteral("changed"));
        list.OnHeadingClick(kNameColumn);
        QCOMPARE(ShownNames(list), (QStringList{"grown.c", "kept.c", "new.c", "gone.c"}));
        QCOMPARE(list.GetItemText(1, kFileChangeColumn), QStringLiteral("unchanged"));

        // Clearing leaves the run's rows and columns alone.
        f.dlg->ClearComparison();
        QCOMPARE(list.model()->columnCount(), static_cast<int>(kColumnCount));
        QCOMPARE(list.GetShownRowCount(), 3);
        QCOMPARE(RowOf(list, "gone.c"), -1);
    }

    void filterWordShowsChangedRowsOnly() {
        MainDlgFixture f;
        const QString report = CountSaveAndChange(f);
        QVERIFY(f.dlg->CompareWithReport(report));
        CResultList& list = f.dlg->m_resultList;
        auto* pFilter = f.dlg->GetDlgItemAs<QLineEdit>(IDC_FILTER);
        const struct {
            const char* text;
            QStringList names;
        } cases[] = {
            {":changed", {"grown.c", "new.c", "gone.c"}},
            {":CHANGED  new", {"new.c"}},
            {":changed sub", {"grown.c", "gone.c"}},
            {"kept", {"kept.c"}},
            {":changedx", {}},  // not the word: an ordinary filter text that matches nothing
            {"", {"kept.c", "grown.c", "new.c", "gone.c"}},
        };
        for (const auto& c : cases) {
            pFilter->setText(QString::fromUtf8(c.text));
            QStringList shown = ShownNames(list);
            QStringList expected = c.names;
            std::sort(shown.begin(), shown.end());
            std::sort(expected.begin(), expected.end());
            QVERIFY2(shown == expected, c.text);
        }
        pFilter->setText(":changed");
        QVERIFY(f.dlg->GetStatusText().startsWith("2 of 3 rows shown"));
        // Without a comparison the word narrows nothing.
        f.dlg->ClearComparison();
        QCOMPARE(list.GetShownRowCount(), 3);
    }

    void summaryShowsChangesByTypeAndTotal() {
        MainDlgFixture f;
        const QString report = CountSaveAndChange(f);
        QVERIFY(f.dlg->CompareWithReport(report));
        std::vector<std::int64_t> totalChanges;
        int nColumns = 0;
        CHookOverride<void(CSummaryDlg&)> driver(
            CSummaryDlg::ModalDriverHook(), [&](CSummaryDlg& dlg) {
                const CSummaryModel& model = dlg.Model();
                nColumns = model.columnCount();
                const int nTotal = model.rowCount() - 1;
                for (int c = CSummaryModel::kFilesChangeColumn; c < nColumns; ++c)
                    totalChanges.push_back(model.ChangeAt(nTotal, c));
                dlg.reject();
            });
        f.dlg->OnSummary();
        QCOMPARE(nColumns, CSummaryModel::kChangeColumnsEnd);
        // Files, total, code, comment, blank: one file in and one out, two code lines more.
        QCOMPARE(totalChanges, (std::vector<std::int64_t>{0, 2, 2, 0, 0}));
    }

    void unreadableReportSaysWhy() {
        MainDlgFixture f;
        MessageBoxRecorder boxes;
        WriteEarlierTree();
        Count(f);
        const QString bad = m_out.filePath("bad.json");
        WriteTextFile(bad, "{\"format\": ");
        QVERIFY(!f.dlg->CompareWithReport(bad));
        QCOMPARE(boxes.boxes.size(), std::size_t{1});
        QVERIFY2(boxes.boxes[0].strText.contains("bad.json"), qPrintable(boxes.boxes[0].strText));
        QVERIFY(!f.dlg->m_resultList.Comparison());
    }

    void countClearsComparison() {
        MainDlgFixture f;
        const QString report = CountSaveAndChange(f);
        QVERIFY(f.dlg->CompareWithReport(report));
        Count(f);
        QVERIFY(!f.dlg->m_resultList.Comparison());
        QCOMPARE(f.dlg->m_resultList.model()->columnCount(), static_cast<int>(kColumnCount));
        QCOMPARE(f.dlg->m_resultList.GetShownRowCount(), 3);
    }

    void lastRunOfHistoryComparesByType() {
        if (!CHistoryRecorder::Available()) QSKIP("this build keeps no history");
        MainDlgFixture f;
        MessageBoxRecorder boxes;
        f.dlg->m_history.SetPath(m_out.filePath("history.sqlite").toStdString());
        f.dlg->m_history.SetEnabled(true);
        WriteEarlierTree();
        Count(f);
        {
            // The only run in the history is the one shown: nothing earlier to compare with.
            CCompareAnswer choice(CCompareDlg::kCancel);
            f.dlg->ClickButton(IDC_COMPARE);
            QVERIFY(!choice.lastRunEnabled);
            QVERIFY(choice.texts.join("").contains("needs a saved report"));
        }
        ChangeTree();
        Count(f);
        CCompareAnswer choice(CCompareDlg::kLastRun);
        f.dlg->ClickButton(IDC_COMPARE);
        QVERIFY(choice.lastRunEnabled);
        QVERIFY(boxes.boxes.empty());
        const auto& pComparison = f.dlg->m_resultList.Comparison();
        QVERIFY(pComparison && !pComparison->ByFile());
        const TypeChange& total = pComparison->Changes().total;
        QCOMPARE(total.before.nCode, std::int64_t{3});
        QCOMPARE(total.after.nCode, std::int64_t{5});
        // No rows to compare with: the list keeps its columns, the status line says why.
        QCOMPARE(f.dlg->m_resultList.model()->columnCount(), static_cast<int>(kColumnCount));
        QVERIFY(f.dlg->GetStatusText().contains("file by file needs a saved report"));
    }
};

QTEST_MAIN(CompareTest)
#include "compare_test.moc"
