// On a screen of twice the density: the icons and the credits are drawn with a device pixel
// for every pixel of the screen, not drawn at their own size and blown up.
#include "MainDlgFixture.h"

#include "gui/controls/CreditsScroller.h"
#include "gui/ui/Resources.h"
#include "gui/ui/StaticIcon.h"
#include "gui/res/ResourceIds.h"

#include <QApplication>

namespace {

// The pixmap covers size device-independent pixels with twice as many device pixels.
bool IsDrawnAtTwice(const QPixmap& pixmap, int nSize) {
    return !pixmap.isNull() && pixmap.devicePixelRatio() == 2.0 &&
           pixmap.size() == QSize(2 * nSize, 2 * nSize);
}

}  // namespace

class HighDensityTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { QCOMPARE(qApp->devicePixelRatio(), 2.0); }

    void iconsAreDrawnFromTheirSourcesAtTheScreensDensity() {
        MainDlgFixture f;
        QVERIFY(IsDrawnAtTwice(f.dlg->m_busyIcon.pixmap(), 32));
        QVERIFY(IsDrawnAtTwice(LoadIconPixmap(IDI_COUNT, 32), 32));          // a button's icon
        QVERIFY(IsDrawnAtTwice(GetFileTypeIcon("a.c").pixmap(16, 16), 16));  // a row's icon
        // A button paints its icon at the density of the window it is in.
        const QPixmap button = f.dlg->m_btnCount.grab();
        QCOMPARE(button.devicePixelRatio(), 2.0);
        QCOMPARE(button.size(), f.dlg->m_btnCount.size() * 2);
    }

    void theCreditsAreDrawnAtTheScreensDensity() {
        CCreditsScroller scroller;
        scroller.resize(200, 100);
        scroller.LoadCredits("Tallix\t", '|');
        scroller.SetColorEntry(0, Qt::blue);
        QVERIFY(scroller.BeginScrolling());
        for (int i = 0; i < 30; ++i) scroller.OnTimer(IDT_SCROLL);
        const QPixmap& canvas = scroller.Canvas();
        QCOMPARE(canvas.devicePixelRatio(), 2.0);
        QCOMPARE(canvas.deviceIndependentSize().toSize(), scroller.contentsRect().size());
        const QImage before = canvas.toImage();
        // One tick moves the text up by one pixel of the screen, two device pixels, unchanged.
        scroller.OnTimer(IDT_SCROLL);
        const QImage after = scroller.Canvas().toImage();
        int nInked = 0;
        for (int y = 2; y < before.height() - 4; ++y) {
            for (int x = 0; x < before.width(); ++x) {
                QCOMPARE(after.pixelColor(x, y - 2), before.pixelColor(x, y));
                nInked += before.pixelColor(x, y) != QColor(Qt::blue);
            }
        }
        QVERIFY(nInked > 50);
    }
};

int main(int argc, char** argv) {
    qputenv("QT_SCALE_FACTOR", "2");
    QApplication app(argc, argv);
    HighDensityTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "high_density_test.moc"
