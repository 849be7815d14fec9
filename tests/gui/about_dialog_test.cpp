// The About box: its links and credits, the icon animation that goes on across openings, and
// the ways the main dialog opens it.
#include <QtTest>

#include "MainDlgFixture.h"
#include "gui/about/AboutDlg.h"
#include "gui/res/About.h"
#include "gui/res/ResourceIds.h"

#include <QApplication>
#include <QTimer>

#include <functional>
#include <vector>

namespace {

// Runs `open`, which should show an About box owned by `owner` and wait for it; checks it is
// running, closes it and returns how many boxes were seen.
int OpenAndClose(QWidget& owner, const std::function<void()>& open) {
    int opened = 0;
    QTimer::singleShot(0, &owner, [&] {
        for (CAboutDlg* about : owner.findChildren<CAboutDlg*>()) {
            if (!about->isVisible()) continue;
            ++opened;
            QCOMPARE(QApplication::activeModalWidget(), about);
            QVERIFY(about->IsTimerRunning(IDT_ABOUT_FRAME));
            QCOMPARE(about->GetScroller().ScrollTimer(), IDT_SCROLL);
            about->ClickButton(IDOK);
        }
    });
    open();
    QCoreApplication::processEvents();  // the single shot, when nothing waited to run it
    // The box is discarded once it has closed.
    return owner.findChildren<CAboutDlg*>().isEmpty() ? opened : -1;
}

}  // namespace

class AboutDialogTest : public QObject {
    Q_OBJECT
private slots:
    void LinksShowTheirTextButOpenTheirTargets();
    void CreditsHaveTheirFifteenLines();
    void CreditsScrollOnBlueAndLoop();
    void IconFramesContinueAcrossOpenings();
    void OpensFromTheButtonAndTheSystemMenu();
};

void AboutDialogTest::LinksShowTheirTextButOpenTheirTargets() {
    CAboutDlg dlg;
    dlg.Create();
    const CLinkLabel& mail = dlg.GetMailLink();
    QCOMPARE(mail.text(), QString("Email: ") + kAuthorEmail);
    QCOMPARE(mail.GetTarget(), QString("mailto:") + kAuthorEmail);
    QCOMPARE(mail.toolTip(), mail.GetTarget());
    QVERIFY(mail.font().underline());
    const CLinkLabel& home = dlg.GetHomeLink();
    QCOMPARE(home.text(), QString("Homepage:") + kHomepage);
    QCOMPARE(home.GetTarget(), QString(kHomepage));
    // Fitted to the text, so that only the text itself is the link.
    QCOMPARE(home.width(), QFontMetrics(home.font()).horizontalAdvance(home.text()));
    QCOMPARE(dlg.GetDlgItem(IDC_EMAIL), static_cast<const QWidget*>(&mail));
    QCOMPARE(dlg.windowTitle(), QString("About Tallix"));
}

void AboutDialogTest::CreditsHaveTheirFifteenLines() {
    CAboutDlg dlg;
    dlg.Create();
    const std::vector<std::string>& lines = dlg.GetScroller().Lines();
    QCOMPARE(lines.size(), 15u);
    const std::string logo = std::string(kLogoBitmapName) + "^";
    QCOMPARE(lines[0], logo);
    QCOMPARE(lines[9], logo);
    QCOMPARE(lines[1], std::string("Tallix 1.1\t"));
    QCOMPARE(lines[3], std::string("Designer\t"));
    QCOMPARE(lines[5], std::string("E-mail: ") + kAuthorEmail + "\r");
    QCOMPARE(lines[7], std::string("Homepage: ") + kHomepage + "\r");
    for (std::size_t i : {6u, 8u, 12u, 13u, 14u}) QVERIFY(lines[i].empty());
    const QString nickname = QString::fromStdString(lines[10]);
    QVERIFY(nickname.startsWith(QString(12, QChar(0x3000)) + kAuthorNickname));
    QVERIFY(nickname.endsWith(QString(5, QChar(0x3000)) + "\r"));
    QCOMPARE(QString::fromStdString(lines[11]),
             QString(12, QChar(0x3000)) + "Jan, 2004" + QString(3, QChar(0x3000)) + "\r");

    // The logo they name is compiled in: 32 x 32 on the light-grey key colour.
    const QImage bitmap(CCreditsScroller::BitmapResourcePath(kLogoBitmapName));
    QCOMPARE(bitmap.size(), QSize(32, 32));
    QCOMPARE(bitmap.pixelColor(0, 0), QColor(CCreditsScroller::kColorKey));
}

void AboutDialogTest::CreditsScrollOnBlueAndLoop() {
    CAboutDlg dlg;
    dlg.Create();
    auto& scroller = const_cast<CCreditsScroller&>(dlg.GetScroller());
    QVERIFY(scroller.frameShape() != QFrame::NoFrame);  // the template's sunken frame
    for (int i = 0; i < 15 + 31; ++i) scroller.OnTimer(IDT_SCROLL);
    const QImage shot = scroller.grab(scroller.contentsRect()).toImage();
    QCOMPARE(shot.pixelColor(2, 2), QColor(0, 0, 255));
    // The logo is fully in at the bottom, its grey keyed out.
    bool grey = false, logo = false;
    for (int y = shot.height() - 32; y < shot.height(); ++y) {
        for (int x = 0; x < shot.width(); ++x) {
            grey = grey || shot.pixelColor(x, y) == QColor(CCreditsScroller::kColorKey);
            logo = logo || shot.pixelColor(x, y) == QColor(255, 255, 255);
        }
    }
    QVERIFY(logo);
    QVERIFY(!grey);

    // After the closing empty lines the logo comes round again.
    int ticks = 0;
    while (scroller.IsFirstPass() && ticks < 10000) {
        scroller.OnTimer(IDT_SCROLL);
        ++ticks;
    }
    QVERIFY(!scroller.IsFirstPass());
    while (!scroller.IsInBitmap() && ticks < 10000) {
        scroller.OnTimer(IDT_SCROLL);
        ++ticks;
    }
    QCOMPARE(scroller.CurrentLine(), std::string(kLogoBitmapName) + "^");
    QCOMPARE(scroller.ShownRows(), 1);
}

void AboutDialogTest::IconFramesContinueAcrossOpenings() {
    const int start = CAboutDlg::GetFrameCounter();
    std::vector<int> shown;
    {
        CAboutDlg first;
        first.Create();
        QCOMPARE(first.GetShownFrameIcon(), 0);
        for (int i = 0; i < 3; ++i) {
            first.OnTimer(IDT_ABOUT_FRAME);
            shown.push_back(first.GetShownFrameIcon());
        }
        first.OnTimer(IDT_SCROLL);       // not the icon's timer
        first.OnTimer(IDT_WINDOW_ICON);  // nor the main dialog's
        QCOMPARE(CAboutDlg::GetFrameCounter(), start + 3);
        first.ClickButton(IDOK);
    }
    {
        CAboutDlg second;
        second.Create();
        for (int i = 0; i < 8; ++i) {
            second.OnTimer(IDT_ABOUT_FRAME);
            shown.push_back(second.GetShownFrameIcon());
            QVERIFY(!second.GetDlgItemAs<QLabel>(IDC_ABOUT_ICON)->pixmap().isNull());
        }
    }
    std::vector<int> expected;
    for (int i = 0; i < 11; ++i) expected.push_back(IDI_BUSY_FRAMES[(start + i) % 7]);
    QCOMPARE(shown, expected);
}

void AboutDialogTest::OpensFromTheButtonAndTheSystemMenu() {
    MainDlgFixture main;
    CMainDlg& dlg = *main.dlg;
    QCOMPARE(OpenAndClose(dlg, [&] { dlg.ClickButton(IDC_ABOUT); }), 1);
    QCOMPARE(OpenAndClose(dlg, [&] { dlg.SendSysCommand(IDM_ABOUTBOX); }), 1);
    QCOMPARE(OpenAndClose(dlg, [&] { dlg.SendSysCommand(IDM_ABOUTBOX | 0xF); }), 1);
    QCOMPARE(OpenAndClose(dlg, [&] { dlg.SendSysCommand(IDM_ABOUTBOX + 16); }), 0);
}

QTEST_MAIN(AboutDialogTest)
#include "about_dialog_test.moc"
