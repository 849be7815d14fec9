// The two browse buttons of the main dialog, with the pickers answered by the test.
#include "gui/app/MainDlg.h"
#include "gui/controls/FolderBrowser.h"
#include "gui/ui/FileDialogs.h"
#include "gui/ui/Profile.h"
#include "gui/res/ResourceIds.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Expected paths go through this because the boxes are compared as exact text: Qt builds paths
// with '/', and on Windows this turns them into '\\', while elsewhere the path comes back
// unchanged.
QString Native(const QString& path) { return QDir::toNativeSeparators(path); }

}  // namespace

// Each test works on a fresh dialog whose two boxes start with known texts. A hook set inside the
// test answers the picker, so clicking a browse button runs to its end without a person and the
// boxes can be read on the next line.
class BrowseCommandsTest : public QObject {
    Q_OBJECT

private slots:
    // Runs once, before the first init(), so the profile path already points into the temporary
    // folder when the first dialog is created.
    void initTestCase() {
        QVERIFY(m_dir.isValid());
        SetProfilePath(m_dir.filePath(QStringLiteral("profile.ini")));
    }
    // Qt Test calls this before every test function and again for each data row, so no row sees
    // texts left by the one before.
    void init() {
        m_dlg = std::make_unique<CMainDlg>();
        QVERIFY(m_dlg->Create());
        // Neither text is ever a picked value, so a box left alone can be told from one that was
        // rewritten.
        m_dlg->SetDlgItemText(IDC_PATTERN, QStringLiteral("*.old"));
        m_dlg->SetDlgItemText(IDC_FOLDER, QStringLiteral("old folder"));
    }
    void cleanup() { m_dlg.reset(); }

    void folderButtonPutsChosenFolderIntoFolderBox();
    void cancelledFolderBrowserChangesNothing();
    // Qt Test pairs this with the slot of the same name without _data: it fills the table first,
    // then the other slot runs once for each row.
    void fileButtonPutsNamesAndTheirFolder_data();
    void fileButtonPutsNamesAndTheirFolder();
    void fileButtonOffersTwelveTypesAndSeveralFiles();
    void cancelledFilePickerChangesNothing();
    void droppedFolderOrFilesFillTheBoxes_data();
    void droppedFolderOrFilesFillTheBoxes();

private:
    // Declared before the dialog, so it is destroyed after it and the folder outlives any dialog
    // still held.
    QTemporaryDir m_dir;
    std::unique_ptr<CMainDlg> m_dlg;
};

void BrowseCommandsTest::folderButtonPutsChosenFolderIntoFolderBox() {
    const QString chosen = Native(m_dir.filePath(QStringLiteral("src")));
    QDir().mkpath(chosen);
    // Null here and "unset" below are values the checks reject, so the test fails if the driver is
    // never called.
    QWidget* owner = nullptr;
    QString firstStatus = QStringLiteral("unset");
    // The driver runs while the click below is still in progress and writes to locals by
    // reference, so they are declared before it.
    const CHookOverride driver(CFolderBrowser::ModalDriverHook(), [&](CFolderBrowser& b) {
        owner = b.GetDialog()->parentWidget();
        firstStatus = b.GetDialog()->findChild<QLabel*>(QStringLiteral("status"))->text();
        b.SetSelection(chosen);
        b.GetDialog()->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
        if (b.GetDialog()->isVisible()) b.GetDialog()->reject();  // OK refused: fail, not hang
    });
    m_dlg->ClickButton(IDC_BROWSE_FOLDER);
    QCOMPARE(owner, m_dlg.get());
    QCOMPARE(firstStatus, QString());  // opened on no folder
    QCOMPARE(m_dlg->GetDlgItemText(IDC_FOLDER), chosen);
    QCOMPARE(m_dlg->GetDlgItemText(IDC_PATTERN), QStringLiteral("*.old"));
    // Only the edit text changes; the member follows at the next transfer.
    QCOMPARE(m_dlg->m_strFolder, QString());
}

// A folder is selected before the dialog is rejected, so this shows that a selection is dropped on
// cancel, not merely that nothing was selected.
void BrowseCommandsTest::cancelledFolderBrowserChangesNothing() {
    const CHookOverride driver(CFolderBrowser::ModalDriverHook(), [&](CFolderBrowser& b) {
        b.SetSelection(Native(m_dir.path()));
        b.GetDialog()->reject();
    });
    m_dlg->ClickButton(IDC_BROWSE_FOLDER);
    QCOMPARE(m_dlg->GetDlgItemText(IDC_FOLDER), QStringLiteral("old folder"));
}

void BrowseCommandsTest::fileButtonPutsNamesAndTheirFolder_data() {
    QTest::addColumn<QStringList>("picked");
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QString>("folder");
    const QString src = Native(QStringLiteral("/srv/project/src"));
    QTest::newRow("one file") << QStringList{src + Native(QStringLiteral("/main.c"))}
                              << QStringLiteral("main.c") << src;
    // Names are joined with a bare ';' and the folder they share goes to the other box: a.c and
    // b.h in src give "a.c;b.h".
    QTest::newRow("two files") << QStringList{src + Native(QStringLiteral("/a.c")),
                                              src + Native(QStringLiteral("/b.h"))}
                               << QStringLiteral("a.c;b.h") << src;
    // The names are deliberately not in alphabetical order, so a sorted result, "a.cpp;m
    // x.cpp;z.cpp", would fail. The name with a space also has to come through without quotes.
    QTest::newRow("selection order kept") << QStringList{src + Native(QStringLiteral("/z.cpp")),
                                                         src + Native(QStringLiteral("/a.cpp")),
                                                         src + Native(QStringLiteral("/m x.cpp"))}
                                          << QStringLiteral("z.cpp;a.cpp;m x.cpp") << src;
    // A file of the root folder leaves the root, not an empty folder box.
    QTest::newRow("root") << QStringList{QDir::rootPath() + QStringLiteral("main.c")}
                          << QStringLiteral("main.c") << Native(QDir::rootPath());
}

void BrowseCommandsTest::fileButtonPutsNamesAndTheirFolder() {
    QFETCH(QStringList, picked);
    QFETCH(QString, pattern);
    QFETCH(QString, folder);
    const CHookOverride picker(OpenFileHook(), [&](const FileDialogRequest&) {
        FileDialogResult result;
        result.bOk = true;
        result.paths = picked;
        result.nFilterIndex = 1;
        return result;
    });
    m_dlg->ClickButton(IDC_BROWSE_FILES);
    QCOMPARE(m_dlg->GetDlgItemText(IDC_PATTERN), pattern);
    QCOMPARE(m_dlg->GetDlgItemText(IDC_FOLDER), folder);
}

void BrowseCommandsTest::fileButtonOffersTwelveTypesAndSeveralFiles() {
    // Requests are copied out, as the reference passed to the hook is only used during the call
    // while the checks come after the click.
    std::vector<FileDialogRequest> requests;
    const CHookOverride picker(OpenFileHook(), [&](const FileDialogRequest& request) {
        requests.push_back(request);
        return FileDialogResult{};
    });
    m_dlg->ClickButton(IDC_BROWSE_FILES);
    // QCOMPARE returns from the test on a mismatch, so front() is not reached with an empty
    // vector.
    QCOMPARE(requests.size(), size_t(1));
    const FileDialogRequest& request = requests.front();
    QCOMPARE(request.pOwner, m_dlg.get());
    QVERIFY(request.bMultiSelect);
    QVERIFY(request.bMustExist);
    QVERIFY(request.strDefaultExt.isEmpty());
    QCOMPARE(request.nFilterIndex, 1);

    // Display text and pattern are checked separately and in order, because they differ: the first
    // entry names .cxx and .tli, yet its pattern has neither. Spaces count too, as in "*.c;
    // *.cpp".
    const std::pair<const char*, const char*> expected[] = {
        {"C++ Files (.c;.cpp;.cxx;.tli;.h;.tlh;.rc)", "*.c;*.cpp;*.h;*.rc"},
        {"Web Files(.htm;.html;.htx;.asp;.alx;.stm;.shtml)", "*.htm;*.html"},
        {"C++ Source Files(.c;.cpp;.cxx;.tli)", "*.c; *.cpp"},
        {"C++ Include Files(.h;.hpp;.hxx;.inl;.tlh)", "*.h"},
        {"Resource Files(.rc;.rct;.res)", "*.rc"},
        {"Java Source Files(.java)", "*.java"},
        {"ASP Source Files(.asp)", "*.asp"},
        {"JSP Source Files(.jsp)", "*.jsp"},
        {"PL*sql Files(.sql)", "*.sql"},
        {"VB Source Files(.frm;.bas;.ctl;.cls)", "*.frm;*.bas;*.ctl;*.cls"},
        {"Text File(.txt)", "*.txt"},
        {"All Files (*.*)", "*.*"},
    };
    // Must come before the loop, which indexes both lists by the same i.
    QCOMPARE(request.filters.size(), std::size(expected));
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        QCOMPARE(request.filters[i].strDisplay, QString::fromUtf8(expected[i].first));
        QCOMPARE(request.filters[i].strPattern, QString::fromUtf8(expected[i].second));
    }
}

void BrowseCommandsTest::cancelledFilePickerChangesNothing() {
    const CHookOverride picker(OpenFileHook(),
                               [](const FileDialogRequest&) { return FileDialogResult{}; });
    m_dlg->ClickButton(IDC_BROWSE_FILES);
    QCOMPARE(m_dlg->GetDlgItemText(IDC_PATTERN), QStringLiteral("*.old"));
    QCOMPARE(m_dlg->GetDlgItemText(IDC_FOLDER), QStringLiteral("old folder"));
}

// What a file manager's drop gives: the items' addresses, and their text as well.
void BrowseCommandsTest::droppedFolderOrFilesFillTheBoxes_data() {
    QTest::addColumn<QStringList>("dropped");
    QTest::addColumn<bool>("onFolderBox");
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QString>("folder");
    // The trailing slash must not reach the folder box: "src/" is expected as "src". A folder
    // leaves the pattern as it was.
    QTest::newRow("a folder") << QStringList{"src/"} << false << "*.old"
                              << "src";
    QTest::newRow("a folder on the folder box") << QStringList{"src"} << true << "*.old"
                                                << "src";
    QTest::newRow("a file") << QStringList{"src/main.c"} << false << "main.c"
                            << "src";
    // x.c lies in src/sub, and the folder box holds just src, so x.c is left out and the pattern
    // becomes "a.c;b.h".
    QTest::newRow("files, one from elsewhere")
        << QStringList{"src/a.c", "src/sub/x.c", "src/b.h"} << true << "a.c;b.h"
        << "src";
}

void BrowseCommandsTest::droppedFolderOrFilesFillTheBoxes() {
    QFETCH(QStringList, dropped);
    QFETCH(bool, onFolderBox);
    QFETCH(QString, pattern);
    QFETCH(QString, folder);
    // The dropped items really exist on disk, so a folder can be told from a file. The parent
    // folder is made first, since opening a file for writing does not create it.
    for (const char* file : {"src/main.c", "src/a.c", "src/b.h", "src/sub/x.c"}) {
        const QString path = m_dir.filePath(QString::fromLatin1(file));
        QDir().mkpath(QFileInfo(path).path());
        QFile(path).open(QIODevice::WriteOnly);
    }
    QList<QUrl> urls;
    for (const QString& item : dropped) urls << QUrl::fromLocalFile(m_dir.filePath(item));
    QMimeData data;
    data.setUrls(urls);
    // A line edit takes dropped text by itself. With the address present as text too, the folder
    // check below fails if the box simply inserts it.
    data.setText(urls.front().toString());
    QWidget* target = m_dlg.get();
    // The drop goes to the edit inside the combo box, the widget lying under the pointer there,
    // rather than to the dialog.
    if (onFolderBox) target = m_dlg->GetDlgItemAs<QComboBox>(IDC_FOLDER)->lineEdit();
    const QPoint at = target->rect().center();

    // Qt delivers a drop only where the drag was accepted on entering, so the enter event is sent
    // and checked first. sendEvent returns after handling, so acceptance can be read at once.
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &enter);
    QVERIFY(enter.isAccepted());
    QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &drop);
    QVERIFY(drop.isAccepted());

    QCOMPARE(m_dlg->GetDlgItemText(IDC_PATTERN), pattern);
    QCOMPARE(m_dlg->GetDlgItemText(IDC_FOLDER), Native(m_dir.filePath(folder)));
    QVERIFY(!m_dlg->IsWorkerRunning());  // nothing starts by itself

    // Text alone is no file: the dialog leaves it to the box it is dropped on.
    QMimeData text;
    text.setText("just text");
    QDragEnterEvent textEnter(at, Qt::CopyAction, &text, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(m_dlg.get(), &textEnter);
    QVERIFY(!textEnter.isAccepted());
}

// The class is declared in a .cpp file, so its generated moc code has to be included after it;
// without that the test would not link.
QTEST_MAIN(BrowseCommandsTest)
#include "browse_commands_test.moc"
