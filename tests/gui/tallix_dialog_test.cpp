// The window layer: a dialog from a template, data exchange both ways, bound controls taking
// the template's place, clicks, OK and Cancel, timers by number, and the answered message box.
#include "gui/ui/DataExchange.h"
#include "gui/ui/MessageBox.h"
#include "gui/ui/TallixDialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

#include <algorithm>

namespace {

// Radio buttons form groups by CS_GROUP: 10 opens one that 11 and 12 join, and 20 opens the next.
// DDX_Radio on 10 therefore sees three buttons. The static with number -1 can't be looked up by
// number, so its test finds it by text. The tests repeat some of these rectangles and texts, so a
// change here has to be made there too.
const DialogTemplate kTemplate{
    900,
    "Sample",
    200,
    120,
    "Times New Roman",
    10,
    false,
    {
        {IDOK, ControlKind::DefPushButton, "OK", 10, 100, 40, 14},
        {IDCANCEL, ControlKind::PushButton, "Cancel", 60, 100, 40, 14},
        {10, ControlKind::RadioButton, "zero", 10, 10, 60, 8, CS_GROUP},
        {11, ControlKind::RadioButton, "one", 10, 20, 60, 8},
        {12, ControlKind::RadioButton, "two", 10, 30, 60, 8},
        {20, ControlKind::RadioButton, "other group", 100, 10, 60, 8, CS_GROUP},
        {30, ControlKind::CheckBox, "check", 10, 45, 60, 10},
        {-1, ControlKind::Static, "&Name:", 10, 60, 30, 8},
        {40, ControlKind::Edit, nullptr, 45, 60, 100, 11, CS_BORDER},
        {50, ControlKind::ComboDropDown, nullptr, 10, 75, 100, 60, CS_VSCROLL, 0, {"a", "b"}},
        {60, ControlKind::Static, "fixed", 120, 75, 40, 9, CS_RIGHT | CS_SUNKEN},
        {70, ControlKind::PushButton, "Go", 150, 100, 40, 14},
        {80, ControlKind::Static, "a note too long for one line of its width", 100, 25, 90, 16},
    },
};

// Carries one member for each kind of exchange, and counters that the tests read afterwards. The
// starting values differ from an untouched control's state, so a first exchange that failed to
// happen would show.
class CSampleDlg : public CTallixDialog {
public:
    CSampleDlg() : CTallixDialog(kTemplate) {
        // Tied to the number 70, not to a button object, so the handler still fires once m_go has
        // taken that control's place.
        MapClick(70, [this] { ++m_nGoClicks; });
    }
    // An index into the group that starts at 10: 0 is control 10, 1 is 11, 2 is 12, and -1 means
    // none is checked.
    int m_nMethod = 1;
    int m_bChecked = 1;
    QString m_strName = "start";
    QString m_strCombo;
    QComboBox m_combo;  // bound in place of control 50
    QPushButton m_go;   // bound in place of control 70
    int m_nGoClicks = 0;
    std::vector<unsigned> m_ticks;

protected:
    // One list serves both directions: UpdateData(true) reads the controls into the members,
    // UpdateData(false) writes the members out. The DDX_Control lines stand first so that the text
    // exchange for 50 already meets m_combo.
    void DoDataExchange(CDataExchange& dx) override {
        DDX_Control(dx, 50, m_combo);
        DDX_Control(dx, 70, m_go);
        DDX_Radio(dx, 10, m_nMethod);
        DDX_Check(dx, 30, m_bChecked);
        DDX_Text(dx, 40, m_strName);
        DDX_Text(dx, 50, m_strCombo);
    }
    // Keeps each tick's number in order of arrival, so a test can check both how many came and
    // from which timer.
    void OnTimer(unsigned nId) override { m_ticks.push_back(nId); }
};

}  // namespace

class TallixDialogTest : public QObject {
    Q_OBJECT

private slots:
    // Create already carries the members out to the controls: 11 is checked because m_nMethod
    // starts at 1, with no UpdateData call in between.
    void dataExchangeBothWays() {
        CSampleDlg dlg;
        dlg.Create();
        auto radio = [&](int id) { return dlg.GetDlgItemAs<QRadioButton>(id); };
        QVERIFY(radio(11)->isChecked());
        QVERIFY(!radio(10)->isChecked() && !radio(12)->isChecked());
        QVERIFY(dlg.GetDlgItemAs<QCheckBox>(30)->isChecked());
        QCOMPARE(dlg.GetDlgItemText(40), QString("start"));

        // The second group is a group of its own: checking it leaves the first alone.
        radio(20)->click();
        QVERIFY(radio(11)->isChecked());
        radio(12)->click();
        dlg.GetDlgItemAs<QCheckBox>(30)->setChecked(false);
        dlg.GetDlgItemAs<QLineEdit>(40)->setText("typed");
        dlg.m_combo.setEditText("edited");
        QVERIFY(dlg.UpdateData(true));
        // Button 12 is the third of its group, hence index 2. The click on 20 in the other group
        // has no part in the number.
        QCOMPARE(dlg.m_nMethod, 2);
        QCOMPARE(dlg.m_bChecked, 0);
        QCOMPARE(dlg.m_strName, QString("typed"));
        QCOMPARE(dlg.m_strCombo, QString("edited"));

        dlg.m_nMethod = -1;  // clears the group
        dlg.UpdateData(false);
        QVERIFY(!radio(10)->isChecked() && !radio(11)->isChecked() && !radio(12)->isChecked());
        dlg.UpdateData(true);
        QCOMPARE(dlg.m_nMethod, -1);
    }

    void boundControlsTakeTheTemplatesPlace() {
        CSampleDlg dlg;
        dlg.Create();
        QCOMPARE(dlg.GetDlgItem(50), &dlg.m_combo);
        QCOMPARE(dlg.m_combo.parentWidget(), &dlg);
        // Only the corner is compared for the combo, while the button below must match its whole
        // rectangle.
        QCOMPARE(dlg.m_combo.pos(), dlg.MapDialogRect(QRect(10, 75, 100, 60)).topLeft());
        QCOMPARE(dlg.m_combo.count(), 2);
        // The list entries "a" and "b" come from the template, so binding has to carry them over
        // to the member combo.
        QCOMPARE(dlg.m_combo.itemText(1), QString("b"));
        QVERIFY(dlg.m_combo.isEditable());
        QCOMPARE(dlg.m_go.text(), QString("Go"));
        QCOMPARE(dlg.m_go.geometry(), dlg.MapDialogRect(QRect(150, 100, 40, 14)));
        QCOMPARE(dlg.findChildren<QComboBox*>().size(), 1);  // the template's is gone
        // Clicks of the bound button reach the dialog's handler, once each.
        QTest::mouseClick(&dlg.m_go, Qt::LeftButton);
        QCOMPARE(dlg.m_nGoClicks, 1);
        // Binding again on the next exchange changes nothing.
        dlg.UpdateData(false);
        QCOMPARE(dlg.GetDlgItem(50), &dlg.m_combo);
        QTest::mouseClick(&dlg.m_go, Qt::LeftButton);
        // One click more makes 2. Had the second exchange connected the button again, this click
        // would count twice and give 3.
        QCOMPARE(dlg.m_nGoClicks, 2);
        // Tab order follows the template, through the bound controls.
        QCOMPARE(dlg.GetDlgItem(40)->nextInFocusChain(), &dlg.m_combo);
        // The mask drops the vertical bits of the alignment, leaving just the side that CS_RIGHT
        // sets.
        QCOMPARE(dlg.GetDlgItemAs<QLabel>(60)->alignment() & Qt::AlignHorizontal_Mask,
                 Qt::AlignRight);
    }

    // Control 80 is 16 units high and wraps; 60, at 9 units, and the name label, at 8, have room
    // for one line and must not.
    void staticTextWrapsWhereItHasRoomForTwoLines() {
        CSampleDlg dlg;
        dlg.Create();
        auto* pNote = dlg.GetDlgItemAs<QLabel>(80);
        QVERIFY(pNote->wordWrap());
        // Wrapped, the note needs its second line, and both lines fit its height.
        const int nLine = pNote->fontMetrics().height();
        QVERIFY(pNote->heightForWidth(pNote->width()) > nLine);
        QVERIFY(pNote->heightForWidth(pNote->width()) <= pNote->height());
        QVERIFY(!dlg.GetDlgItemAs<QLabel>(60)->wordWrap());
        const auto labels = dlg.findChildren<QLabel*>();
        QVERIFY(std::any_of(labels.begin(), labels.end(), [](QLabel* pLabel) {
            return pLabel->text() == "&Name:" && !pLabel->wordWrap();
        }));
    }

    void okSavesAndCancelDoesNot() {
        CSampleDlg ok;
        ok.Create();
        ok.GetDlgItemAs<QLineEdit>(40)->setText("kept");
        // The key goes to the edit field, not to the button, so this also covers the way Return
        // travels from a field to OK.
        QTest::keyClick(ok.GetDlgItem(40), Qt::Key_Return);  // the default button
        QCOMPARE(ok.result(), IDOK);
        QVERIFY(!ok.isVisible());
        QCOMPARE(ok.m_strName, QString("kept"));

        CSampleDlg cancel;
        cancel.Create();
        cancel.GetDlgItemAs<QLineEdit>(40)->setText("dropped");
        QTest::keyClick(&cancel, Qt::Key_Escape);
        // Escape ends the dialog as Cancel does, and the typed text stays in the control: the
        // member still holds "start".
        QCOMPARE(cancel.result(), IDCANCEL);
        QCOMPARE(cancel.m_strName, QString("start"));
    }

    void doModalReturnsWhatEndsIt() {
        CSampleDlg dlg;
        // Queued before DoModal because that call blocks; the click runs once its event loop
        // turns.
        QTimer::singleShot(0, &dlg, [&] { dlg.ClickButton(IDCANCEL); });
        QCOMPARE(dlg.DoModal(), IDCANCEL);
        // Opened again, the same object waits again.
        QTimer::singleShot(0, &dlg, [&] { dlg.ClickButton(IDOK); });
        QCOMPARE(dlg.DoModal(), IDOK);

        // A dialog that ends itself while it starts never waits.
        struct CQuickDlg : CSampleDlg {
            // The base runs first, as in any dialog's start, and only then is the end requested.
            // If DoModal waited all the same, the test would hang, since nothing else closes this
            // dialog.
            bool OnInitDialog() override {
                CSampleDlg::OnInitDialog();
                EndDialog(IDCANCEL);
                return true;
            }
        } quick;
        QCOMPARE(quick.DoModal(), IDCANCEL);
        QVERIFY(!quick.isVisible());
    }

    void timersTickByNumberUntilKilled() {
        CSampleDlg dlg;
        dlg.Create();
        QCOMPARE(dlg.SetTimer(7, 10), 7u);
        // Number 0 is answered with 0 and starts no timer; the check further down finds only 7
        // among the ticks.
        QCOMPARE(dlg.SetTimer(0, 10), 0u);
        QVERIFY(QTest::qWaitFor([&] { return dlg.m_ticks.size() >= 3; }, 2000));
        QVERIFY(dlg.KillTimer(7));
        // The second call finds nothing left to kill and says so.
        QVERIFY(!dlg.KillTimer(7));
        QVERIFY(!dlg.IsTimerRunning(7));
        const std::size_t ticks = dlg.m_ticks.size();
        // Six intervals of 10 ms pass here, enough for a timer that was still alive to add ticks.
        QTest::qWait(60);
        QCOMPARE(dlg.m_ticks.size(), ticks);
        QVERIFY(std::all_of(dlg.m_ticks.begin(), dlg.m_ticks.end(),
                            [](unsigned id) { return id == 7; }));
        // Ending the dialog stops its timers.
        dlg.SetTimer(8, 10);
        dlg.EndDialog(IDOK);
        QVERIFY(!dlg.IsTimerRunning(8));
    }

    void messageBoxesAreAnsweredByTheOverrideWhileItLives() {
        QVERIFY(!MessageBoxHook());
        std::vector<MessageBoxRequest> seen;
        {
            // The override lives as long as this object. Its return value becomes the box's
            // answer, and no window opens.
            CHookOverride answer(MessageBoxHook(), [&](const MessageBoxRequest& r) {
                seen.push_back(r);
                return IDNO;
            });
            QCOMPARE(TallixMessageBox(nullptr, "Sure?", MB_YESNO), IDNO);
            {
                // An inner override answers in place of the outer one and then gives it back.
                CHookOverride inner(MessageBoxHook(),
                                    [](const MessageBoxRequest&) { return IDYES; });
                QCOMPARE(TallixMessageBox(nullptr, "Again?", MB_YESNO), IDYES);
            }
            // The outer override's answer comes back unchanged, even though a box of type MB_OK
            // has no No button.
            QCOMPARE(TallixMessageBox(nullptr, "Note", MB_OK, "Other title"), IDNO);
        }
        QVERIFY(!MessageBoxHook());
        // Three boxes were asked but two recorded: the inner override answered "Again?" without
        // passing it on.
        QCOMPARE(seen.size(), std::size_t(2));
        // The first call gave no title, so the request reaches the hook with the default one
        // already filled in.
        QCOMPARE(seen[0].strTitle, QString("Tallix Message"));
        QCOMPARE(seen[0].nType, unsigned(MB_YESNO));
        QCOMPARE(seen[1].strTitle, QString("Other title"));
    }
};

QTEST_MAIN(TallixDialogTest)
#include "tallix_dialog_test.moc"
