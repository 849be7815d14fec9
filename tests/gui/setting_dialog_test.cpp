// The Setting dialog: copy-in, OK and Cancel, the log browser (one file only, the radio choice
// kept), and the Setting command of the main dialog, also while a run goes on.
#include "gui/settings/SettingDlg.h"

#include "FileDialogAnswer.h"
#include "HeldRuns.h"

#include "gui/app/MainDlg.h"
#include "gui/ui/FileDialogs.h"
#include "gui/ui/Profile.h"
#include "gui/res/ResourceIds.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QRadioButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <fstream>

namespace {

// Drives the Setting dialog both on its own and through the main dialog, with scripted answers in
// place of a user. A driver lambda set on CSettingDlg::ModalDriverHook() gets the dialog inside
// DoModal, works its controls and ends it with OK or Cancel; the checks follow once the modal call
// has returned. PickerAnswer plays the same part for the open-file picker. The tests share one
// profile file in m_dir, so those that check a remembered setting delete its key before making a
// CMainDlg. The tests that start a run write small source trees and read names and counts from the
// main dialog's result list.
constexpr int kRadioIds[] = {IDC_METHOD_CODE, IDC_METHOD_BOTH, IDC_METHOD_COMMENT};

// The position in kRadioIds is the method number that m_nMethod holds: 0 code, 1 both, 2 comment.
// The index is not checked, so -1, the "no method" value, must not be passed here.
QRadioButton* Radio(CSettingDlg& dlg, int method) {
    return dlg.GetDlgItemAs<QRadioButton>(kRadioIds[method]);
}

// Gives the method number of the checked button, -1 when none is checked and -2 when more than one
// is. It reads the buttons and not m_nMethod, so a test can tell what is shown from what is
// stored. Callers use -3 as a start value, which this cannot return, to notice a driver that did
// not run.
int CheckedMethod(CSettingDlg& dlg) {
    int checked = -1;
    for (int method = 0; method < 3; ++method) {
        if (Radio(dlg, method)->isChecked()) {
            if (checked != -1) return -2;  // two at once: the group is broken
            checked = method;
        }
    }
    return checked;
}

QLineEdit* LogEdit(CSettingDlg& dlg) { return dlg.GetDlgItemAs<QLineEdit>(IDC_LOG_PATH); }

// Answers the open-file picker with `paths` (cancelled when empty).
struct PickerAnswer : CFileDialogAnswer {
    // Binds the answer to the open-file hook. The tests then read from requests how often the
    // picker was asked and with what.
    explicit PickerAnswer(QStringList paths)
        : CFileDialogAnswer(OpenFileHook(), std::move(paths)) {}
};

// The suspicious-line entries of a log: its lines after the header.
QStringList LogEntries(const QString& path) {
    // A log that cannot be opened gives an empty list, just as one holding a header alone does.
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    // A closing line end leaves an empty last piece: "header\r\nentry\r\n" splits into "header",
    // "entry" and "". Dropping the last and then the first leaves one entry.
    QStringList lines = QString::fromUtf8(file.readAll()).split(QStringLiteral("\r\n"));
    if (!lines.isEmpty() && lines.back().isEmpty()) lines.pop_back();
    // Checked again because an empty file splits into a single empty piece, which the line above
    // has already removed; pop_front needs a non-empty list.
    if (!lines.isEmpty()) lines.pop_front();
    return lines;
}

}  // namespace

// Qt Test runs the private slots in the order declared, on one object, so m_dir and the profile in
// it carry over from one test to the next.
class SettingDialogTest : public QObject {
    Q_OBJECT

private slots:
    // Runs once before the first test, so the profile path is set before a CMainDlg reads or
    // writes its settings.
    void initTestCase() {
        QVERIFY(m_dir.isValid());
        SetProfilePath(m_dir.filePath(QStringLiteral("profile.ini")));
    }

    void copyInShowsMethodAndPath_data();
    void copyInShowsMethodAndPath();
    void okTakesTheControlsAsTheyStand();
    void cancelEndsWithoutCopyBack();
    void browseKeepsTheRadioChoice();
    void browseOffersOneExistingFileOnly();
    void cancelledBrowseKeepsTypedPath();
    void settingCommandCopiesInAndBackOnOk();
    void settingCommandCancelKeepsMainValues();
    void changeDuringRunAppliesFromTheNextFile();
    void foldersToSkipSitUnderTheLogAndAreRemembered();
    void filesToLeaveOutAreRememberedAndLeftOutOfTheNextRun();
    void ignoreFilesCanBeSwitchedOffFromTheNextRun();
    void defaultLogIsInTheUserDataFolderAndShown_data();
    void defaultLogIsInTheUserDataFolderAndShown();

private:
    QTemporaryDir m_dir;
};

void SettingDialogTest::copyInShowsMethodAndPath_data() {
    QTest::addColumn<int>("method");
    QTest::newRow("method 0") << 0;
    QTest::newRow("method 1") << 1;
    QTest::newRow("method 2") << 2;
    // With -1 no radio button may be checked. CheckedMethod gives -1 for that too, so the same
    // compare serves all four rows.
    QTest::newRow("none") << -1;
}

// Create() builds the dialog without a modal loop, so no driver is needed to end it, and the
// controls can be read as soon as it returns.
void SettingDialogTest::copyInShowsMethodAndPath() {
    QFETCH(int, method);
    CSettingDlg dlg;
    dlg.m_nMethod = method;
    dlg.m_strLogPath = QStringLiteral("logs/some log.txt");
    QVERIFY(dlg.Create());
    QCOMPARE(CheckedMethod(dlg), method);
    QCOMPARE(LogEdit(dlg)->text(), dlg.m_strLogPath);
    QCOMPARE(dlg.windowTitle(), QStringLiteral("Setting"));
}

void SettingDialogTest::okTakesTheControlsAsTheyStand() {
    CSettingDlg dlg;
    dlg.m_nMethod = 1;
    dlg.m_strLogPath = QStringLiteral("old.txt");
    // A path typed by hand is taken as typed, even one naming no existing file.
    const QString typed = QStringLiteral("no/such/folder/new log.txt");
    // Called with the dialog while DoModal is running. The last click ends the dialog, and the
    // members are compared after DoModal returns, when the copy-back has been done.
    const CHookOverride driver(CSettingDlg::ModalDriverHook(), [&](CSettingDlg& d) {
        QTest::mouseClick(Radio(d, 2), Qt::LeftButton);
        // keyClicks adds to the text already in the box, so without this "old.txt" would be mixed
        // with the typed path.
        LogEdit(d)->clear();
        QTest::keyClicks(LogEdit(d), typed);
        QTest::mouseClick(d.GetDlgItem(IDOK), Qt::LeftButton);
    });
    QCOMPARE(dlg.DoModal(), IDOK);
    QCOMPARE(dlg.m_nMethod, 2);
    QCOMPARE(dlg.m_strLogPath, typed);
}

// Both controls are changed before Cancel, so a copy-back of either one would show in its member.
void SettingDialogTest::cancelEndsWithoutCopyBack() {
    CSettingDlg dlg;
    dlg.m_nMethod = 1;
    dlg.m_strLogPath = QStringLiteral("old.txt");
    const CHookOverride driver(CSettingDlg::ModalDriverHook(), [&](CSettingDlg& d) {
        QTest::mouseClick(Radio(d, 0), Qt::LeftButton);
        LogEdit(d)->setText(QStringLiteral("other.txt"));
        QTest::mouseClick(d.GetDlgItem(IDCANCEL), Qt::LeftButton);
    });
    QCOMPARE(dlg.DoModal(), IDCANCEL);
    QCOMPARE(dlg.m_nMethod, 1);
    QCOMPARE(dlg.m_strLogPath, QStringLiteral("old.txt"));
}

// The dialog opens with method 1, and the driver clicks 0 before it browses. A browse that
// refilled the controls from members not yet brought up to date would put the choice back to 1. It
// is therefore read twice: from the buttons straight after the browse, and from m_nMethod after
// OK.
void SettingDialogTest::browseKeepsTheRadioChoice() {
    // Paths are compared as text, so the picked one is given the platform's separators first. The
    // file is not created, as the scripted picker hands back the name without a look at the disk.
    const QString picked = QDir::toNativeSeparators(m_dir.filePath(QStringLiteral("a.txt")));
    PickerAnswer picker({picked});
    CSettingDlg dlg;
    dlg.m_nMethod = 1;
    dlg.m_strLogPath = QStringLiteral("old.txt");
    int methodAfterBrowse = -3;
    const CHookOverride driver(CSettingDlg::ModalDriverHook(), [&](CSettingDlg& d) {
        QTest::mouseClick(Radio(d, 0), Qt::LeftButton);
        QTest::mouseClick(d.GetDlgItem(IDC_BROWSE_LOG), Qt::LeftButton);
        methodAfterBrowse = CheckedMethod(d);
        d.ClickButton(IDOK);
    });
    QCOMPARE(dlg.DoModal(), IDOK);
    QCOMPARE(picker.requests.size(), size_t(1));
    QCOMPARE(methodAfterBrowse, 0);
    QCOMPARE(dlg.m_nMethod, 0);
    QCOMPARE(dlg.m_strLogPath, picked);
}

// Checks both directions of a browse: the request the dialog sends to the picker, and where the
// answer ends up.
void SettingDialogTest::browseOffersOneExistingFileOnly() {
    const QString picked = QDir::toNativeSeparators(m_dir.filePath(QStringLiteral("b.txt")));
    PickerAnswer picker({picked});
    CSettingDlg dlg;
    dlg.m_strLogPath = QStringLiteral("old.txt");
    QVERIFY(dlg.Create());
    dlg.ClickButton(IDC_BROWSE_LOG);

    QCOMPARE(picker.requests.size(), size_t(1));
    const FileDialogRequest& request = picker.requests.front();
    QCOMPARE(request.pOwner, &dlg);
    QVERIFY(!request.bMultiSelect);
    QVERIFY(request.bMustExist);
    QCOMPARE(request.nFilterIndex, 1);
    QVERIFY(request.strInitialName.isEmpty());
    QVERIFY(request.strDefaultExt.isEmpty());
    QCOMPARE(request.filters.size(), size_t(2));
    QCOMPARE(request.filters[0].strDisplay, QStringLiteral("Text File(.txt)"));
    QCOMPARE(request.filters[0].strPattern, QStringLiteral("*.txt"));
    QCOMPARE(request.filters[1].strDisplay, QStringLiteral("All Files (*.*)"));
    QCOMPARE(request.filters[1].strPattern, QStringLiteral("*.*"));
    // The file itself, never its folder, becomes the log path.
    QCOMPARE(LogEdit(dlg)->text(), picked);
    // The picked path is in the member right after the browse, with no OK pressed. That is why
    // settingCommandCancelKeepsMainValues browses before it cancels.
    QCOMPARE(dlg.m_strLogPath, picked);
}

// An empty answer stands for a cancelled picker. The path and the radio button are both changed by
// hand first, so a browse that reset the controls to "old.txt" and method 1 would be noticed.
void SettingDialogTest::cancelledBrowseKeepsTypedPath() {
    PickerAnswer picker({});
    CSettingDlg dlg;
    dlg.m_nMethod = 1;
    dlg.m_strLogPath = QStringLiteral("old.txt");
    QVERIFY(dlg.Create());
    QTest::mouseClick(Radio(dlg, 2), Qt::LeftButton);
    LogEdit(dlg)->setText(QStringLiteral("typed.txt"));
    dlg.ClickButton(IDC_BROWSE_LOG);
    QCOMPARE(picker.requests.size(), size_t(1));
    QCOMPARE(LogEdit(dlg)->text(), QStringLiteral("typed.txt"));
    QCOMPARE(CheckedMethod(dlg), 2);
}

// Follows the values through a whole round: ChangeSettings puts them in the main dialog, the
// driver notes what the Setting dialog shows, and OK brings the changed ones back. It also fixes
// how the enum meets the buttons: kComment is shown as button 2, and button 0 comes back as kCode.
void SettingDialogTest::settingCommandCopiesInAndBackOnOk() {
    CMainDlg main;
    QVERIFY(main.Create());
    QVERIFY(!main.Settings().logPath.empty());  // the default
    main.ChangeSettings(MixedLineMethod::kComment, QStringLiteral("before.txt"));
    // Filled in by the driver and compared after the click, when the Setting dialog is already
    // closed.
    QWidget* owner = nullptr;
    int shownMethod = -3;
    QString shownPath;
    const CHookOverride driver(CSettingDlg::ModalDriverHook(), [&](CSettingDlg& d) {
        owner = d.parentWidget();
        shownMethod = CheckedMethod(d);
        shownPath = LogEdit(d)->text();
        QTest::mouseClick(Radio(d, 0), Qt::LeftButton);
        LogEdit(d)->setText(QStringLiteral("after.txt"));
        d.ClickButton(IDOK);
    });
    main.ClickButton(IDC_SETTING);
    QCOMPARE(owner, &main);
    QCOMPARE(shownMethod, 2);
    QCOMPARE(shownPath, QStringLiteral("before.txt"));
    QCOMPARE(main.Settings().method, MixedLineMethod::kCode);
    QCOMPARE(main.Settings().logPath, std::string("after.txt"));
}

// The browse has already stored the picked path in the Setting dialog's own member when Escape
// arrives. The main dialog must therefore take the values over on OK alone, not whenever the
// dialog closes.
void SettingDialogTest::settingCommandCancelKeepsMainValues() {
    PickerAnswer picker({QDir::toNativeSeparators(m_dir.filePath(QStringLiteral("picked.txt")))});
    CMainDlg main;
    QVERIFY(main.Create());
    main.ChangeSettings(MixedLineMethod::kBoth, QStringLiteral("before.txt"));
    const CHookOverride driver(CSettingDlg::ModalDriverHook(), [&](CSettingDlg& d) {
        QTest::mouseClick(Radio(d, 2), Qt::LeftButton);
        d.ClickButton(IDC_BROWSE_LOG);
        QTest::keyClick(&d, Qt::Key_Escape);
    });
    main.ClickButton(IDC_SETTING);
    // Proves that the browse did take place, without which the unchanged path below would show
    // little.
    QCOMPARE(picker.requests.size(), size_t(1));
    QCOMPARE(main.Settings().method, MixedLineMethod::kBoth);
    QCOMPARE(main.Settings().logPath, std::string("before.txt"));
}

void SettingDialogTest::foldersToSkipSitUnderTheLogAndAreRemembered() {
    // The profile is shared by the tests, and the first part expects the default list, so a stored
    // value must go first.
    DeleteProfileEntry(kSettingsSection, kSkipFoldersKey);
    // Opens Setting through the main dialog, notes what the box shows, types the new list and
    // presses the given button. It returns the text from before the typing, so each call also
    // checks what the previous one left behind.
    const auto openAndAnswer = [](CMainDlg& main, const QString& typed, int button) {
        QString shown;
        const CHookOverride driver(CSettingDlg::ModalDriverHook(), [&](CSettingDlg& d) {
            auto* pEdit = d.GetDlgItemAs<QLineEdit>(IDC_SKIP_FOLDERS);
            // A missing box gives a text that matches no expected list, so the compare fails with
            // a readable message and no null pointer is used.
            shown = pEdit ? pEdit->text() : QStringLiteral("no box");
            if (pEdit) pEdit->setText(typed);
            d.ClickButton(button);
        });
        main.ClickButton(IDC_SETTING);
        return shown;
    };
    {
        CMainDlg main;
        QVERIFY(main.Create());
        // Cancel comes first with the same text that OK takes afterwards. The second call must
        // still show the default, which it would not if Cancel had kept the typed list.
        QCOMPARE(openAndAnswer(main, "build*;.git", IDCANCEL),
                 QString(".git;.hg;.svn;node_modules"));
        QCOMPARE(main.m_strSkipFolders, QString(".git;.hg;.svn;node_modules"));
        QCOMPARE(openAndAnswer(main, "build*;.git", IDOK), QString(".git;.hg;.svn;node_modules"));
        QCOMPARE(main.m_strSkipFolders, QString("build*;.git"));
    }
    {
        // The first window is gone by the end of its block, so this one can have the list from the
        // profile alone.
        CMainDlg main;  // the next start
        QVERIFY(main.Create());
        QCOMPARE(openAndAnswer(main, "", IDOK), QString("build*;.git"));
    }
    CMainDlg main;  // an empty list is remembered as empty, not as the default
    QVERIFY(main.Create());
    QCOMPARE(main.m_strSkipFolders, QString());

    // The new row sits under the log setting; what was above it keeps its place.
    CSettingDlg dlg;
    QVERIFY(dlg.Create());
    const QRect log = dlg.GetDlgItem(IDC_LOG_PATH)->geometry();
    const QRect skip = dlg.GetDlgItem(IDC_SKIP_FOLDERS)->geometry();
    // These rectangles are in dialog units, which MapDialogRect turns into pixels for the font in
    // use. Moving the log box or the first radio button in the layout means changing the numbers
    // here as well.
    QCOMPARE(log, dlg.MapDialogRect(QRect(13, 103, 160, 11)));
    QCOMPARE(dlg.GetDlgItem(IDC_METHOD_CODE)->geometry(), dlg.MapDialogRect(QRect(17, 42, 162, 8)));
    QVERIFY(skip.top() > log.bottom());
    QCOMPARE(skip.left(), log.left());
    QVERIFY(dlg.GetDlgItem(IDOK)->geometry().top() > skip.bottom());
    // The OK button must lie below the new row and still within the dialog's height, so a row
    // added without making the dialog taller fails here.
    QVERIFY(dlg.GetDlgItem(IDOK)->geometry().bottom() < dlg.height());
}

namespace {

// The names of the C files a run of the window counts in folder, sorted; empty when the run
// does not end.
QStringList CountedCFiles(CMainDlg& main, const QString& folder) {
    // Fills the combo boxes and calls the count handler directly. The other settings stay as the
    // window has them, so two calls on one window differ just by what was changed in between.
    main.m_patternCombo.setEditText(QStringLiteral("*.c"));
    main.m_folderCombo.setEditText(folder);
    main.OnCount();
    // Waits with the event loop running, for up to 30 seconds. The callers expect at least one
    // name, so the empty list returned on a timeout fails their compare.
    if (!QTest::qWaitFor([&] { return !main.IsWorkerRunning(); }, 30000)) return QStringList();
    QStringList names;
    for (int row = 0; row < main.m_resultList.GetItemCount(); ++row)
        names << main.m_resultList.GetItemText(row, kNameColumn);
    // Sorted so that the compare does not depend on the order of the rows.
    names.sort();
    return names;
}

}  // namespace

// Counts the same folder twice in one window, before and after the setting is changed, then opens
// a second window to see that the setting was remembered.
void SettingDialogTest::filesToLeaveOutAreRememberedAndLeftOutOfTheNextRun() {
    DeleteProfileEntry(kSettingsSection, kExcludeFilesKey);
    QTemporaryDir tree;
    // All three names match "*.c", so when a_test.c is absent from the second count, the pattern
    // to leave out is the reason.
    for (const char* name : {"a.c", "a_test.c", "b.c"}) {
        QFile file(tree.filePath(name));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("int x;\n");
    }
    const auto countedNames = [&](CMainDlg& main) { return CountedCFiles(main, tree.path()); };
    {
        CMainDlg main;
        QVERIFY(main.Create());
        QCOMPARE(countedNames(main), QStringList({"a.c", "a_test.c", "b.c"}));
        QString shown = QStringLiteral("no box");
        const CHookOverride driver(CSettingDlg::ModalDriverHook(), [&](CSettingDlg& d) {
            auto* pEdit = d.GetDlgItemAs<QLineEdit>(IDC_EXCLUDE_FILES);
            if (pEdit) {
                shown = pEdit->text();
                pEdit->setText(QStringLiteral("*_test.c"));
            }
            d.ClickButton(IDOK);
        });
        main.ClickButton(IDC_SETTING);
        QCOMPARE(shown, QString());  // none by default
        QCOMPARE(countedNames(main), QStringList({"a.c", "b.c"}));
    }
    CMainDlg main;  // the next start
    QVERIFY(main.Create());
    QCOMPARE(main.m_strExcludeFiles, QString("*_test.c"));
    // Later tests use the same profile, and the pattern must not take files out of their runs.
    DeleteProfileEntry(kSettingsSection, kExcludeFilesKey);
}

// The .ignore file names skip.c, so the result is one file while ignore files are heeded and two
// once they are not. The .ignore file does not match "*.c" and appears in neither list.
void SettingDialogTest::ignoreFilesCanBeSwitchedOffFromTheNextRun() {
    DeleteProfileEntry(kSettingsSection, kUseIgnoreFilesKey);
    QTemporaryDir tree;
    for (const char* name : {"a.c", "skip.c", ".ignore"}) {
        QFile file(tree.filePath(name));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(QByteArray(name) == ".ignore" ? "skip.c\n" : "int x;\n");
    }
    const auto countedNames = [&](CMainDlg& main) { return CountedCFiles(main, tree.path()); };
    {
        CMainDlg main;
        QVERIFY(main.Create());
        QCOMPARE(countedNames(main), QStringList({"a.c"}));  // on by default
        // Starts as false, so a missing check box fails the check below just as one shown unticked
        // would.
        bool shownChecked = false;
        const CHookOverride driver(CSettingDlg::ModalDriverHook(), [&](CSettingDlg& d) {
            if (auto* pBox = d.GetDlgItemAs<QCheckBox>(IDC_USE_IGNORE_FILES)) {
                shownChecked = pBox->isChecked();
                pBox->setChecked(false);
            }
            d.ClickButton(IDOK);
        });
        main.ClickButton(IDC_SETTING);
        QVERIFY(shownChecked);
        QCOMPARE(countedNames(main), QStringList({"a.c", "skip.c"}));
    }
    CMainDlg main;  // the next start keeps it off
    QVERIFY(main.Create());
    QVERIFY(!main.m_bUseIgnoreFiles);
    DeleteProfileEntry(kSettingsSection, kUseIgnoreFilesKey);
}

void SettingDialogTest::defaultLogIsInTheUserDataFolderAndShown_data() {
    QTest::addColumn<bool>("withXdgDataHome");
    QTest::newRow("XDG_DATA_HOME") << true;
    QTest::newRow("home folder only") << false;
}

// The window's default log is where Qt keeps an application's data, the same file tallix-cli
// writes to, never beside the program; the Setting dialog shows it.
void SettingDialogTest::defaultLogIsInTheUserDataFolderAndShown() {
    // HOME, and XDG_DATA_HOME when the row asks for it, point into a temporary folder before the
    // main dialog is made, so the default path is worked out there and not in the real user's
    // data.
    QFETCH(bool, withXdgDataHome);
    const QByteArray oldHome = qgetenv("HOME"), oldXdg = qgetenv("XDG_DATA_HOME");
    const QString oldName = QCoreApplication::applicationName();
    QTemporaryDir home;
    qputenv("HOME", QFile::encodeName(home.path()));
    if (withXdgDataHome) {
        qputenv("XDG_DATA_HOME", QFile::encodeName(home.filePath(QStringLiteral("data"))));
    } else {
        qunsetenv("XDG_DATA_HOME");
    }
    QCoreApplication::setApplicationName(QStringLiteral("Tallix"));  // as the window names itself
    // Asked for while the changed environment and name are in force, since writableLocation
    // depends on both.
    const QString expected =
        QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation) + "/log.txt";
    QString shownPath;
    {
        // The block ends the window's life before the name and the environment are put back.
        CMainDlg main;
        QVERIFY(main.Create());
        const CHookOverride driver(CSettingDlg::ModalDriverHook(), [&](CSettingDlg& d) {
            shownPath = LogEdit(d)->text();
            d.ClickButton(IDCANCEL);
        });
        main.ClickButton(IDC_SETTING);
    }
    // Put back before the compares, because a failing QCOMPARE returns from the test at once and
    // the later tests would run with the temporary home.
    QCoreApplication::setApplicationName(oldName);
    qputenv("HOME", oldHome);
    // A null value means the variable was not set at all, so it is removed again and not left
    // behind as an empty one.
    if (oldXdg.isNull()) {
        qunsetenv("XDG_DATA_HOME");
    } else {
        qputenv("XDG_DATA_HOME", oldXdg);
    }
    QCOMPARE(shownPath, expected);
    // The slash keeps a neighbouring folder whose name merely begins with the same characters from
    // passing.
    QVERIFY(shownPath.startsWith(home.path() + '/'));
    QVERIFY(QFileInfo(shownPath).dir().exists());  // made, so that the first entry is kept
}

void SettingDialogTest::changeDuringRunAppliesFromTheNextFile() {
    // Line 1 is mixed: code 1 / comment 1 under method 1, code 0 / comment 1 under method 2.
    // Line 2 is code whose string runs past the line end, so each file also logs one entry.
    constexpr int kFolders = 20;
    // 20 folders of 500 files make 10,000 rows, which leaves many files on both sides of the
    // change.
    constexpr int kFilesPerFolder = 500;
    constexpr int kFiles = kFolders * kFilesPerFolder;
    const QString root = m_dir.filePath(QStringLiteral("tree"));
    for (int f = 0; f < kFolders; ++f) {
        const QString folder = root + QStringLiteral("/d%1").arg(f);
        QVERIFY(QDir().mkpath(folder));
        for (int i = 0; i < kFilesPerFolder; ++i) {
            // Binary mode keeps the "\n" line ends as written on any platform. The unnamed stream
            // closes the file at the end of the statement, before the run reads it.
            std::ofstream(QStringLiteral("%1/f%2.c").arg(folder).arg(i).toStdString(),
                          std::ios::binary)
                << "int a; // note\nchar* s = \"x\n";
        }
    }
    const QString oldLog = m_dir.filePath(QStringLiteral("old.log"));
    const QString newLog = m_dir.filePath(QStringLiteral("new.log"));

    CMainDlg main;
    QVERIFY(main.Create());
    // Held before row 100, so that the change falls inside the run however fast the machine is
    // and however late the dialog gets its turn.
    CHeldRuns held(100);
    // The run starts with method 1 and the old log. The hold is already in place by now, as it
    // must be before Count is pressed.
    main.ChangeSettings(MixedLineMethod::kBoth, QDir::toNativeSeparators(oldLog));
    main.SetDlgItemText(IDC_PATTERN, QStringLiteral("*.c"));
    main.SetDlgItemText(IDC_FOLDER, QDir::toNativeSeparators(root));
    main.ClickButton(IDC_COUNT);
    QVERIFY(main.IsWorkerRunning());
    // Once the worker is held, the Setting dialog can be opened knowing that the run is under way
    // and cannot finish.
    QVERIFY(held.WaitUntilHeld());

    const CHookOverride driver(CSettingDlg::ModalDriverHook(), [&](CSettingDlg& d) {
        QTest::mouseClick(Radio(d, 2), Qt::LeftButton);
        LogEdit(d)->setText(QDir::toNativeSeparators(newLog));
        d.ClickButton(IDOK);
    });
    main.ClickButton(IDC_SETTING);
    // Released after the Setting command has returned, so the new method and log path are in place
    // before the held run goes on.
    held.Release();
    QTRY_VERIFY_WITH_TIMEOUT(!main.IsWorkerRunning(), 120000);

    CResultList& list = main.m_resultList;
    QCOMPARE(list.GetItemCount(), kFiles);
    auto isMethod = [&](int row, int method) {
        const QString code = list.GetItemText(row, kCodeColumn);
        const QString comment = list.GetItemText(row, kCommentColumn);
        return comment == QStringLiteral("1") &&
               code == (method == 1 ? QStringLiteral("2") : QStringLiteral("1"));
    };
    // Becomes the number of leading rows counted with method 1, which is also the index of the
    // first row after the change. The loop that follows wants method 2 in all the rest, so a
    // second switch or a mixed row fails.
    int first = 0;
    while (first < kFiles && isMethod(first, 1)) ++first;
    for (int row = first; row < kFiles; ++row) {
        if (!isMethod(row, 2))
            QFAIL(qPrintable(QStringLiteral("row %1 has neither count").arg(row)));
    }
    // The change fell inside the run: some rows before it, some after.
    QVERIFY2(first > 0 && first < kFiles, qPrintable(QString::number(first)));

    // The log path changed at the same file as the method.
    const QStringList oldEntries = LogEntries(oldLog);
    const QStringList newEntries = LogEntries(newLog);
    // With one entry for each file, the logs must divide just as the rows do. A change at row 100,
    // for example, gives 100 entries in the old log and 9,900 in the new one.
    QCOMPARE(oldEntries.size(), first);
    QCOMPARE(newEntries.size(), kFiles - first);
    // The first entry of the new log must belong to the first row of the new method. The tab that
    // ends the path makes this a match of the whole path and not just of its beginning.
    QVERIFY(newEntries.front().startsWith(list.RowPath(first) + QLatin1Char('\t')));
    QVERIFY(oldEntries.back().startsWith(list.RowPath(first - 1) + QLatin1Char('\t')));
}

// Supplies main() with an application object and runs the slots. The .moc file is included below
// because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(SettingDialogTest)
#include "setting_dialog_test.moc"
