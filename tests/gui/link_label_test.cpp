// The hyperlink label: text and target, fitting, colours by state, opening with its
// fallbacks and the error box.
#include <QtTest>

#include "gui/controls/LinkLabel.h"
#include "gui/ui/MessageBox.h"
#include "gui/ui/Shell.h"

#include <QFile>
#include <QTemporaryDir>

#include <memory>
#include <vector>

#include "TestDesktop.h"

namespace {

// A parent window with one label at (10, 10, 300, 30), attached as a dialog would attach it.
struct Fixture {
    QWidget window;
    // Owned by the window as its Qt parent, so nothing here deletes it.
    CLinkLabel* label;
    // Text, alignment, geometry and any early target are set before PreSubclassWindow(). After
    // that call the tests expect the label to be fitted and its text and target to have filled in
    // for each other, even though the window has not been shown.
    explicit Fixture(const QString& text, Qt::Alignment align = Qt::AlignLeft | Qt::AlignTop,
                     const QString& targetBefore = {}) {
        window.resize(400, 100);
        label = new CLinkLabel(&window);
        label->setText(text);
        label->setAlignment(align);
        label->setGeometry(10, 10, 300, 30);
        // Left unset by default, so that the tests can see the label take its target from its
        // text.
        if (!targetBefore.isEmpty()) label->SetTarget(targetBefore);
        label->PreSubclassWindow();
    }
    // Needed by the tests that move the mouse; the others work on a window never shown. A failure
    // here leaves only this function, not the test.
    void Show() {
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
    }
};

// Replaces opening a URL, starting a program and showing a message box with recorders, so a test
// can follow the whole chain of fallbacks without leaving the process. The hooks are declared
// after the lists and flags, so they are destroyed first and never write into a list that is gone.
struct Launches {
    std::vector<std::pair<LaunchKind, QString>> urls;
    std::vector<QStringList> programs;
    std::vector<MessageBoxRequest> boxes;
    // Read at the moment of each call, so a test may change the two flags after construction.
    bool urlOpens = true;
    bool programStarts = true;
    CHookOverride<bool(LaunchKind, const QString&)> launcher{
        LaunchHook(), [this](LaunchKind kind, const QString& target) {
            urls.emplace_back(kind, target);
            return urlOpens;
        }};
    CHookOverride<bool(const QString&, const QStringList&)> starter{
        ProgramStarterHook(), [this](const QString& program, const QStringList& args) {
            // Program and arguments go into one list, program first, so a test compares the whole
            // command at once.
            programs.push_back(QStringList{program} + args);
            return programStarts;
        }};
    CHookOverride<int(const MessageBoxRequest&)> box{MessageBoxHook(),
                                                     [this](const MessageBoxRequest& r) {
                                                         boxes.push_back(r);
                                                         return 1;
                                                     }};
};

// The desktop of the test, with a browser registered for HTML.
struct Desktop : CTestDesktop {
    // The lookup has to get past two wrong entries: other.desktop is merely an added association,
    // and missing.desktop comes first among the defaults but has no file. testbrowser.desktop is
    // the one that must be found.
    explicit Desktop(const QByteArray& exec) {
        Write("config/mimeapps.list",
              "[Added Associations]\ntext/html=other.desktop;\n"
              "[Default Applications]\ntext/html=missing.desktop;testbrowser.desktop;\n");
        // The Exec line of the action group is a decoy: only the one under [Desktop Entry] may be
        // used.
        Write("data/applications/testbrowser.desktop",
              "[Desktop Entry]\nType=Application\nName=Test Browser\nExec=" + exec +
                  "\n[Desktop Action new]\nExec=wrong %u\n");
    }
};

// Looks for one pixel of exactly this colour. Smoothed letters may hold only blended shades, so
// the solid underline is what makes the check dependable. Grabbing paints the label even when its
// window is not shown.
bool Shows(CLinkLabel& label, QColor color) {
    const QImage image = label.grab().toImage();
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixelColor(x, y) == color) return true;
    return false;
}

}  // namespace

// Tests that open a target create Launches first, so that no real browser, program or message box
// appears. Qt Test runs each _data function before its test and then the test once per row.
class LinkLabelTest : public QObject {
    Q_OBJECT
private slots:
    void TextAndTargetStandForEachOther();
    void SetTargetKeepsTheVisibleText();
    void FitsTheWindowToItsText_data();
    void FitsTheWindowToItsText();
    void LooksLikeALink();
    void HoverFollowsTheMouseInAndOut();
    void SuccessfulOpenMarksVisited();
    void FailedOpenBeepsAndExplains();
    void FallsBackToTheDesktopsHtmlBrowser();
    void BrowserThatCannotStartIsReported();
    void ADesktopIdThatIsAPathIsPassedOver();
    void CommandFromExecLine_data();
    void CommandFromExecLine();
    void ErrorMessages_data();
    void ErrorMessages();
};

// A label given only a text uses it as target and tooltip; one given only a target shows the
// target as its text.
void LinkLabelTest::TextAndTargetStandForEachOther() {
    Fixture withText("Email: a@b.org");
    QCOMPARE(withText.label->GetTarget(), QString("Email: a@b.org"));
    QCOMPARE(withText.label->toolTip(), QString("Email: a@b.org"));

    Fixture withoutText("", Qt::AlignLeft | Qt::AlignTop, "https://x.example");
    QCOMPARE(withoutText.label->text(), QString("https://x.example"));
    QCOMPARE(withoutText.label->GetTarget(), QString("https://x.example"));
}

// A target set after attaching changes the target and tooltip but no longer the text.
void LinkLabelTest::SetTargetKeepsTheVisibleText() {
    Fixture f("Email: a@b.org");
    f.label->SetTarget("mailto:a@b.org");
    QCOMPARE(f.label->text(), QString("Email: a@b.org"));
    QCOMPARE(f.label->GetTarget(), QString("mailto:a@b.org"));
    QCOMPARE(f.label->toolTip(), QString("mailto:a@b.org"));
}

// Alignment travels as an int and is turned back into flags by the test; the anchor names the edge
// or axis that must stay in place.
void LinkLabelTest::FitsTheWindowToItsText_data() {
    QTest::addColumn<int>("align");
    QTest::addColumn<QString>("anchor");
    QTest::newRow("left, top") << int(Qt::AlignLeft | Qt::AlignTop) << "left";
    QTest::newRow("centred") << int(Qt::AlignHCenter | Qt::AlignTop) << "centre";
    QTest::newRow("right") << int(Qt::AlignRight | Qt::AlignTop) << "right";
    QTest::newRow("centred vertically") << int(Qt::AlignLeft | Qt::AlignVCenter) << "vcentre";
}

void LinkLabelTest::FitsTheWindowToItsText() {
    QFETCH(int, align);
    QFETCH(QString, anchor);
    Fixture f("Homepage:https://tallix.example.org", Qt::Alignment(align));
    QFontMetrics metrics(f.label->font());
    // Measured with the label's font as it is after attaching, which is the one the fitting has to
    // match.
    const int cx = metrics.horizontalAdvance(f.label->text());
    const int cy = metrics.height();
    // The text must be smaller than the 300 by 30 label, or there would be no shrinking to check.
    QVERIFY(cx < 300 && cy < 30);
    const QRect g = f.label->geometry();
    if (anchor == "vcentre") {
        // The same whole number is cut from top and bottom, so an odd remainder leaves the label a
        // pixel taller than the text: with cy 17, d is 6 and the height 18.
        const int d = (30 - cy) / 2;
        QCOMPARE(g, QRect(10, 10 + d, cx, 30 - 2 * d));
        return;
    }
    QCOMPARE(g.top(), 10);
    QCOMPARE(g.height(), cy);
    if (anchor == "left") QCOMPARE(g, QRect(10, 10, cx, cy));
    // The right edge stays at 10 + 300. QRect::right() would give 309, hence the sum.
    if (anchor == "right") QCOMPARE(g.x() + g.width(), 310);
    if (anchor == "right") QCOMPARE(g.width(), cx);
    if (anchor == "centre") {
        // As for the height, an odd remainder stays in the label: with cx 201, d is 49 and the
        // width 202.
        const int d = (300 - cx) / 2;
        QCOMPARE(g, QRect(10 + d, 10, 300 - 2 * d, cy));
    }
}

void LinkLabelTest::LooksLikeALink() {
    Fixture f("link");
    QVERIFY(f.label->font().underline());
    QCOMPARE(f.label->cursor().shape(), Qt::PointingHandCursor);
    QCOMPARE(f.label->CurrentColor(), QColor(0, 0, 238));
    QVERIFY(Shows(*f.label, QColor(0, 0, 238)));  // the underline is drawn in the link colour
}

void LinkLabelTest::HoverFollowsTheMouseInAndOut() {
    Fixture f("a link to follow");
    f.Show();
    const QPoint inside = f.label->rect().center();
    // The second round shows that leaving resets everything a new hover needs.
    for (int round = 0; round < 2; ++round) {
        QTest::mouseMove(f.label, inside);
        QVERIFY(f.label->IsOver());
        // Hovering grabs the mouse, which is how the label hears of moves outside its own area.
        QCOMPARE(QWidget::mouseGrabber(), f.label);
        QCOMPARE(f.label->CurrentColor(), QColor(255, 92, 0));
        QVERIFY(Shows(*f.label, QColor(255, 92, 0)));
        // One jump far outside: the held mouse still reports it to the label.
        QTest::mouseMove(&f.window, QPoint(390, 90));
        QVERIFY(!f.label->IsOver());
        QCOMPARE(QWidget::mouseGrabber(), nullptr);
        QCOMPARE(f.label->CurrentColor(), QColor(0, 0, 238));
    }
    // Where no move outside arrives, leaving the window ends the hover look too.
    QTest::mouseMove(f.label, inside);
    QVERIFY(f.label->IsOver());
    // Sent directly and handled before sendEvent returns, so the state can be checked at once.
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(f.label, &leave);
    QVERIFY(!f.label->IsOver());
    QCOMPARE(QWidget::mouseGrabber(), nullptr);
}

void LinkLabelTest::SuccessfulOpenMarksVisited() {
    Launches launches;
    Fixture f("Email: a@b.org");
    f.label->SetTarget("mailto:a@b.org");
    f.Show();
    // The click starts from the hover state, so the checks below can show that opening ends it and
    // gives the mouse back. A grab left behind would keep mouse events from other widgets.
    QTest::mouseMove(f.label, f.label->rect().center());
    QTest::mouseClick(f.label, Qt::LeftButton, {}, f.label->rect().center());
    QCOMPARE(launches.urls.size(), 1u);
    QCOMPARE(launches.urls[0].first, LaunchKind::Url);
    QCOMPARE(launches.urls[0].second, QString("mailto:a@b.org"));
    QVERIFY(launches.boxes.empty());
    QVERIFY(f.label->IsVisited());
    QVERIFY(!f.label->IsOver());
    QCOMPARE(QWidget::mouseGrabber(), nullptr);
    QCOMPARE(f.label->CurrentColor(), QColor(85, 26, 139));
    // Hover wins over visited.
    QTest::mouseMove(f.label, f.label->rect().center() + QPoint(1, 0));
    QCOMPARE(f.label->CurrentColor(), QColor(255, 92, 0));
}

void LinkLabelTest::FailedOpenBeepsAndExplains() {
    Launches launches;
    Desktop desktop("");  // no browser command either
    Fixture f("https://x.example");
    // Set first, so that the check below sees the failure clear it and not merely leave it unset.
    f.label->MarkVisited(true);
    launches.urlOpens = false;
    // Called directly, so no shown window or mouse is needed.
    f.label->OnLabelClicked();
    QCOMPARE(launches.boxes.size(), 1u);
    QCOMPARE(launches.boxes[0].strTitle, QString("Tallix Message"));
    QCOMPARE(launches.boxes[0].strText,
             QString("Unable to open hyperlink:\n\nThere is no application associated\nwith the "
                     "given filename extension."));
    QVERIFY(!f.label->IsVisited());  // a failure clears an earlier visit
    QCOMPARE(f.label->CurrentColor(), QColor(0, 0, 238));
    QVERIFY(launches.programs.empty());
}

void LinkLabelTest::FallsBackToTheDesktopsHtmlBrowser() {
    Launches launches;
    launches.urlOpens = false;
    // The quoted path keeps its space as one argument, the command is cut at %U, which also drops
    // --private, and the address is added at the end.
    Desktop desktop("\"/opt/test browser/run\" --new-window %U --private");
    Fixture f("https://tallix.example.org");
    f.label->OnLabelClicked();
    QCOMPARE(launches.programs.size(), 1u);
    QCOMPARE(launches.programs[0],
             (QStringList{"/opt/test browser/run", "--new-window", "https://tallix.example.org"}));
    // A browser started as a fallback counts as a successful open.
    QVERIFY(f.label->IsVisited());
    QVERIFY(launches.boxes.empty());
}

void LinkLabelTest::BrowserThatCannotStartIsReported() {
    Launches launches;
    launches.urlOpens = false;
    launches.programStarts = false;
    Desktop desktop("browser %u");
    // OpenTarget only returns the result. The single box counted below comes from the label's
    // click, not from this call.
    QCOMPARE(OpenTarget("https://x.example"), OpenResult::kProgramNotStarted);
    Fixture f("https://x.example");
    f.label->OnLabelClicked();
    QCOMPARE(launches.boxes.size(), 1u);
    QCOMPARE(launches.boxes[0].strText,
             QString("Unable to open hyperlink:\n\nThe specified file was not found."));
}

// A desktop id is a file name in an applications folder; one holding '/' would reach any file.
void LinkLabelTest::ADesktopIdThatIsAPathIsPassedOver() {
    Desktop desktop("browser %u");
    desktop.Write("data/elsewhere.desktop", "[Desktop Entry]\nType=Application\nExec=elsewhere\n");
    // Replaces the list written by the constructor, with the path now ahead of the proper id.
    desktop.Write("config/mimeapps.list",
                  "[Default Applications]\ntext/html=../elsewhere.desktop;testbrowser.desktop;\n");
    // Proves that the path does lead to a file, so the entry is passed over for its form and not
    // because nothing is there.
    QVERIFY(QFile::exists(desktop.dir.path() + "/data/applications/../elsewhere.desktop"));
    // The Exec line comes back unparsed, with its placeholder still in it.
    QCOMPARE(FindDefaultApplication("text/html"), QString("browser %u"));
}

void LinkLabelTest::CommandFromExecLine_data() {
    QTest::addColumn<QString>("exec");
    QTest::addColumn<QStringList>("command");
    QTest::newRow("no placeholder") << "browser --new" << QStringList{"browser", "--new"};
    QTest::newRow("%u") << "browser %u" << QStringList{"browser"};
    // Everything from the first file or URL placeholder on is dropped, so -b goes too, while -a
    // stays without its value.
    QTest::newRow("rest dropped") << "browser -a %U -b %f" << QStringList{"browser", "-a"};
    QTest::newRow("%F") << "/usr/bin/b %F" << QStringList{"/usr/bin/b"};
    // The quotes are taken off before the placeholder is recognised.
    QTest::newRow("quoted placeholder") << "browser \"%u\"" << QStringList{"browser"};
    QTest::newRow("quoted program")
        << "\"/opt/my b/run\" \"a \\\"q\\\"\" %u" << QStringList{"/opt/my b/run", "a \"q\""};
    // "%%" stands for one percent sign; %i and %c leave no argument behind, not even an empty one.
    QTest::newRow("percent kept, codes dropped")
        << "browser --p=100%% %i %c %u" << QStringList{"browser", "--p=100%"};
    // In a raw literal these are four real backslashes. They are halved twice, once as an escaped
    // string value and once inside the quotes, which leaves one.
    QTest::newRow("escaped backslash") << R"("C:\\\\b" %u)" << QStringList{R"(C:\b)"};
    // The same empty list as for an empty line, so a caller has to check for a command before
    // using its first element.
    QTest::newRow("nothing before the placeholder") << "%u" << QStringList{};
    QTest::newRow("empty") << "" << QStringList{};
}

void LinkLabelTest::CommandFromExecLine() {
    QFETCH(QString, exec);
    QFETCH(QStringList, command);
    QCOMPARE(ParseExecLine(exec), command);
}

void LinkLabelTest::ErrorMessages_data() {
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("message");
    QTest::newRow("0") << 0 << "The operating system is out\nof memory or resources.";
    // The space at the end is part of the expected message.
    QTest::newRow("26") << 26 << "A sharing violation occurred. ";
    QTest::newRow("32") << 32 << "The specified dynamic-link library was not found.";
    // A code without a text of its own is reported with its number, negative ones included.
    QTest::newRow("4") << 4 << "Unknown Error (4) occurred.";
    QTest::newRow("-1") << -1 << "Unknown Error (-1) occurred.";
}

void LinkLabelTest::ErrorMessages() {
    QFETCH(int, code);
    QFETCH(QString, message);
    QCOMPARE(OpenErrorMessage(code), message);
}

QTEST_MAIN(LinkLabelTest)
#include "link_label_test.moc"
