// The artwork in a dark palette: the dark strokes of the tool icons follow the palette's text
// colour, so that Count's tally marks and Quit's door do not vanish into a dark window.
#include "gui/controls/IconButton.h"
#include "gui/res/ResourceIds.h"
#include "gui/ui/Resources.h"

#include <QApplication>
#include <QPalette>
#include <QTest>

namespace {

const QColor kInk(0x22, 0x32, 0x4a);       // the artwork's own dark strokes
const QColor kDarkText(0xf4, 0xc2, 0xff);  // light, and no colour of the artwork

QPalette DarkPalette() {
    QPalette palette = QApplication::palette();
    palette.setColor(QPalette::Window, QColor(0x2b, 0x2b, 0x2b));
    palette.setColor(QPalette::WindowText, kDarkText);
    palette.setColor(QPalette::Base, QColor(0x1e, 0x1e, 0x1e));
    palette.setColor(QPalette::Text, kDarkText);
    return palette;
}

bool Near(QColor a, QColor b) {
    return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) +
               std::abs(a.blue() - b.blue()) <
           24;
}

// The opaque pixels of the image close to colour.
int PixelsNear(const QImage& image, QColor color) {
    int n = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor pixel = image.pixelColor(x, y);
            if (pixel.alpha() == 255 && Near(pixel, color)) ++n;
        }
    }
    return n;
}

}  // namespace

class DarkPaletteTest : public QObject {
    Q_OBJECT

private slots:
    void init() { m_light = QApplication::palette(); }
    void cleanup() { QApplication::setPalette(m_light); }

    void darkStrokesFollowTheTextColour_data() {
        QTest::addColumn<int>("icon");
        QTest::addColumn<QColor>("colour");  // one of its colours, which stays
        QTest::newRow("Count") << IDI_COUNT << QColor(0x2e, 0x9d, 0x57);
        QTest::newRow("Quit") << IDI_QUIT << QColor(0xd6, 0x45, 0x41);
        QTest::newRow("Summary") << IDI_SUMMARY << QColor(0xee, 0xa2, 0x1b);
        QTest::newRow("Save") << IDI_SAVE << QColor(0x2f, 0x6f, 0xd6);
    }
    void darkStrokesFollowTheTextColour() {
        QFETCH(int, icon);
        QFETCH(QColor, colour);
        const QImage light = LoadIconPixmap(icon, 32).toImage();
        const int inked = PixelsNear(light, kInk);
        QVERIFY(inked > 20);
        QCOMPARE(PixelsNear(light, kDarkText), 0);

        QApplication::setPalette(DarkPalette());
        const QImage dark = LoadIconPixmap(icon, 32).toImage();
        QCOMPARE(PixelsNear(dark, kInk), 0);
        QVERIFY(PixelsNear(dark, kDarkText) >= inked * 9 / 10);
        // The colours of the artwork stay as they are, but where they meet the strokes.
        QVERIFY(PixelsNear(light, colour) > 20);
        QVERIFY(PixelsNear(dark, colour) > PixelsNear(light, colour) / 2);
        QCOMPARE(LoadIconResource(icon).pixmap(32, 32).toImage(), dark);
    }

    void aButtonDrawsItsIconAgainWhenThePaletteChanges() {
        QWidget window;
        auto* pButton = new CRoundIconButton(QStringLiteral("Count"), &window);
        pButton->resize(90, 46);
        pButton->LoadIcons(IDI_COUNT, 0);
        pButton->setFocusPolicy(Qt::NoFocus);  // the style's focus mark has colours of its own
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QVERIFY(PixelsNear(pButton->grab().toImage(), kInk) > 20);

        QApplication::setPalette(DarkPalette());
        QCoreApplication::processEvents();  // the widgets take the palette as it spreads
        const QImage dark = pButton->grab().toImage();
        QCOMPARE(PixelsNear(dark, kInk), 0);
        QVERIFY(PixelsNear(dark, kDarkText) > 20);
    }

private:
    QPalette m_light;
};

QTEST_MAIN(DarkPaletteTest)
#include "dark_palette_test.moc"
