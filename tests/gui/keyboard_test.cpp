// The main dialog from the keyboard and for a screen reader: the Summary button in the row of
// tool buttons, the keys of the commands and the tooltips that name them, the accessible names.
#include "HeldRuns.h"
#include "MainDlgFixture.h"

#include "gui/app/SummaryDlg.h"
#include "gui/res/MainDialogTemplate.h"
#include "gui/ui/Resources.h"
#include "gui/ui/StringResource.h"

#include <QAccessible>
#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>

namespace {

// Presses key in the dialog as the keyboard does: to the widget with the focus, through the
// shortcut map.
void PressKey(MainDlgFixture& f, QKeySequence key) {
    // Activation by the window system can take time, so the request is repeated until the dialog
    // is the active window or the wait runs out. A failed QVERIFY returns from this helper only,
    // so the calling test carries on with its next line.
    QVERIFY(QTest::qWaitFor([&] {
        if (QApplication::activeWindow() != f.dlg.get()) f.dlg->activateWindow();
        return QApplication::activeWindow() == f.dlg.get();
    }));
    // When nothing has the focus, the dialog itself gets the keys.
    QWidget* pTarget = QApplication::focusWidget() ? QApplication::focusWidget() : f.dlg.get();
    QTest::keySequence(pTarget, key);
}

// Asks the accessibility interface, as a screen reader would. A widget without an interface gives
// an empty name, which the tests below report as a failed comparison and not as a crash.
QString AccessibleName(QWidget* pWidget) {
    QAccessibleInterface* pInterface = QAccessible::queryAccessibleInterface(pWidget);
    return pInterface ? pInterface->text(QAccessible::Name) : QString();
}

}  // namespace

// Each test that needs the dialog builds its own MainDlgFixture, so focus, totals and visibility
// don't carry over from one test to the next.
class KeyboardTest : public QObject {
    Q_OBJECT

private slots:
    void sixToolButtonsShareTheRowEvenly() {
        MainDlgFixture f;
        // Listed from left to right: the gap checks compare each button with the one before it.
        const std::vector<QWidget*> row = {&f.dlg->m_btnCount,   &f.dlg->m_btnSave,
                                           &f.dlg->m_btnSetting, &f.dlg->m_btnAbout,
                                           &f.dlg->m_btnSummary, &f.dlg->m_btnQuit};
        QCOMPARE(f.dlg->GetDlgItem(IDC_SUMMARY), &f.dlg->m_btnSummary);
        QCOMPARE(f.dlg->m_btnSummary.text(), QString("Summary"));
        // The dialog converts the expected size from its own units, so the test holds no pixel
        // size that would depend on the font.
        const QSize size = f.dlg->MapDialogRect(QRect(0, 0, 44, 28)).size();
        // QRect::right() is x + width - 1, so this is one more than the free pixels: a button at
        // 10 with width 88 ends at 97, and a neighbour at 108 gives 11. The loop measures the same
        // way, so the extra one cancels out.
        const int gap = row[1]->x() - row[0]->geometry().right();
        for (std::size_t i = 0; i < row.size(); ++i) {
            QCOMPARE(row[i]->size(), size);
            QCOMPARE(row[i]->y(), row[0]->y());
            if (i > 0) QVERIFY(std::abs(row[i]->x() - row[i - 1]->geometry().right() - gap) <= 1);
        }
        // Centred in the window as the five were.
        const int left = row.front()->x();
        // Exact centring is not required: the margins may differ by a quarter of a button, 22
        // pixels for one 88 wide.
        const int right = f.dlg->width() - row.back()->geometry().right();
        QVERIFY2(std::abs(left - right) <= size.width() / 4,
                 qPrintable(QString("%1 and %2").arg(left).arg(right)));
        QVERIFY(!LoadIconResource(IDI_SUMMARY).isNull());
        // Grabbing makes the button paint itself now, before the icon's rectangle is read.
        f.dlg->m_btnSummary.grab();
        QCOMPARE(f.dlg->m_btnSummary.LastIconRect().size(), QSize(32, 32));
    }

    void theSummaryButtonOpensTheSummary() {
        MainDlgFixture f;
        int opened = 0;
        // The driver gets the dialog and rejects it at once, so the click returns without a user.
        // It has to stay in scope until the click is done.
        const CHookOverride driver(CSummaryDlg::ModalDriverHook(), [&](CSummaryDlg& dlg) {
            ++opened;
            dlg.reject();
        });
        QTest::mouseClick(&f.dlg->m_btnSummary, Qt::LeftButton);
        QCOMPARE(opened, 1);
    }

    void keysDoWhatTheButtonsDo() {
        MainDlgFixture f;
        // The answer is No until Answer() changes it below. The list of boxes is never cleared, so
        // the sizes 1, 2 and 3 also prove that the keys for the summary and the filter raised no
        // box.
        MessageBoxRecorder boxes(IDNO);
        int summaries = 0;
        const CHookOverride driver(CSummaryDlg::ModalDriverHook(), [&](CSummaryDlg& dlg) {
            ++summaries;
            dlg.reject();
        });
        // Wherever the focus is in the window.
        f.Combo(IDC_FOLDER)->lineEdit()->setFocus();
        // The focus is in an edit field here, which must not swallow the key.
        PressKey(f, QKeySequence(Qt::Key_F5));
        QCOMPARE(boxes.boxes.size(), std::size_t(1));  // Count refused the empty pattern
        QCOMPARE(boxes.boxes.back().strText,
                 QString("Please input file name or extension to count!"));
        PressKey(f, QKeySequence(Qt::CTRL | Qt::Key_S));
        QCOMPARE(boxes.boxes.size(), std::size_t(2));  // Save: nothing counted yet
        QCOMPARE(boxes.boxes.back().strText, LoadStringResource(IDS_UNSTARTED));
        // Differs from Save by Shift alone; the counter shows that it reached the summary.
        PressKey(f, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S));
        QCOMPARE(summaries, 1);
        PressKey(f, QKeySequence(Qt::CTRL | Qt::Key_F));
        QCOMPARE(QApplication::focusWidget(), f.dlg->GetDlgItem(IDC_FILTER));
        // The focus is now in the filter, so this key starts from another control than the first
        // ones did.
        PressKey(f, QKeySequence(Qt::CTRL | Qt::Key_Q));
        QCOMPARE(boxes.boxes.size(), std::size_t(3));
        QCOMPARE(boxes.boxes.back().strText, QString("Are you sure to quit counting?"));
        QVERIFY(f.dlg->isVisible());  // answered No
        boxes.Answer(IDYES);
        PressKey(f, QKeySequence(Qt::CTRL | Qt::Key_Q));
        QVERIFY(!f.dlg->isVisible());
    }

    void f5StopsARunAndTheTooltipSaysSo() {
        MainDlgFixture f;
        MessageBoxRecorder boxes;
        QTemporaryDir tree;
        for (int i = 0; i < 4; ++i) WriteTextFile(tree.filePath(QString("f%1.c").arg(i)), "x;\n");
        // Must exist before the run starts. It keeps the run from finishing, so that the second F5
        // surely meets one still going on.
        CHeldRuns held(1);
        QCOMPARE(f.dlg->m_btnCount.toolTip(), QString("Count (F5)"));
        // With an empty pattern F5 would only raise the message box seen in the test above.
        f.TypeInto(IDC_PATTERN, "*.c");
        f.TypeInto(IDC_FOLDER, QDir::toNativeSeparators(tree.path()));
        PressKey(f, QKeySequence(Qt::Key_F5));
        QVERIFY(f.dlg->IsWorkerRunning());
        QVERIFY(held.WaitUntilHeld());
        QCOMPARE(f.dlg->m_btnCount.toolTip(), QString("Stop (F5)"));
        PressKey(f, QKeySequence(Qt::Key_F5));
        // Checked while the run is still held: F5 only requests the stop, and the run ends after
        // Release(). Waiting for the end before releasing would wait for a held run.
        QVERIFY(f.dlg->m_run.StopRequested());
        held.Release();
        QVERIFY(f.WaitForRunEnd());
        QCOMPARE(f.Text(IDC_STATUS), QString("Stopped by the user"));
        QCOMPARE(f.dlg->m_btnCount.toolTip(), QString("Count (F5)"));
        QCOMPARE(f.dlg->m_btnSave.toolTip(), QString("Save (Ctrl+S)"));
        QCOMPARE(f.dlg->m_btnQuit.toolTip(), QString("Quit (Ctrl+Q)"));
        QCOMPARE(f.dlg->m_btnSummary.toolTip(), QString("Summary (Ctrl+Shift+S)"));
        QVERIFY(f.dlg->GetDlgItem(IDC_FILTER)->toolTip().contains("(Ctrl+F)"));
        // Neither the start nor the stop asked or reported anything in a box.
        QVERIFY(boxes.boxes.empty());
    }

    void everyControlHasANameForAScreenReader() {
        MainDlgFixture f;
        // Fields that show a value are named after their caption, not their content.
        const std::pair<int, QString> named[] = {
            {IDC_COUNT, "Count"},
            {IDC_SAVE, "Save"},
            {IDC_SETTING, "Setting"},
            {IDC_ABOUT, "About"},
            {IDC_SUMMARY, "Summary"},
            {IDC_QUIT, "Quit"},
            {IDC_PATTERN, "file or extension(seperated by ;,:)"},
            {IDC_BROWSE_FILES, "Choose files"},
            {IDC_FOLDER, "Searching in"},
            {IDC_BROWSE_FOLDER, "Choose folder"},
            {IDC_SUBFOLDERS, "include subfolder"},
            {IDC_FILTER, "Filter"},
            {IDC_RESULT_LIST, "Counted files"},
            {IDC_FILES, "Files"},
            {IDC_SIZE, "Size"},
            {IDC_TOTAL_LINES, "Total Lines"},
            {IDC_CODE_LINES, "Code Lines"},
            {IDC_COMMENT_LINES, "Comment Lines"},
            {IDC_BLANK_LINES, "Blank Lines"},
            {IDC_BUSY_ICON, "Busy indicator"},
            {IDC_STATUS, "Thank you for using Tallix ver1.1"},
        };
        for (const auto& [nId, name] : named)
            QCOMPARE(AccessibleName(f.dlg->GetDlgItem(nId)), name);
        // And the rest: every label and button, frames and the separator line aside.
        for (QWidget* w : f.dlg->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            // Only direct children are visited, so the inner parts of a combo box or list are not
            // checked.
            if (qobject_cast<QGroupBox*>(w) || w->property("tallixSeparator").toBool()) continue;
            const QString name = AccessibleName(w);
            // An '&' counts as a mnemonic left in the name. A caption with a real ampersand,
            // written "&&", is spoken with one '&' and would fail here.
            QVERIFY2(!name.isEmpty() && !name.contains('&'),
                     qPrintable(w->objectName() + ": " + name));
        }
        // The caption as it changes: Count is Stop while a run goes on.
        f.dlg->m_btnCount.setText("Stop");
        // The name follows the button's text with no further call.
        QCOMPARE(AccessibleName(&f.dlg->m_btnCount), QString("Stop"));
        // A field's value is read from its description.
        f.dlg->m_totals.nFiles = 12;
        // Puts the totals into the fields without a run.
        f.dlg->ShowTotals();
        QAccessibleInterface* pFiles =
            QAccessible::queryAccessibleInterface(f.dlg->GetDlgItem(IDC_FILES));
        QCOMPARE(pFiles->text(QAccessible::Description), QString("12"));
    }

    // A single '&' goes, a bracketed mnemonic such as "(&L)" goes whole, a colon at the end goes,
    // and "&&" becomes one '&'.
    void spokenCaptionsLoseTheirMnemonic_data() {
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("spoken");
        QTest::newRow("ampersand") << "&Save"
                                   << "Save";
        QTest::newRow("in brackets") << "Searching in(&L):"
                                     << "Searching in";
        QTest::newRow("doubled ampersand") << "Code && comment"
                                           << "Code & comment";
        QTest::newRow("plain") << "Files:"
                               << "Files";
        // Brackets without an '&' stay, and so does this colon, because the bracket follows it.
        QTest::newRow("brackets without one") << "(seperated by ;,:)"
                                              << "(seperated by ;,:)";
    }
    void spokenCaptionsLoseTheirMnemonic() {
        QFETCH(QString, caption);
        QFETCH(QString, spoken);
        QCOMPARE(CTallixDialog::SpokenCaption(caption), spoken);
    }
};

// Creates the QApplication that widgets need before running the tests.
QTEST_MAIN(KeyboardTest)
#include "keyboard_test.moc"
