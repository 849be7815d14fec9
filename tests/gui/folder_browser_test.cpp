// The folder picker driven through its own widgets: status text, OK, Cancel, folders only.
#include "controls/FolderBrowser.h"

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

QLabel* Status(CFolderBrowser& browser) {
    return browser.GetDialog()->findChild<QLabel*>(QStringLiteral("status"));
}

QPushButton* Button(CFolderBrowser& browser, QDialogButtonBox::StandardButton which) {
    return browser.GetDialog()->findChild<QDialogButtonBox*>()->button(which);
}

QString CurrentPath(CFolderBrowser& browser) {
    auto* tree = browser.GetDialog()->findChild<QTreeView*>(QStringLiteral("tree"));
    const QModelIndex index = tree->currentIndex();
    if (!index.isValid()) return QString();
    return QDir::toNativeSeparators(static_cast<QFileSystemModel*>(tree->model())->filePath(index));
}

// A folder below base whose full native path has exactly `length` characters.
QString MakeFolderOfLength(const QString& base, int length) {
    const int nameLength = length - static_cast<int>(base.size()) - 1;
    Q_ASSERT(nameLength > 0);
    const QString path = base + QLatin1Char('/') + QString(nameLength, QLatin1Char('d'));
    QDir().mkpath(path);
    return QDir::toNativeSeparators(path);
}

}  // namespace

class FolderBrowserTest : public QObject {
    Q_OBJECT

private slots:
    void init() { QVERIFY(m_dir.isValid()); }
    void cleanup() { CFolderBrowser::SetModalDriver({}); }

    void shortenForStatus_data();
    void shortenForStatus();
    void statusFollowsSelection_data();
    void statusFollowsSelection();
    void opensOnInitialFolderAndCancelKeepsLastSelection();
    void emptyInitialFolderShowsNothingAndCannotConfirm();
    void filesAreNeitherShownNorChosen();

private:
    // A short name, so that folders of exactly 35 and 36 characters fit below it.
    QTemporaryDir m_dir{QDir::tempPath() + QStringLiteral("/fb-XXXXXX")};
};

void FolderBrowserTest::shortenForStatus_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("shown");
    const QString p35 = QStringLiteral("/") + QString(34, QLatin1Char('x'));
    QTest::newRow("empty") << QString() << QString();
    QTest::newRow("35 whole") << p35 << p35;
    QTest::newRow("36 cut") << p35 + QLatin1Char('y') << p35 + QStringLiteral("...");
    // Characters outside the basic plane count once and are never cut in half.
    const QString wide = QString(34, QLatin1Char('x')) + QString::fromUtf8("\xF0\x9F\x98\x80");
    QTest::newRow("wide 35 whole") << wide << wide;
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
    QVERIFY(base.size() < 30);
    const QString target = MakeFolderOfLength(base, length);
    QDir().mkpath(base + QStringLiteral("/other"));

    QString statusShown;
    QString statusAfterSecond;
    CFolderBrowser browser(QDir::toNativeSeparators(base + QStringLiteral("/other")),
                           CFolderBrowser::kReturnOnlyFsDirs, nullptr);
    CFolderBrowser::SetModalDriver([&](CFolderBrowser& b) {
        b.SetSelection(target);
        statusShown = Status(b)->text();
        b.SetSelection(QDir::toNativeSeparators(base));
        statusAfterSecond = Status(b)->text();
        b.SetSelection(target);
        QTest::mouseClick(Button(b, QDialogButtonBox::Ok), Qt::LeftButton);
    });

    QCOMPARE(browser.DoModal(), 1);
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
    CFolderBrowser::SetModalDriver([&](CFolderBrowser& b) {
        firstStatus = Status(b)->text();
        firstCurrent = CurrentPath(b);
        title = b.GetDialog()->findChild<QLabel*>(QStringLiteral("title"))->text();
        b.SetSelection(later);
        QTest::mouseClick(Button(b, QDialogButtonBox::Cancel), Qt::LeftButton);
    });

    QCOMPARE(browser.DoModal(), 2);
    QCOMPARE(title, QStringLiteral("Current Selected:"));
    QCOMPARE(firstCurrent, initial);
    QCOMPARE(firstStatus, CFolderBrowser::ShortenForStatus(initial));
    QCOMPARE(browser.GetFolder(), later);
    QVERIFY(!browser.GetDialog());
}

void FolderBrowserTest::emptyInitialFolderShowsNothingAndCannotConfirm() {
    bool okEnabled = true;
    QString status = QStringLiteral("unset");
    CFolderBrowser browser(QString(), CFolderBrowser::kReturnOnlyFsDirs, nullptr);
    CFolderBrowser::SetModalDriver([&](CFolderBrowser& b) {
        okEnabled = Button(b, QDialogButtonBox::Ok)->isEnabled();
        status = Status(b)->text();
        // Enter on the dialog must not confirm an empty selection either.
        QTest::keyClick(b.GetDialog(), Qt::Key_Return);
        if (b.GetDialog()->isVisible()) b.GetDialog()->reject();
    });

    QCOMPARE(browser.DoModal(), 2);
    QVERIFY(!okEnabled);
    QCOMPARE(status, QString());
    QCOMPARE(browser.GetFolder(), QString());
}

void FolderBrowserTest::filesAreNeitherShownNorChosen() {
    const QString folder = m_dir.filePath(QStringLiteral("mixed"));
    QDir().mkpath(folder + QStringLiteral("/sub"));
    QFile file(folder + QStringLiteral("/main.c"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();

    int rows = -1;
    bool okAfterFile = true;
    CFolderBrowser browser(QDir::toNativeSeparators(folder), CFolderBrowser::kReturnOnlyFsDirs,
                           nullptr);
    CFolderBrowser::SetModalDriver([&](CFolderBrowser& b) {
        auto* tree = b.GetDialog()->findChild<QTreeView*>(QStringLiteral("tree"));
        auto* model = static_cast<QFileSystemModel*>(tree->model());
        const QModelIndex parent = model->index(folder);
        model->fetchMore(parent);
        // No QTRY here: a failed check would return before the dialog is ended.
        const bool loaded = QTest::qWaitFor([&] { return model->rowCount(parent) > 0; }, 5000);
        QTest::qWait(100);
        rows = loaded ? model->rowCount(parent) : -1;
        b.SetSelection(QDir::toNativeSeparators(file.fileName()));
        okAfterFile = CurrentPath(b) == QDir::toNativeSeparators(folder);
        QTest::mouseClick(Button(b, QDialogButtonBox::Ok), Qt::LeftButton);
    });

    QCOMPARE(browser.DoModal(), 1);
    QCOMPARE(rows, 1);
    QVERIFY(okAfterFile);
    QCOMPARE(browser.GetFolder(), QDir::toNativeSeparators(folder));
}

QTEST_MAIN(FolderBrowserTest)
#include "folder_browser_test.moc"
