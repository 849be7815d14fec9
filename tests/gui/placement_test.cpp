// The window on the screen: a 1600x1000 screen at QT_SCALE_FACTOR=2, on which the main dialog's
// template is taller than the screen's available area, and windows restored or placed off it.
#include "MainDlgFixture.h"

#include "gui/ui/ScreenFit.h"

#include <QScreen>
#include <QTemporaryFile>

namespace {

// The frame as the window manager would draw it: the dialog's own guess where, as offscreen,
// no window manager frames it.
QRect Frame(const CTallixDialog& dlg) {
    const QRect frame = dlg.frameGeometry();
    if (frame != dlg.geometry()) return frame;
    return dlg.geometry().marginsAdded(
        EstimatedFrameMargins(dlg.style()->pixelMetric(QStyle::PM_TitleBarHeight)));
}

}  // namespace

class PlacementTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        QCOMPARE(qApp->devicePixelRatio(), 2.0);
        QCOMPARE(QGuiApplication::primaryScreen()->availableGeometry(), QRect(0, 0, 800, 500));
    }

    void framesAreMovedInsideAndShrunkWhereAllowed_data() {
        QTest::addColumn<QRect>("frame");
        QTest::addColumn<bool>("canShrink");
        QTest::addColumn<QRect>("fitted");
        QTest::newRow("inside") << QRect(10, 10, 300, 200) << true << QRect(10, 10, 300, 200);
        QTest::newRow("above the top")
            << QRect(40, -14, 300, 200) << true << QRect(40, 0, 300, 200);
        QTest::newRow("past the bottom right")
            << QRect(700, 450, 300, 200) << false << QRect(500, 300, 300, 200);
        QTest::newRow("too tall, shrunk")
            << QRect(100, -14, 600, 540) << true << QRect(100, 0, 600, 500);
        QTest::newRow("too tall, fixed: its top stays on the screen")
            << QRect(100, -14, 600, 540) << false << QRect(100, 0, 600, 540);
        QTest::newRow("far off to the left")
            << QRect(-5000, 100, 300, 200) << true << QRect(0, 100, 300, 200);
    }
    void framesAreMovedInsideAndShrunkWhereAllowed() {
        QFETCH(QRect, frame);
        QFETCH(bool, canShrink);
        QFETCH(QRect, fitted);
        QCOMPARE(FitFrameInto(frame, QRect(0, 0, 800, 500), canShrink), fitted);
    }

    // The template is 534 pixels high at this scale, the screen 500: the window opens as high
    // as the screen allows, title bar and all inside, and the list gives up the difference.
    void aTemplateTallerThanTheScreenOpensAtTheLargestSizeThatFits() {
        MainDlgFixture f;
        const QRect available = f.dlg->screen()->availableGeometry();
        const QSize templateSize = f.dlg->MapDialogRect(QRect(0, 0, 340, 285)).size();
        QVERIFY(templateSize.height() > available.height());
        const QRect frame = Frame(*f.dlg);
        QVERIFY2(available.contains(frame), qPrintable(QString("%1,%2 %3x%4")
                                                           .arg(frame.x())
                                                           .arg(frame.y())
                                                           .arg(frame.width())
                                                           .arg(frame.height())));
        QCOMPARE(frame.height(), available.height());
        QCOMPARE(f.dlg->width(), templateSize.width());
        QVERIFY(f.dlg->minimumHeight() <= f.dlg->height());
        // Every control is still inside, the list shorter by what the screen lacks.
        for (QWidget* w : f.dlg->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            QVERIFY2(f.dlg->rect().contains(w->geometry()), qPrintable(w->objectName()));
        const int lost = templateSize.height() - f.dlg->height();
        QCOMPARE(f.dlg->m_resultList.height(),
                 f.dlg->MapDialogRect(QRect(14, 111, 312, 105)).height() - lost);
        QCOMPARE(f.dlg->GetDlgItem(IDC_STATUS)->geometry().bottom(),
                 f.dlg->MapDialogRect(QRect(15, 266, 309, 8)).bottom() - lost);
    }

    void aWindowRestoredOffTheScreenComesBackOntoIt_data() {
        QTest::addColumn<QRect>("placed");
        QTest::newRow("below the bottom") << QRect(300, 450, 500, 400);
        QTest::newRow("above the top") << QRect(100, -300, 500, 400);
        QTest::newRow("far away") << QRect(-4000, 3000, 500, 400);
        QTest::newRow("larger than the screen") << QRect(-20, -20, 1190, 1068);
    }
    void aWindowRestoredOffTheScreenComesBackOntoIt() {
        QFETCH(QRect, placed);
        MainDlgFixture f;
        MessageBoxRecorder boxes(IDYES);
        f.dlg->setMinimumSize(0, 0);  // as a profile written at another scale may hold it
        f.dlg->setGeometry(placed);
        f.dlg->OnQuit();

        CMainDlg again;
        again.Create();
        const QRect available = again.screen()->availableGeometry();
        const QRect frame = Frame(again);
        QVERIFY2(available.contains(frame), qPrintable(QString("%1,%2 %3x%4")
                                                           .arg(frame.x())
                                                           .arg(frame.y())
                                                           .arg(frame.width())
                                                           .arg(frame.height())));
    }
};

int main(int argc, char** argv) {
    // A screen of 1600x1000 device pixels, 800x500 at this scale.
    QTemporaryFile config;
    if (!config.open()) return 1;
    config.write(R"({"screens": [{"name": "wide", "x": 0, "y": 0, "width": 1600,
                                  "height": 1000, "logicalDpi": 96, "logicalBaseDpi": 96,
                                  "dpr": 1}]})");
    config.flush();
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + config.fileName().toLocal8Bit());
    qputenv("QT_SCALE_FACTOR", "2");
    QApplication app(argc, argv);
    PlacementTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "placement_test.moc"
