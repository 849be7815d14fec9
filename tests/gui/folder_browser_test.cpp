// The folder picker driven through its own widgets: status text, OK, Cancel, folders only.
#include "gui/controls/FolderBrowser.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileSystemModel>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeView>

namespace {

// The dialog exists only while DoModal runs, so this and the helpers below may be called only from
// within a driver hook.
QLabel* Status(CFolderBrowser& browser) {
    return browser.GetDialog()->findChild<QLabel*>(QStringLiteral("status"));
}

QPushButton* Button(CFolderBrowser& browser, QDialogButtonBox::StandardButton which) {
    return browser.GetDialog()->findChild<QDialogButtonBox*>()->button(which);
}

// Reads the folder from the tree itself and not from GetFolder, so that a test can tell when the
// two differ. No current row gives an empty string. The cast needs the tree to work directly on a
// QFileSystemModel, with no proxy model between them.
QString CurrentPath(CFolderBrowser& browser) {
    auto* tree = browser.GetDialog()->findChild<QTreeView*>(QStringLiteral("tree"));
    const QModelIndex index = tree->currentIndex();
    if (!index.isValid()) return QString();
    return QDir::toNativeSeparators(static_cast<QFileSystemModel*>(tree->model())->filePath(index));
}

// A folder below base whose full native path has exactly `length` characters.
QString MakeFolderOfLength(const QString& base, int length) {
    // One character goes to the separator. With a base of 14 characters and a length of 35 the
    // name gets 20 letters: 14 + 1 + 20 = 35.
    const int nameLength = length - static_cast<int>(base.size()) - 1;
    Q_ASSERT(nameLength > 0);
    const QString path = base + QLatin1Char('/') + QString(nameLength, QLatin1Char('d'));
    QDir().mkpath(path);
    return QDir::toNativeSeparators(path);
}

// Presses a button of the dialog; ends the dialog anyway when the button refused, so that a
// fault fails the test instead of leaving it waiting.
void Press(CFolderBrowser& browser, QDialogButtonBox::StandardButton which) {
    QTest::mouseClick(Button(browser, which), Qt::LeftButton);
    if (browser.GetDialog()->isVisible()) browser.GetDialog()->reject();
}

}  // namespace

// A test builds a browser, sets a driver through ModalDriverHook and calls DoModal, which hands
// the open dialog to the driver. The driver copies what it sees into local variables, and the
// checks come after DoModal: a failed check inside the driver would return from the driver alone.
// DoModal gives 1 for OK and 2 for a cancelled or rejected dialog. All tests share one temporary
// folder, so each uses names of its own below it.
class FolderBrowserTest : public QObject {
    Q_OBJECT

private slots:
    void init() { QVERIFY(m_dir.isValid()); }

    void shortenForStatus_data();
    void shortenForStatus();
    void statusFollowsSelection_data();
    void statusFollowsSelection();
    void opensOnInitialFolderAndCancelKeepsLastSelection();
    void emptyInitialFolderShowsNothingAndCannotConfirm();
    void filesAreNeitherShownNorChosen();
    void initialFolderIsBroughtIntoView();
    void dotsOfTheInitialFolderAreResolved_data();
    void dotsOfTheInitialFolderAreResolved();

private:
    // A short name, so that folders of exactly 35 and 36 characters fit below it.
    QTemporaryDir m_dir{QDir::tempPath() + QStringLiteral("/fb-XXXXXX")};
};

// Pins down the limit: 35 characters are shown whole, and from the 36th on the text is cut to 35
// with three dots after it.
void FolderBrowserTest::shortenForStatus_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("shown");
    // The slash and 34 letters make exactly 35.
    const QString p35 = QStringLiteral("/") + QString(34, QLatin1Char('x'));
    QTest::newRow("empty") << QString() << QString();
    QTest::newRow("35 whole") << p35 << p35;
    QTest::newRow("36 cut") << p35 + QLatin1Char('y') << p35 + QStringLiteral("...");
    // Characters outside the basic plane count once and are never cut in half.
    const QString wide = QString(34, QLatin1Char('x')) + QString::fromUtf8("\xF0\x9F\x98\x80");
    // This text has 36 UTF-16 units but 35 characters, as the last one takes two units; a limit on
    // size() would wrongly cut it.
    QTest::newRow("wide 35 whole") << wide << wide;
    // The cut has to fall after both units of the wide character, that is after 36 units, and drop
    // just the z.
    QTest::newRow("wide 36 cut") << wide + QLatin1Char('z') << wide + QStringLiteral("...");
}

void FolderBrowserTest::shortenForStatus() {
    QFETCH(QString, path);
    QFETCH(QString, shown);
    QCOMPARE(CFolderBrowser::ShortenForStatus(path), shown);
}

void FolderBrowserTest::statusFollowsSelection_data() {
    QTest::addColumn<int>("length");
    QTest::addColumn<bool>("cut");
    QTest::newRow("35") << 35 << false;
    QTest::newRow("36") << 36 << true;
}

void FolderBrowserTest::statusFollowsSelection() {
    QFETCH(int, length);
    QFETCH(bool, cut);
    const QString base = m_dir.path();
    // Leaves room for a name: with a base of at most 29 characters, a path of 35 still has at
    // least five for the new folder.
    QVERIFY(base.size() < 30);
    const QString target = MakeFolderOfLength(base, length);
    QDir().mkpath(base + QStringLiteral("/other"));

    QString statusShown;
    QString statusAfterSecond;
    // Starts on a different folder, so that selecting the target is a real change.
    CFolderBrowser browser(QDir::toNativeSeparators(base + QStringLiteral("/other")),
                           CFolderBrowser::kReturnOnlyFsDirs, nullptr);
    const CHookOverride driver(CFolderBrowser::ModalDriverHook(), [&](CFolderBrowser& b) {
        // Goes to the target, to the short base and back. The status is read after the first two
        // steps, the second showing that nothing of the longer text is left over. The last step
        // makes the target, not the base, the folder that OK confirms.
        b.SetSelection(target);
        statusShown = Status(b)->text();
        b.SetSelection(QDir::toNativeSeparators(base));
        statusAfterSecond = Status(b)->text();
        b.SetSelection(target);
        Press(b, QDialogButtonBox::Ok);
    });

    QCOMPARE(browser.DoModal(), 1);
    // Only the label is shortened; the folder handed back is the full path, also when it has 36
    // characters.
    QCOMPARE(browser.GetFolder(), target);
    QCOMPARE(statusShown, cut ? target.left(35) + QStringLiteral("...") : target);
    QCOMPARE(statusAfterSecond, QDir::toNativeSeparators(base));
}

void FolderBrowserTest::opensOnInitialFolderAndCancelKeepsLastSelection() {
    const QString initial = QDir::toNativeSeparators(m_dir.filePath(QStringLiteral("start")));
    const QString later = QDir::toNativeSeparators(m_dir.filePath(QStringLiteral("later")));
    QDir().mkpath(initial);
    QDir().mkpath(later);

    QString firstStatus, firstCurrent, title;
    CFolderBrowser browser(initial, CFolderBrowser::kReturnOnlyFsDirs, nullptr);
    const CHookOverride driver(CFolderBrowser::ModalDriverHook(), [&](CFolderBrowser& b) {
        firstStatus = Status(b)->text();
        firstCurrent = CurrentPath(b);
        title = b.GetDialog()->findChild<QLabel*>(QStringLiteral("title"))->text();
        b.SetSelection(later);
        Press(b, QDialogButtonBox::Cancel);
    });

    // Cancel shows in the return value alone. GetFolder already gives the folder selected last, so
    // a caller has to look at the result of DoModal before using it.
    QCOMPARE(browser.DoModal(), 2);
    QCOMPARE(title, QStringLiteral("Current Selected:"));
    QCOMPARE(firstCurrent, initial);
    // The length of the temporary path depends on the machine, so the expected text goes through
    // the same shortening.
    QCOMPARE(firstStatus, CFolderBrowser::ShortenForStatus(initial));
    QCOMPARE(browser.GetFolder(), later);
    // The dialog is gone once DoModal has returned, and GetDialog gives null.
    QVERIFY(!browser.GetDialog());
}

void FolderBrowserTest::emptyInitialFolderShowsNothingAndCannotConfirm() {
    // Both variables start with values the checks reject, so a driver that never ran fails the
    // test.
    bool okEnabled = true;
    QString status = QStringLiteral("unset");
    CFolderBrowser browser(QString(), CFolderBrowser::kReturnOnlyFsDirs, nullptr);
    const CHookOverride driver(CFolderBrowser::ModalDriverHook(), [&](CFolderBrowser& b) {
        okEnabled = Button(b, QDialogButtonBox::Ok)->isEnabled();
        status = Status(b)->text();
        // Enter on the dialog must not confirm an empty selection either.
        QTest::keyClick(b.GetDialog(), Qt::Key_Return);
        // Enter should have left the dialog open, and rejecting it gives 2. Had Enter confirmed,
        // DoModal would give 1 and the check below would fail.
        if (b.GetDialog()->isVisible()) b.GetDialog()->reject();
    });

    QCOMPARE(browser.DoModal(), 2);
    QVERIFY(!okEnabled);
    QCOMPARE(status, QString());
    QCOMPARE(browser.GetFolder(), QString());
}

void FolderBrowserTest::filesAreNeitherShownNorChosen() {
    const QString folder = m_dir.filePath(QStringLiteral("mixed"));
    // The subfolder gives the wait below something to see; in a folder with only a file, a correct
    // empty list would look the same as one not yet loaded.
    QDir().mkpath(folder + QStringLiteral("/sub"));
    QFile file(folder + QStringLiteral("/main.c"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();

    int rows = -1;
    bool okAfterFile = true;
    CFolderBrowser browser(QDir::toNativeSeparators(folder), CFolderBrowser::kReturnOnlyFsDirs,
                           nullptr);
    const CHookOverride driver(CFolderBrowser::ModalDriverHook(), [&](CFolderBrowser& b) {
        auto* tree = b.GetDialog()->findChild<QTreeView*>(QStringLiteral("tree"));
        auto* model = static_cast<QFileSystemModel*>(tree->model());
        const QModelIndex parent = model->index(folder);
        // Asks the model to read the folder; QFileSystemModel does so in the background, and the
        // rows arrive later through the event loop.
        model->fetchMore(parent);
        // No QTRY here: a failed check would return before the dialog is ended.
        const bool loaded = QTest::qWaitFor([&] { return model->rowCount(parent) > 0; }, 5000);
        // Leaves time for a row that comes late, so that main.c would be counted if the model let
        // files through.
        QTest::qWait(100);
        rows = loaded ? model->rowCount(parent) : -1;
        // A file's path selects the folder it lies in, and OK then returns that folder.
        b.SetSelection(QDir::toNativeSeparators(file.fileName()));
        okAfterFile = CurrentPath(b) == QDir::toNativeSeparators(folder);
        Press(b, QDialogButtonBox::Ok);
    });

    QCOMPARE(browser.DoModal(), 1);
    QCOMPARE(rows, 1);
    QVERIFY(okAfterFile);
    QCOMPARE(browser.GetFolder(), QDir::toNativeSeparators(folder));
}

void FolderBrowserTest::initialFolderIsBroughtIntoView() {
    // Far below the top of the tree, and its siblings arrive and are sorted only later.
    const QString many = m_dir.filePath(QStringLiteral("many"));
    // The number is padded to three digits, so 7 gives d007 and the names sort in the order of
    // their numbers, which puts d150 far down the list.
    for (int i = 0; i < 200; ++i)
        QDir().mkpath(many + QStringLiteral("/d%1").arg(i, 3, 10, QLatin1Char('0')));
    const QString initial = QDir::toNativeSeparators(many + QStringLiteral("/d150"));

    bool shown = false;
    QString current;
    CFolderBrowser browser(initial, CFolderBrowser::kReturnOnlyFsDirs, nullptr);
    const CHookOverride driver(CFolderBrowser::ModalDriverHook(), [&](CFolderBrowser& b) {
        auto* tree = b.GetDialog()->findChild<QTreeView*>(QStringLiteral("tree"));
        auto* model = static_cast<QFileSystemModel*>(tree->model());
        // The row has to lie wholly within the visible part of the tree, and all 200 siblings have
        // to be there; before that, a row could be in view just because the list is still short.
        const auto inView = [&] {
            return model->rowCount(tree->currentIndex().parent()) == 200 &&
                   tree->viewport()->rect().contains(tree->visualRect(tree->currentIndex()));
        };
        // Checks once more after 200 ms, so that a row seen for a moment and then pushed away by
        // later loading or sorting does not pass.
        shown = QTest::qWaitFor(inView, 5000) && (QTest::qWait(200), inView());
        current = CurrentPath(b);
        b.GetDialog()->reject();
    });
    QCOMPARE(browser.DoModal(), 2);
    QCOMPARE(current, initial);
    QVERIFY(shown);
}

void FolderBrowserTest::dotsOfTheInitialFolderAreResolved_data() {
    QTest::addColumn<QString>("initial");
    const QString target = m_dir.filePath(QStringLiteral("b"));
    QTest::newRow("dot dot") << m_dir.filePath(QStringLiteral("a/../b"));
    QTest::newRow("dot") << m_dir.filePath(QStringLiteral("./b/."));
    // Climbing above the root stays at the root.
    QTest::newRow("above root") << QStringLiteral("/../..") + target;
}

void FolderBrowserTest::dotsOfTheInitialFolderAreResolved() {
    QFETCH(QString, initial);
    const QString target = QDir::toNativeSeparators(m_dir.filePath(QStringLiteral("b")));
    // The folder a has to exist as well, because one of the paths leads through it.
    QDir().mkpath(m_dir.filePath(QStringLiteral("a")));
    QDir().mkpath(target);
    QString current;
    CFolderBrowser browser(QDir::toNativeSeparators(initial), CFolderBrowser::kReturnOnlyFsDirs,
                           nullptr);
    const CHookOverride driver(CFolderBrowser::ModalDriverHook(), [&](CFolderBrowser& b) {
        current = CurrentPath(b);
        Press(b, QDialogButtonBox::Ok);
    });
    QCOMPARE(browser.DoModal(), 1);
    // The tree and the returned folder must both hold the plain path; comparing only one would
    // miss dots left in the other.
    QCOMPARE(current, target);
    QCOMPARE(browser.GetFolder(), target);
}

QTEST_MAIN(FolderBrowserTest)
#include "folder_browser_test.moc"
