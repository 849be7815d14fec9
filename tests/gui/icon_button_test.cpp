// The icon button: colour shifting, setter results, hot tracking with its enter sound, the
// press shift, double clicks and what a paint shows in each state.
#include <QtTest>

#include "core/run/KnownExtensions.h"
#include "gui/controls/IconButton.h"
#include "gui/res/ResourceIds.h"
#include "gui/ui/Resources.h"
#include "gui/ui/Sound.h"

#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace {

// The expected colours below are worked out from this one: lightened by 30 it becomes (242, 238,
// 230). Changing it means changing those numbers too.
const QColor kFace(212, 208, 200);

// A main-dialog button as the dialog configures it, in a palette with a known face colour.
std::unique_ptr<CRoundIconButton> MakeButton(const QString& caption = QStringLiteral("Count"),
                                             QColor face = kFace) {
    auto button = std::make_unique<CRoundIconButton>(caption);
    QPalette palette = button->palette();
    palette.setColor(QPalette::Window, face);
    palette.setColor(QPalette::WindowText, Qt::black);
    // The palette must be set before ShiftColor, because a change of the face or text colour puts
    // every slot back to its starting colour and would undo the lightening.
    button->setPalette(palette);
    // The height of 46 leaves 14 pixels around a 32-pixel icon, which puts the icon's top at 7.
    button->resize(90, 46);
    button->LoadIcons(IDI_COUNT, 0);
    button->ShiftColor(CIconButton::kHotBackground, 30, true);
    button->SetRoundFrame(true, true);
    // The second argument tells the click sound (true) from the enter sound (false); the third is
    // the asynchronous flag that reaches the sound hook.
    button->SetSound(IDW_HOVER, false, true);
    button->LoadHoverCursor(IDU_HAND, true);
    return button;
}

// The event goes straight to the widget and is handled before the call returns, so the hot state
// can be checked on the next line, whatever the real pointer is doing. A move names no button of
// its own; the buttons argument says which ones are held meanwhile.
void Move(QWidget& widget, QPoint pos, Qt::MouseButtons buttons = Qt::NoButton) {
    QMouseEvent event(QEvent::MouseMove, QPointF(pos), QPointF(widget.mapToGlobal(pos)),
                      Qt::NoButton, buttons, Qt::NoModifier);
    QApplication::sendEvent(&widget, &event);
}

void Leave(QWidget& widget) {
    QEvent event(QEvent::Leave);
    QApplication::sendEvent(&widget, &event);
}

// The held buttons are those after the event, as Qt reports them: the left button is down during a
// press or a double click and no longer down in its release.
void Mouse(QWidget& widget, QEvent::Type type, QPoint pos) {
    const Qt::MouseButtons held =
        type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(Qt::LeftButton);
    QMouseEvent event(type, QPointF(pos), QPointF(widget.mapToGlobal(pos)), Qt::LeftButton, held,
                      Qt::NoModifier);
    QApplication::sendEvent(&widget, &event);
}

}  // namespace

// Sounds are recorded through a hook instead of being played, so the tests can count them and need
// no audio device. Hover, press and focus are set off by synthetic events or direct calls, and the
// painted result is read from a grab.
class IconButtonTest : public QObject {
    Q_OBJECT

private:
    // The sound's id and its asynchronous flag, in the order in which the sounds were asked for.
    std::vector<std::pair<int, bool>> m_sounds;
    // Optional, so that the override can be put in place and taken away around every test function
    // without rebuilding the fixture.
    std::optional<CHookOverride<void(int, bool)>> m_soundOverride;

private slots:
    // Qt Test calls this before each test function and each data row, so no test sees the sounds
    // of an earlier one.
    void init() {
        m_sounds.clear();
        m_soundOverride.emplace(SoundHook(),
                                [this](int id, bool async) { m_sounds.emplace_back(id, async); });
    }
    // Runs after a failed test too, so the hook never outlives the test that recorded through it.
    void cleanup() { m_soundOverride.reset(); }

    // Result 0 is success, 3 a slot out of range and 5 a shift out of range; after a refusal the
    // colour is unchanged. One common shift applies to all three channels and is cut to what the
    // tightest channel allows, which keeps the differences between them.
    void shiftColor_data() {
        QTest::addColumn<int>("slot");
        QTest::addColumn<int>("shift");
        QTest::addColumn<QColor>("before");
        QTest::addColumn<int>("result");
        QTest::addColumn<QColor>("after");
        QTest::newRow("lighten") << 0 << 30 << QColor(212, 208, 200) << 0 << QColor(242, 238, 230);
        // Red has only 255 - 236 = 19 left, so all three channels move by 19 instead of 30: 233
        // becomes 252 and 216 becomes 235.
        QTest::newRow("red limits the shift")
            << 0 << 30 << QColor(236, 233, 216) << 0 << QColor(255, 252, 235);
        // Red reaches 0 after 20, so the darkening by 30 is cut to 20 for green and blue as well.
        QTest::newRow("darken, red limits")
            << 2 << -30 << QColor(20, 100, 200) << 0 << QColor(0, 80, 180);
        QTest::newRow("white stays white")
            << 4 << 200 << QColor(Qt::white) << 0 << QColor(Qt::white);
        // A shift of -255 is still in range; it is cut to the 30 that blue has to give.
        QTest::newRow("blue limits the darkening")
            << 0 << -255 << QColor(90, 60, 30) << 0 << QColor(60, 30, 0);
        QTest::newRow("zero shift") << 0 << 0 << QColor(1, 2, 3) << 0 << QColor(1, 2, 3);
        QTest::newRow("slot 6") << 6 << 30 << QColor(212, 208, 200) << 3 << QColor(212, 208, 200);
        QTest::newRow("slot -1") << -1 << 30 << QColor(212, 208, 200) << 3 << QColor(212, 208, 200);
        QTest::newRow("shift 256")
            << 0 << 256 << QColor(212, 208, 200) << 5 << QColor(212, 208, 200);
        QTest::newRow("shift -256")
            << 0 << -256 << QColor(212, 208, 200) << 5 << QColor(212, 208, 200);
    }
    void shiftColor() {
        QFETCH(int, slot);
        QFETCH(int, shift);
        QFETCH(QColor, before);
        QFETCH(int, result);
        QFETCH(QColor, after);
        // Every slot starts from the face or text colour; give the face the colour under test.
        CIconButton button;
        // Both roles get the same colour, so one expected value serves every slot, whether it
        // holds a background or a text colour.
        QPalette palette = button.palette();
        palette.setColor(QPalette::Window, before);
        palette.setColor(QPalette::WindowText, before);
        button.setPalette(palette);

        QCOMPARE(button.ShiftColor(slot, shift, true), result);
        // Checks that the shift touched its own slot only. A refused slot such as -1 or 6 matches
        // no index here, so every slot must still hold the old colour.
        for (int s = 0; s < CIconButton::kColorSlots; ++s) {
            QCOMPARE(button.GetColor(s), s == slot ? after : before);
        }
    }

    void systemColourChangeResetsSlots() {
        auto button = MakeButton();
        QCOMPARE(button->GetColor(CIconButton::kHotBackground), QColor(242, 238, 230));

        // A palette change that leaves face and text alone keeps the lightening.
        QPalette palette = button->palette();
        // Highlight is neither the face nor the text colour, so the button must not take this for
        // a change of its own colours.
        palette.setColor(QPalette::Highlight, Qt::red);
        button->setPalette(palette);
        QCOMPARE(button->GetColor(CIconButton::kHotBackground), QColor(242, 238, 230));

        palette.setColor(QPalette::Window, QColor(100, 110, 120));
        palette.setColor(QPalette::WindowText, Qt::white);
        button->setPalette(palette);
        // Even slots hold backgrounds and go back to the face colour, odd slots hold text colours
        // and go back to the text colour. The earlier lightening of the hot background is gone.
        for (int slot = 0; slot < CIconButton::kColorSlots; ++slot) {
            QCOMPARE(button->GetColor(slot),
                     slot % 2 == 0 ? QColor(100, 110, 120) : QColor(Qt::white));
        }
    }

    // Each setter answers with a result code, and the state behind it is checked as well where the
    // button shows it.
    void setterResults() {
        CRoundIconButton button(QStringLiteral("Save"));
        QCOMPARE(button.LoadIcons(IDI_SAVE, 0), CIconButton::kDone);
        QCOMPARE(button.LoadIcons(IDI_SAVE, CIconButton::kGreyIdleIcon), CIconButton::kDone);
        QCOMPARE(button.SetPressStyle(1, false), CIconButton::kDone);
        QCOMPARE(button.SetPressStyle(2, false), CIconButton::kBadStyle);
        QCOMPARE(button.SetRoundFrame(true, false), CIconButton::kDone);
        QVERIFY(button.IsRoundFrame());
        QCOMPARE(button.SetSound(IDW_HOVER, true, true), CIconButton::kDone);

        QCOMPARE(button.LoadHoverCursor(IDU_HAND, true), CIconButton::kDone);
        QVERIFY(button.HasHoverCursor());
        QVERIFY(button.testAttribute(Qt::WA_SetCursor));
        QVERIFY(!button.cursor().pixmap().isNull());

        // A cursor that cannot be loaded does not leave the former one in place: the button goes
        // back to having none.
        QCOMPARE(button.LoadHoverCursor(99999, true), CIconButton::kLoadFailed);
        QVERIFY(!button.HasHoverCursor());
        QVERIFY(button.cursor().pixmap().isNull());

        // Loads a cursor again, so that id 0 has something to clear. Clearing counts as success,
        // unlike the unknown id above.
        button.LoadHoverCursor(IDU_HAND, false);
        QCOMPARE(button.LoadHoverCursor(0, true), CIconButton::kDone);
        QVERIFY(!button.HasHoverCursor());
        QVERIFY(button.cursor().pixmap().isNull());
    }

    void iconPlacementAndMissingIcon() {
        auto button = MakeButton();
        // The icon and caption rectangles are those of the last paint, so a grab has to come
        // before reading them, and again after every change.
        button->grab();
        // Margin 3 from the left edge, centred vertically, at the icon's own 32x32.
        QCOMPARE(button->LastIconRect(), QRect(3, 7, 32, 32));
        // The caption starts after the icon and a second margin: 3 + 32 + 3 = 38.
        QVERIFY(button->LastCaptionRect().left() >= 38);

        // An unknown icon leaves the caption alone, centred in the whole button.
        QCOMPARE(button->LoadIcons(99999, 0), CIconButton::kDone);
        button->grab();
        QVERIFY(button->LastIconRect().isEmpty());
        const QRect caption = button->LastCaptionRect();
        // One pixel of slack, because the centre of a rectangle in whole pixels is rounded.
        QVERIFY(qAbs(caption.center().x() - button->rect().center().x()) <= 1);
    }

    void longCaptionWrapsCentredRightOfIcon() {
        auto button = MakeButton(QStringLiteral("Count every line"));
        button->grab();
        const QRect caption = button->LastCaptionRect();
        // The room left for the caption: 90 - 38 = 52 pixels wide and the full height of the
        // button.
        const QRect area(38, 0, button->width() - 38, button->height());
        QVERIFY2(caption.height() >= 2 * button->fontMetrics().height(), "caption not wrapped");
        QVERIFY(qAbs(caption.center().x() - area.center().x()) <= 1);
        QVERIFY(qAbs(caption.center().y() - area.center().y()) <= 1);
    }

    // A word longer than the room right of the icon is not cut: it is drawn smaller.
    void longWordIsDrawnSmallerNotCut() {
        auto button = MakeButton(QStringLiteral("Summarising"));
        // Room right of the icon (38 pixels in) for most of the word.
        button->resize(38 + button->fontMetrics().horizontalAdvance("Summarising") * 4 / 5, 46);
        button->grab();
        const QRect caption = button->LastCaptionRect();
        QVERIFY2(
            caption.left() >= button->LastIconRect().right() && caption.right() <= button->width(),
            qPrintable(QString("%1..%2").arg(caption.left()).arg(caption.right())));
        // The button's own font still measures the word wider than it was drawn, so the smaller
        // size was used for the painting alone.
        QVERIFY(button->fontMetrics().horizontalAdvance("Summarising") > caption.width());
        QVERIFY(caption.height() < 2 * button->fontMetrics().height());  // one line
    }

    // Only the step from idle to hot plays the sound. Three moves inside give one sound, and
    // another comes only after the pointer has left and entered again.
    void hotTrackingPlaysSoundOncePerEntry() {
        auto button = MakeButton();
        QVERIFY(!button->IsHot());

        Move(*button, {10, 10});
        QVERIFY(button->IsHot());
        Move(*button, {20, 12});
        Move(*button, {30, 14});
        QCOMPARE(m_sounds, (std::vector<std::pair<int, bool>>{{IDW_HOVER, true}}));

        Leave(*button);
        QVERIFY(!button->IsHot());
        Move(*button, {12, 12});
        QVERIFY(button->IsHot());
        QCOMPARE(m_sounds.size(), size_t(2));

        // A move reported outside the button (while it holds the mouse) ends the hot look.
        Move(*button, {-5, 12});
        QVERIFY(!button->IsHot());
    }

    // A pointer dragged in with the button held belongs to an action begun elsewhere, so it brings
    // neither the hot look nor the sound until a move arrives with no button held.
    void enteringWithLeftButtonHeldIsNotHot() {
        auto button = MakeButton();
        Move(*button, {10, 10}, Qt::LeftButton);
        Move(*button, {12, 10}, Qt::LeftButton);
        QVERIFY(!button->IsHot());
        QVERIFY(m_sounds.empty());

        Move(*button, {14, 10});
        QVERIFY(button->IsHot());
        QCOMPARE(m_sounds.size(), size_t(1));

        // Once hot, holding the button down keeps the hot look.
        Move(*button, {16, 10}, Qt::LeftButton);
        QVERIFY(button->IsHot());
    }

    void hotLookPainting() {
        // No caption, so that no letters fall on the sampled pixels. The icon covers x from 3 to
        // 34: x = 2 lies between outline and icon, and the middle of the top edge, x = 45, is
        // clear of it.
        auto button = MakeButton(QString());
        const QImage idle = button->grab().toImage();
        const int midY = button->height() / 2;
        QCOMPARE(idle.pixelColor(0, midY), kFace);
        QCOMPARE(idle.pixelColor(2, midY), kFace);

        Move(*button, {10, 10});
        const QImage hot = button->grab().toImage();
        QCOMPARE(hot.pixelColor(0, midY), QColor(Qt::black));
        QCOMPARE(hot.pixelColor(button->width() - 1, midY), QColor(Qt::black));
        QCOMPARE(hot.pixelColor(button->width() / 2, 0), QColor(Qt::black));
        QCOMPARE(hot.pixelColor(2, midY), QColor(242, 238, 230));
        // Rounded: the very corner is not part of the outline.
        QVERIFY(hot.pixelColor(0, 0) != QColor(Qt::black));

        button->SetRoundFrame(false, true);
        // With the round frame off the outline runs through the corner pixel, which the rounded
        // one leaves out.
        QCOMPARE(button->grab().toImage().pixelColor(0, 0), QColor(Qt::black));
    }

    void idleButtonShowsItsParent() {
        QWidget parent;
        parent.resize(100, 60);
        QPalette shade = parent.palette();
        shade.setColor(QPalette::Window, QColor(200, 220, 240));
        parent.setPalette(shade);
        parent.setAutoFillBackground(true);
        auto button = MakeButton(QString());
        button->setParent(&parent);
        // MakeButton's face colour, set again now that the parent's palette has reached it.
        QPalette palette = button->palette();
        palette.setColor(QPalette::Window, kFace);
        button->setPalette(palette);
        button->move(10, 5);

        // The point (12, 30) of the parent is (2, 25) in the button, left of the icon, so it shows
        // background only. The parent's colour appears there although the button has a face colour
        // of its own.
        QCOMPARE(parent.grab().toImage().pixelColor(12, 30), QColor(200, 220, 240));
        // A changed idle colour is painted.
        button->ShiftColor(CIconButton::kIdleBackground, 30, true);
        QCOMPARE(parent.grab().toImage().pixelColor(12, 30), QColor(242, 238, 230));
    }

    // The pressed rectangles are compared with the idle ones, so the test holds whatever the font
    // makes of the caption. The default style moves both by one pixel right and down; style 1
    // moves the icon two pixels straight down.
    void pressShiftsIconAndCaption() {
        auto button = MakeButton();
        button->grab();
        const QRect icon = button->LastIconRect();
        const QRect caption = button->LastCaptionRect();

        button->setDown(true);
        button->grab();
        QCOMPARE(button->LastIconRect(), icon.translated(1, 1));
        QCOMPARE(button->LastCaptionRect(), caption.translated(1, 1));

        button->SetPressStyle(1, true);
        button->grab();
        QCOMPARE(button->LastIconRect(), icon.translated(0, 2));
    }

    // The focus shows as on every other control, in the style's own way, while the button holds
    // it, however it came there; the icon and caption stay where they were.
    void focusedButtonShowsTheFocusMark() {
        QWidget dialog;
        auto* first = new CRoundIconButton(QStringLiteral("Count"), &dialog);
        auto* second = new CRoundIconButton(QStringLiteral("Save"), &dialog);
        second->move(0, 50);
        for (CRoundIconButton* b : {first, second}) {
            b->resize(66, 46);
            b->LoadIcons(IDI_COUNT, 0);
            b->ShiftColor(0, 30, true);
        }
        dialog.show();
        QApplication::setActiveWindow(&dialog);
        // A widget has the keyboard focus only in the active window, so focus checks made before
        // this would fail.
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        // The focus is put on the second button first, so that the first is grabbed once without
        // it for comparison.
        second->setFocus(Qt::MouseFocusReason);
        const QImage unfocused = first->grab().toImage();
        const QRect icon = first->LastIconRect();
        first->setFocus(Qt::MouseFocusReason);
        QVERIFY(first->hasFocus());
        const QImage focused = first->grab().toImage();
        QVERIFY(focused != unfocused);
        QCOMPARE(first->LastIconRect(), icon);
        second->setFocus(Qt::TabFocusReason);
        // Once the focus has gone the picture must match the first one pixel for pixel, with no
        // trace of the mark left.
        QCOMPARE(first->grab().toImage(), unfocused);
    }

    // The pointer never leaves in this test, so the hot look must end through the disabling
    // itself. Qt passes the focus on to the next widget that accepts it.
    void disablingEndsHotLookAndMovesFocus() {
        QWidget dialog;
        auto* first = new CRoundIconButton(QStringLiteral("Count"), &dialog);
        auto* second = new CRoundIconButton(QStringLiteral("Save"), &dialog);
        second->move(0, 50);
        dialog.show();
        QApplication::setActiveWindow(&dialog);
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        first->setFocus();
        Move(*first, {5, 5});
        QVERIFY(first->IsHot());

        first->setEnabled(false);
        QVERIFY(!first->IsHot());
        QVERIFY(second->hasFocus());
    }

    void doubleClickActsAsTwoClicks_data() {
        QTest::addColumn<QList<int>>("events");
        // As Windows reports it, and as Qt does (a press before the double-click event).
        QTest::newRow("double-click replaces the second press")
            << QList<int>{QEvent::MouseButtonPress, QEvent::MouseButtonRelease,
                          QEvent::MouseButtonDblClick, QEvent::MouseButtonRelease};
        // Three events here press the button but only two release it; the clicks follow the
        // releases, so both rows expect two.
        QTest::newRow("double-click after the second press") << QList<int>{
            QEvent::MouseButtonPress, QEvent::MouseButtonRelease, QEvent::MouseButtonPress,
            QEvent::MouseButtonDblClick, QEvent::MouseButtonRelease};
    }
    void doubleClickActsAsTwoClicks() {
        QFETCH(QList<int>, events);
        auto button = MakeButton();
        QSignalSpy clicks(button.get(), &QAbstractButton::clicked);
        for (int type : events) Mouse(*button, QEvent::Type(type), {20, 20});
        QCOMPARE(clicks.count(), 2);
    }

    void artworkIsComplete_data() {
        QTest::addColumn<int>("id");
        QTest::addColumn<int>("size");
        QTest::newRow("application") << IDI_MAIN << 32;
        QTest::newRow("application, small") << IDI_MAIN_SMALL << 16;
        // Both ranges of frames are checked id by id, so a single missing picture is reported
        // under its own number.
        for (int id = 144; id <= 150; ++id) QTest::addRow("busy frame %d", id) << id << 32;
        for (int id = 169; id <= 178; ++id) QTest::addRow("window frame %d", id) << id << 16;
        for (int id : {IDI_SAVE, IDI_COUNT, IDI_QUIT, IDI_ABOUT, IDI_STOP, IDI_SETTING})
            QTest::addRow("button %d", id) << id << 32;
    }
    void artworkIsComplete() {
        QFETCH(int, id);
        QFETCH(int, size);
        QCOMPARE(IconResourceSize(id), QSize(size, size));
        QVERIFY(!LoadIconResource(id).isNull());
        const QImage image = LoadIconPixmap(id, size).toImage();
        // The pixmap holds device pixels, so the icon's size is multiplied by the ratio of the
        // screen: 32 becomes 64 at a ratio of 2.
        QCOMPARE(image.size(), QSize(size, size) * image.devicePixelRatio());
        // An icon may be hollow in the middle, so one visible pixel at either of two points is
        // enough; for 32 pixels these are (16, 16) and (10, 10).
        QVERIFY2(image.pixelColor(image.width() / 2, image.height() / 2).alpha() > 0 ||
                     image.pixelColor(image.width() / 3, image.height() / 3).alpha() > 0,
                 "icon renders empty");
    }

    void cursorSoundAndFileTypes() {
        const QCursor hand = LoadCursorResource(IDU_HAND);
        QCOMPARE(hand.pixmap().size(), QSize(32, 32));
        QCOMPARE(hand.hotSpot(), QPoint(10, 1));
        // The hot spot is on the fingertip's outline.
        QCOMPARE(hand.pixmap().toImage().pixelColor(10, 1), QColor(Qt::black));
        QVERIFY(LoadCursorResource(99999).pixmap().isNull());

        QFile wave(QStringLiteral(":/sounds/%1.wav").arg(IDW_HOVER));
        QVERIFY(wave.open(QIODevice::ReadOnly));
        // The plain PCM form of a WAV file has a header of 44 bytes with its fields at fixed
        // offsets, which the checks below rely on.
        const QByteArray header = wave.read(44);
        QCOMPARE(header.left(4), QByteArray("RIFF"));
        QCOMPARE(header.mid(8, 8), QByteArray("WAVEfmt "));
        // Reads two bytes with the low one first. The casts to quint8 keep a byte above 127 from
        // turning negative. The rate takes two such halves: 0x5622 and 0 make 22050.
        auto le16 = [&](int at) { return quint8(header[at]) | quint8(header[at + 1]) << 8; };
        QCOMPARE(le16(20), 1);  // PCM
        QCOMPARE(le16(22), 1);  // mono
        QCOMPARE(le16(24) | le16(26) << 16, 22050);
        QCOMPARE(le16(34), 8);  // bits per sample

        // The picture shown for a family without artwork of its own. Each known family must differ
        // from it, which is how a forgotten icon is noticed, as the loader returns this one for an
        // unknown name.
        const QImage other = LoadFileTypeIcon(QStringLiteral("other")).pixmap(16).toImage();
        for (const KnownExtension& known : KnownExtensions()) {
            // An extension without a family has no artwork to check.
            if (known.iconFamily.empty()) continue;
            // The length is passed along with the pointer, so the name need not end in a null
            // character.
            const QString family =
                QString::fromLatin1(known.iconFamily.data(), qsizetype(known.iconFamily.size()));
            const QIcon icon = LoadFileTypeIcon(family);
            QVERIFY2(!icon.isNull(), qPrintable(family));
            QVERIFY2(icon.pixmap(16).toImage() != other, qPrintable(family));
        }
        QCOMPARE(LoadFileTypeIcon(QStringLiteral("cobol")).pixmap(16).toImage(), other);
    }

    void clickSoundPlaysOnClickOnly() {
        auto button = MakeButton();
        // Id 0 takes away the enter sound that MakeButton set, so anything recorded from here on
        // comes from the click.
        button->SetSound(0, false, true);
        button->SetSound(IDW_HOVER, true, false);
        Move(*button, {10, 10});
        QVERIFY(m_sounds.empty());
        QTest::mouseClick(button.get(), Qt::LeftButton, {}, {20, 20});
        // The false shows that the click sound keeps the flag given to SetSound for it, separate
        // from the one for the enter sound.
        QCOMPARE(m_sounds, (std::vector<std::pair<int, bool>>{{IDW_HOVER, false}}));
    }
};

QTEST_MAIN(IconButtonTest)
#include "icon_button_test.moc"
