// The main dialog's window: the template's controls at their places, the presets, columns
// and texts of start-up, the system menu, the animations and the quit question.
#include "MainDlgFixture.h"

#include "gui/res/MainDialogTemplate.h"
#include "gui/res/ResourceIds.h"
#include "gui/ui/StringResource.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QSignalSpy>

// Builds the main dialog through a MainDlgFixture of its own in each test and compares the open
// window with the template it came from. Expected places and sizes are written in dialog units and
// passed through MapDialogRect, so they follow whatever font the dialog got. Where a test leads to
// a question, a MessageBoxRecorder is put up first: it answers with the given button and keeps the
// box to be checked. Slots ending in _data supply the rows that the slot of the same name fetches,
// one run for each row.
class MainDialogTest : public QObject {
    Q_OBJECT

private slots:
    void dialogUnitsFollowTheClassicRule() {
        MainDlgFixture f;
        const CTallixDialog& d = *f.dlg;
        const int cx = d.GetAvgCharWidth();
        const int cy = d.GetCharHeight();
        // The dialog's font is a real serif face of about 10 points, not a fallback that
        // would change every size.
        QVERIFY2(cx >= 5 && cx <= 9, qPrintable(QString::number(cx)));
        QVERIFY2(cy >= 12 && cy <= 17, qPrintable(QString::number(cy)));
        // A horizontal unit is a quarter of the average character width, a vertical one an eighth
        // of the character height. So x = 4 gives cx, y = 8 gives cy, and 40 by 80 units give 10
        // characters by 10 lines. With cx = 7, the template's 340 units make 340 * 7 / 4 = 595
        // pixels.
        QCOMPARE(d.MapDialogRect(QRect(4, 8, 40, 80)), QRect(cx, cy, 10 * cx, 10 * cy));
        // The window matches the template's 340 by 285 units only on a screen tall enough for
        // them; placement_test covers a lower screen.
        QCOMPARE(d.size(), d.MapDialogRect(QRect(0, 0, 340, 285)).size());
        QCOMPARE(d.windowTitle(), QString("Tallix"));
    }

    void everyControlStandsAtItsTemplatePlace() {
        MainDlgFixture f;
        int addressed = 0;
        // The loop walks the template itself, so a control added there is checked at once; only
        // the count after the loop has to be changed with it.
        for (const ControlTemplate& c : GetMainDialogTemplate().controls) {
            // An id of -1 marks a control that nobody looks up, and several share it, so
            // GetDlgItem could not single one out. Of the template's 35 controls 12 are passed
            // over here.
            if (c.nId == -1) continue;
            ++addressed;
            QWidget* w = f.dlg->GetDlgItem(c.nId);
            // A missing control must end the test here, with its id as the message, because the
            // next lines use the pointer.
            QVERIFY2(w, qPrintable(QString::number(c.nId)));
            QVERIFY(w->isVisible());
            const QRect want = f.dlg->MapDialogRect(QRect(c.x, c.y, c.cx, c.cy));
            QCOMPARE(w->pos(), want.topLeft());
            // Combo boxes are one line high; the template gives the height of their list.
            if (c.kind != ControlKind::ComboDropDown && c.kind != ControlKind::Icon) {
                QCOMPARE(w->size(), want.size());
            }
        }
        // Without this count a loop that skipped everything would pass. It changes whenever a
        // control with an id of its own enters or leaves the template.
        QCOMPARE(addressed, 23);
        // The bound controls are the dialog's members, in the template widgets' places.
        QCOMPARE(f.dlg->GetDlgItem(IDC_COUNT), &f.dlg->m_btnCount);
        QCOMPARE(f.dlg->GetDlgItem(IDC_RESULT_LIST), &f.dlg->m_resultList);
        QCOMPARE(f.dlg->GetDlgItem(IDC_FOLDER), &f.dlg->m_folderCombo);
    }

    void opensAtTheTemplatesSizeWhichIsItsLeast() {
        MainDlgFixture f;
        const QSize least = f.dlg->MapDialogRect(QRect(0, 0, 340, 285)).size();
        QCOMPARE(f.dlg->size(), least);
        QCOMPARE(f.dlg->minimumSize(), least);
        // The upper limit has to leave real room to grow, since a window fixed at its least size
        // would pass the checks above.
        QVERIFY(f.dlg->maximumWidth() > 2 * least.width());
        QVERIFY(f.dlg->windowFlags() & Qt::WindowMaximizeButtonHint);
        // QWidget holds resize() to the minimum size, so asking for half must leave the window as
        // it was.
        f.dlg->resize(least / 2);
        QCOMPARE(f.dlg->size(), least);
    }

    void anchorsKeepEveryControlInsideAndApart_data() {
        QTest::addColumn<int>("factor");
        QTest::newRow("least size") << 1;
        QTest::newRow("twice the size") << 2;
    }
    // Checks the layout in two ways: first that no two visible controls overlap or leave the
    // window, then the exact place of one control for each way of being anchored. At factor 1
    // nothing has grown, and the same formulas must give the template's own places.
    void anchorsKeepEveryControlInsideAndApart() {
        QFETCH(int, factor);
        MainDlgFixture f;
        const QSize least = f.dlg->size();
        f.dlg->resize(least * factor);
        QCOMPARE(f.dlg->size(), least * factor);
        std::vector<QWidget*> controls;
        // Direct children only: the parts inside a combo box or the list have coordinates relative
        // to their parent and would be compared wrongly with the dialog's controls.
        for (QWidget* w : f.dlg->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            // Group boxes surround other controls and would count as overlapping with them.
            if (w->isHidden() || qobject_cast<QGroupBox*>(w)) continue;
            // The cast alone is not enough, because labels and the list are QFrames too; only the
            // shape tells the separator line from them.
            if (auto* frame = qobject_cast<QFrame*>(w);
                frame && frame->frameShape() == QFrame::HLine)
                continue;  // the separator line lies under nothing either
            controls.push_back(w);
        }
        QCOMPARE(controls.size(), std::size_t(32));  // the template's 35 less the three frames
        for (std::size_t i = 0; i < controls.size(); ++i) {
            const QRect a = controls[i]->geometry();
            QVERIFY2(f.dlg->rect().contains(a), qPrintable(controls[i]->objectName()));
            // Starting at i + 1 compares each pair once and no control with itself: 32 controls
            // make 496 pairs.
            for (std::size_t j = i + 1; j < controls.size(); ++j) {
                const QRect b = controls[j]->geometry();
                QVERIFY2(!a.intersects(b),
                         qPrintable(QString("%1 and %2 at %3,%4 and %5,%6")
                                        .arg(controls[i]->objectName(), controls[j]->objectName())
                                        .arg(a.x())
                                        .arg(a.y())
                                        .arg(b.x())
                                        .arg(b.y())));
            }
        }
        // The list takes all the room that the others do not.
        const int grownX = least.width() * (factor - 1);
        // What the window gained over its least size: nothing at factor 1, the whole least height
        // at factor 2.
        const int grownY = least.height() * (factor - 1);
        const QRect list = f.dlg->m_resultList.geometry();
        QCOMPARE(list.size(),
                 f.dlg->MapDialogRect(QRect(14, 111, 312, 105)).size() + QSize(grownX, grownY));
        // Only the top left corner is used, so the 1 by 1 size is a filler. The button keeps its
        // distance from the top left and must not move at either factor.
        QCOMPARE(f.dlg->GetDlgItem(IDC_COUNT)->pos(),
                 f.dlg->MapDialogRect(QRect(17, 11, 1, 1)).topLeft());
        // The distance to the right edge stays the same while the window grows. QRect::right() is
        // left + width - 1, but it stands on both sides, so the missing pixel cancels out.
        QCOMPARE(f.dlg->width() - f.dlg->GetDlgItem(IDC_BROWSE_FOLDER)->geometry().right(),
                 least.width() - f.dlg->MapDialogRect(QRect(271, 82, 12, 11)).right());
        QCOMPARE(f.dlg->height() - f.dlg->GetDlgItem(IDC_STATUS)->geometry().bottom(),
                 least.height() - f.dlg->MapDialogRect(QRect(15, 266, 309, 8)).bottom());
        // The counts share the added width, and this one must get at least a quarter of it. A
        // least width of 595 doubled adds 595 / 4 = 148 pixels to the template's 46 units.
        QVERIFY(f.dlg->GetDlgItem(IDC_BLANK_LINES)->width() >=
                f.dlg->MapDialogRect(QRect(0, 0, 46, 9)).width() + grownX / 4);
    }

    void sizeAndPlaceAreRememberedInTheProfile() {
        MainDlgFixture f;
        // Yes lets OnQuit go through; the placement must be in the profile by the time it returns.
        MessageBoxRecorder boxes(IDYES);
        // Larger than the least size on purpose, as a smaller one would be held to the minimum and
        // prove nothing.
        const QSize grown = f.dlg->size() + QSize(160, 90);
        f.dlg->resize(grown);
        f.dlg->move(40, 30);
        const QRect placed = f.dlg->geometry();
        f.dlg->OnQuit();
        QVERIFY(!GetProfileString("Main window", "Placement").isEmpty());

        // A second dialog stands for the next start. The fixture is still alive, so its profile
        // folder is there to be read.
        CMainDlg again;
        again.Create();
        QCOMPARE(again.geometry(), placed);
        // Beside the remembered folders, in the same profile.
        QVERIFY(QFile::exists(f.m_profileDir.filePath("tallix.ini")));
    }

    void startUpTexts() {
        MainDlgFixture f;
        const QStringList presets = {"All source files",
                                     "*.c;*.cpp;*.cxx;*.h;*.rc",
                                     "*.c;*.cpp;*.cxx;*.tli;*.h;*.tlh;*.rc",
                                     "*.c",
                                     "*.cpp",
                                     "*.h",
                                     "*.c;*.cpp;*.cxx;",
                                     "*.tli;*.h;*.tlh;*.rc",
                                     "*.rc",
                                     "*.java",
                                     "*.frm;*.bas;*.ctl;*.cls",
                                     "*.asp",
                                     "*.jsp",
                                     "*.sql"};
        QComboBox* pattern = f.Combo(IDC_PATTERN);
        QStringList items;
        for (int i = 0; i < pattern->count(); ++i) items << pattern->itemText(i);
        QCOMPARE(items, presets);
        // The presets fill the list but not the edit field. QComboBox makes the first item added
        // to an empty box current, so an empty text has to be arranged after filling.
        // enterPressesCount relies on it.
        QCOMPARE(pattern->currentText(), QString());
        QCOMPARE(f.Combo(IDC_FOLDER)->currentText(), QString());
        QVERIFY(f.dlg->GetDlgItemAs<QCheckBox>(IDC_SUBFOLDERS)->isChecked());
        QCOMPARE(f.Text(IDC_STATUS), QString("Thank you for using Tallix ver1.1"));
        QCOMPARE(f.Text(IDC_COUNT), QString("Count"));
        for (int id : {IDC_FILES, IDC_SIZE, IDC_TOTAL_LINES, IDC_CODE_LINES, IDC_COMMENT_LINES,
                       IDC_BLANK_LINES})
            QCOMPARE(f.Text(id), QString());

        const QHeaderView* header = f.dlg->m_resultList.horizontalHeader();
        const QStringList headings = {"File Name",     "Path Name",   "Total Lines", "Code Lines",
                                      "Comment Lines", "Blank Lines", "Type"};
        QCOMPARE(header->count(), 7);
        int nWidths = 0;
        for (int i = 0; i < 7; ++i) {
            QCOMPARE(header->model()->headerData(i, Qt::Horizontal).toString(), headings[i]);
            // Every heading whole, the counts' as wide as their headings with the sort mark,
            // the others at least as wide as the template's list made them.
            QCOMPARE(f.dlg->m_resultList.PaintedHeading(i), headings[i]);
            // Columns 2 to 5 hold the four counts; the names, paths and types need room for longer
            // text.
            if (i >= 2 && i <= 5) {
                QCOMPARE(header->sectionSize(i), header->sectionSizeHint(i));
            } else {
                QVERIFY(header->sectionSize(i) >= 120);
            }
            nWidths += header->sectionSize(i);
        }
        // Together the columns reach the right edge of the list, leaving no empty strip beside the
        // last one.
        QVERIFY(nWidths >= f.dlg->m_resultList.viewport()->width());
        QVERIFY(f.dlg->m_resultList.showGrid());
        QCOMPARE(f.dlg->m_resultList.selectionBehavior(), QAbstractItemView::SelectRows);

        // The log goes beside the executable, or wherever the shared rule puts it.
        QVERIFY(QString::fromStdString(f.dlg->Settings().logPath).endsWith("/log.txt"));
        QCOMPARE(f.dlg->Settings().method, MixedLineMethod::kBoth);
        QVERIFY(!f.dlg->IsWorkerRunning());
    }

    void systemMenuCarriesTheSummaryAndAboutItems() {
        MainDlgFixture f;
        const auto& items = f.dlg->GetSystemMenuItems();
        QCOMPARE(items.size(), std::size_t(6));
        // Id 0 is how a separator appears in the list of items, so the commands begin at index 1.
        QCOMPARE(items[0].first, 0u);  // the separator
        QCOMPARE(items[1].first, IDM_SUMMARY);
        QCOMPARE(items[1].second, QString("Summary"));
        QCOMPARE(items[2].first, IDM_HISTORY);
        QCOMPARE(items[2].second, QString("History…"));
        QCOMPARE(items[3].first, IDM_COMPARE);
        QCOMPARE(items[3].second, QString("Compare with…"));
        QCOMPARE(items[4].first, IDM_CLEAR_COMPARISON);
        QCOMPARE(items[4].second, QString("Clear comparison"));
        QCOMPARE(items[5].first, IDM_ABOUTBOX);
        QCOMPARE(items[5].second, QString("About Tallix(&A)..."));
    }

    void iconsAnimateWithoutPilingUp() {
        MainDlgFixture f;
        QVERIFY(f.dlg->IsTimerRunning(IDT_WINDOW_ICON));
        QVERIFY(!f.dlg->IsTimerRunning(IDT_BUSY));
        QSignalSpy iconChanges(f.dlg.get(), &QWidget::windowIconChanged);
        // Two rounds of ten frames and one more make 21 changes, index 0 to 20. The 20 seconds are
        // a limit, not a delay: the wait ends with the 21st change.
        QVERIFY(QTest::qWaitFor([&] { return iconChanges.size() >= 21; }, 20000));
        // Ten frames, loaded once: the cycle comes back to the very same icons.
        QSet<qint64> distinct;
        for (int i = 0; i < 21; ++i) {
            // A cacheKey names the contents of one QIcon. Icons loaded anew in each round would
            // bring new keys and make more than ten.
            distinct.insert(iconChanges[i].front().value<QIcon>().cacheKey());
        }
        QCOMPARE(distinct.size(), 10);
        // Index 20 lies two full rounds after index 0, so it must show the same frame.
        QCOMPARE(iconChanges[20].front().value<QIcon>().cacheKey(),
                 iconChanges[0].front().value<QIcon>().cacheKey());
    }

    void quitAsksFirst_data() {
        QTest::addColumn<int>("way");
        QTest::newRow("Quit button") << 0;
        QTest::newRow("Esc") << 1;
        QTest::newRow("close box") << 2;
        QTest::newRow("system menu Close") << 3;
    }
    void quitAsksFirst() {
        QFETCH(int, way);
        MainDlgFixture f;
        MessageBoxRecorder boxes(IDNO);
        // Each way is taken twice, first answered No and then Yes, so the choice is kept in one
        // lambda.
        auto quit = [&] {
            switch (way) {
                case 0:
                    QTest::mouseClick(f.dlg->GetDlgItemAs<QAbstractButton>(IDC_QUIT),
                                      Qt::LeftButton);
                    break;
                case 1:
                    QTest::keyClick(f.dlg.get(), Qt::Key_Escape);
                    break;
                case 2:
                    f.dlg->close();
                    break;
                case 3:
                    f.dlg->SendSysCommand(SC_CLOSE);
                    break;
            }
        };
        quit();
        // Exactly one question: a way that passed through two handlers would ask twice.
        QCOMPARE(boxes.boxes.size(), std::size_t(1));
        QCOMPARE(boxes.boxes[0].strText, QString("Are you sure to quit counting?"));
        QCOMPARE(boxes.boxes[0].strTitle, QString("Tallix Message"));
        QCOMPARE(boxes.boxes[0].nType, unsigned(MB_YESNO));
        QVERIFY(f.dlg->isVisible());  // No keeps the dialog open
        QVERIFY(f.dlg->IsTimerRunning(IDT_WINDOW_ICON));

        // The recorder stays in place and keeps the first box, so the count goes on to 2 after the
        // second try.
        boxes.Answer(IDYES);
        quit();
        QCOMPARE(boxes.boxes.size(), std::size_t(2));
        QVERIFY(!f.dlg->isVisible());
        // All four ways end in the same result, so a caller cannot tell which one was used.
        QCOMPARE(f.dlg->result(), IDCANCEL);
        QVERIFY(!f.dlg->IsTimerRunning(IDT_WINDOW_ICON));
    }

    void enterPressesCount() {
        MainDlgFixture f;
        MessageBoxRecorder boxes;
        // The key goes to the edit field inside the combo box, where a user would press it, and
        // has to get from there to the Count button.
        f.Combo(IDC_PATTERN)->lineEdit()->setFocus();
        QTest::keyClick(f.Combo(IDC_PATTERN)->lineEdit(), Qt::Key_Return);
        // Count ran: with nothing typed it refuses with the pattern message.
        QCOMPARE(boxes.boxes.size(), std::size_t(1));
        QCOMPARE(boxes.boxes[0].strText, QString("Please input file name or extension to count!"));
        QCOMPARE(f.Combo(IDC_PATTERN)->count(), 14);  // Enter added nothing to the list
    }
};

// Supplies main() with a QApplication. The moc file is included below because the Q_OBJECT class
// is defined in this source file and not in a header.
QTEST_MAIN(MainDialogTest)
#include "main_dialog_test.moc"
