// Where the window starts: the inputs of the run started last, from the profile, and the folder
// or file tallix is started with; and what `tallix` does with its arguments.
#include "MainDlgFixture.h"

#include "core/run/KnownExtensions.h"
#include "gui/app/StartArguments.h"
#include "gui/res/MainDialogTemplate.h"
#include "gui/ui/Profile.h"

#include <QCheckBox>
#include <QProcess>

namespace {

// Checks what the window's fields hold when it opens and how the start arguments are read. The
// window tests leave inputs in the profile, through a counted run or written directly, then make a
// new CMainDlg and read its fields; a start path must be set with SetStartPath before Create,
// which fills them in. ParseStartArguments is then called with a table of cases, and last the
// built program is run as a process for its exit code and output. Native gives paths the
// platform's separators, the form in which they are typed and compared here.
QString Native(const QString& path) { return QDir::toNativeSeparators(path); }

}  // namespace

class StartInputsTest : public QObject {
    Q_OBJECT

private slots:
    void theLastRunsInputsAreFilledInAtStart() {
        MainDlgFixture f;
        MessageBoxRecorder boxes;
        QTemporaryDir tree;
        WriteTextFile(tree.filePath("a.c"), "int a;\n");
        // The box is ticked on a fresh profile, so unticking it makes a remembered value differ
        // from the default.
        f.dlg->GetDlgItemAs<QCheckBox>(IDC_SUBFOLDERS)->setChecked(false);
        f.TypeAndCount("*.c;*.h", Native(tree.path()));
        QVERIFY(f.WaitForRunEnd());
        QVERIFY(boxes.boxes.empty());
        // Typed afterwards, not counted: the next start shows what was counted.
        f.TypeInto(IDC_PATTERN, "*.java");

        // The fixture's own window is still open at this point, so the inputs must have been
        // stored by the count and not on closing.
        CMainDlg again;
        again.Create();
        QCOMPARE(again.GetDlgItemText(IDC_PATTERN), QString("*.c;*.h"));
        QCOMPARE(again.GetDlgItemText(IDC_FOLDER), Native(tree.path()));
        QVERIFY(!again.GetDlgItemAs<QCheckBox>(IDC_SUBFOLDERS)->isChecked());
        // Filling in the fields must not start a run: there is no worker and no row until Count is
        // pressed.
        QVERIFY(!again.IsWorkerRunning());
        QCOMPARE(again.m_resultList.GetItemCount(), 0);
    }

    // The folder does not exist, so the count ends in one message box. The next window must then
    // show the state of a fresh profile: empty fields and a ticked box.
    void aRefusedCountIsNotRemembered() {
        MainDlgFixture f;
        MessageBoxRecorder boxes;
        f.TypeAndCount("*.c", Native(f.m_profileDir.filePath("no such folder")));
        QCOMPARE(boxes.boxes.size(), std::size_t(1));
        CMainDlg again;
        again.Create();
        QCOMPARE(again.GetDlgItemText(IDC_PATTERN), QString());
        QCOMPARE(again.GetDlgItemText(IDC_FOLDER), QString());
        QVERIFY(again.GetDlgItemAs<QCheckBox>(IDC_SUBFOLDERS)->isChecked());
    }

    void aStartFolderTakesThePlaceOfTheLastOne() {
        MainDlgFixture f;
        QTemporaryDir other;
        // All three entries differ from what the window would show by itself, so the checks can
        // tell which values came from the profile. The start path replaces the folder, while the
        // pattern and the unticked box stay.
        WriteProfileEntries(kLastInputsSection, {{kLastPatternKey, "*.sql"},
                                                 {kLastFolderKey, "/last/folder"},
                                                 {kLastSubfoldersKey, "0"}});
        CMainDlg dlg;
        dlg.SetStartPath(Native(other.path()));
        dlg.Create();
        QCOMPARE(dlg.GetDlgItemText(IDC_PATTERN), QString("*.sql"));
        QCOMPARE(dlg.GetDlgItemText(IDC_FOLDER), Native(other.path()));
        QVERIFY(!dlg.GetDlgItemAs<QCheckBox>(IDC_SUBFOLDERS)->isChecked());
        QVERIFY(!dlg.IsWorkerRunning());
    }

    // As tallix-cli would count it in the mode chosen: every language, or the classic kinds.
    void aStartFolderOnAFreshProfileCountsAtTheFirstPress() {
        for (const bool classic : {false, true}) {
            // Made anew in each round, so the classic entry and the inputs of one round do not
            // reach the other.
            MainDlgFixture f;
            MessageBoxRecorder boxes;
            QTemporaryDir tree;
            WriteTextFile(tree.filePath("sub/a.c"), "int a;\n");
            WriteTextFile(tree.filePath("b.py"), "b = 1\n");
            WriteTextFile(tree.filePath("c.txt"), "text, no code\n");
            if (classic) WriteProfileString(kSettingsSection, kClassicKey, "1");
            // Takes the place of the fixture's first window, which was made before the profile
            // entry was written. The fixture's Text, PressCount and WaitForRunEnd then work on the
            // new one.
            f.dlg = std::make_unique<CMainDlg>();
            f.dlg->SetStartPath(Native(tree.path()));
            f.dlg->Create();
            QCOMPARE(f.Text(IDC_PATTERN), classic ? QString::fromStdString(DefaultPattern())
                                                  : QString::fromLatin1(kAllSourceFiles));
            QVERIFY(!f.dlg->IsWorkerRunning());
            f.PressCount();
            QVERIFY(f.WaitForRunEnd());
            QVERIFY(boxes.boxes.empty());
            // The classic pattern takes sub/a.c but not b.py, which makes 1 row; all source files
            // take both, which makes 2. c.txt is counted in neither mode, and sub/a.c is reached
            // because subfolders are on by default.
            QCOMPARE(f.dlg->m_resultList.GetItemCount(), classic ? 1 : 2);
        }
    }

    void aStartFileFillsItsNameAndFolder() {
        MainDlgFixture f;
        QTemporaryDir tree;
        WriteTextFile(tree.filePath("main.cpp"), "int main() {}\n");
        // A remembered pattern is stored first to show that the name of the start file goes before
        // it.
        WriteProfileString(kLastInputsSection, kLastPatternKey, "*.sql");
        f.dlg = std::make_unique<CMainDlg>();
        f.dlg->SetStartPath(Native(tree.filePath("main.cpp")));
        f.dlg->Create();
        QCOMPARE(f.Text(IDC_PATTERN), QString("main.cpp"));
        QCOMPARE(f.Text(IDC_FOLDER), Native(tree.path()));
    }

    // Each row holds the arguments, the expected action, the path and the error text. A request or
    // an error leaves the path empty.
    void argumentsAreReadAsAFolderOrARequest_data() {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("action");
        QTest::addColumn<QString>("path");  // "@" stands for the scratch folder
        QTest::addColumn<QString>("error");
        QTest::newRow("nothing") << QStringList{} << int(StartArguments::kOpen) << ""
                                 << "";
        QTest::newRow("folder") << QStringList{"@"} << int(StartArguments::kOpen) << "@"
                                << "";
        QTest::newRow("folder, cleaned")
            << QStringList{"@/sub/../"} << int(StartArguments::kOpen) << "@"
            << "";
        QTest::newRow("relative") << QStringList{"sub"} << int(StartArguments::kOpen) << "@/sub"
                                  << "";
        QTest::newRow("a name that looks like an option, after --")
            << QStringList{"--", "-dash"} << int(StartArguments::kOpen) << "@/-dash"
            << "";
        QTest::newRow("help") << QStringList{"--help"} << int(StartArguments::kHelp) << ""
                              << "";
        // The folder before it is valid, yet the request for help wins and no path is handed on.
        QTest::newRow("-h") << QStringList{"@", "-h"} << int(StartArguments::kHelp) << ""
                            << "";
        QTest::newRow("version") << QStringList{"--version"} << int(StartArguments::kVersion) << ""
                                 << "";
        QTest::newRow("missing") << QStringList{"@/gone"} << int(StartArguments::kError) << ""
                                 << "no such folder: '@/gone'";
        QTest::newRow("empty") << QStringList{""} << int(StartArguments::kError) << ""
                               << "no such folder: ''";
        QTest::newRow("two") << QStringList{"@", "sub"} << int(StartArguments::kError) << ""
                             << "one folder at a time, not 2";
        QTest::newRow("unknown option")
            << QStringList{"--count"} << int(StartArguments::kError) << ""
            << "unknown option '--count'";
    }
    void argumentsAreReadAsAFolderOrARequest() {
        QFETCH(QStringList, args);
        QFETCH(int, action);
        QFETCH(QString, path);
        QFETCH(QString, error);
        QTemporaryDir dir;
        // The canonical path has its symbolic links resolved. A temporary folder may be reached
        // through one, and the path built from a relative argument would then differ in text from
        // the expected one.
        const QString root = QDir(dir.path()).canonicalPath();
        QDir(root).mkpath("sub");
        QDir(root).mkpath("-dash");
        const QString before = QDir::currentPath();
        // Relative arguments such as "sub" are read against the current folder. It is put back
        // right after the parsing, before a failing compare can leave the test.
        QDir::setCurrent(root);
        for (QString& arg : args) arg.replace("@", root);
        const StartArguments parsed = ParseStartArguments(args);
        QDir::setCurrent(before);
        QCOMPARE(int(parsed.action), action);
        QCOMPARE(parsed.path, Native(path.replace("@", root)));
        QCOMPARE(parsed.error, error.replace("@", root));
    }

    // The program itself: a bad argument ends it at once with its reason, before any window.
    void theProgramExplainsABadArgument() {
        QProcess tallix;
        // The offscreen platform lets the program run without a display. Qt takes these two
        // arguments for itself, so the folder is the one left for the program to judge.
        tallix.start(TALLIX_GUI_PATH, {"-platform", "offscreen", "/no/such/folder/at/all"});
        QVERIFY(tallix.waitForFinished(30000));
        QCOMPARE(tallix.exitCode(), 2);
        // Qt may say something of its own before.
        const QString error = QString::fromLocal8Bit(tallix.readAllStandardError());
        QVERIFY2(error.endsWith("tallix: no such folder: '/no/such/folder/at/all'\n"
                                "Try 'tallix --help' for more information.\n"),
                 qPrintable(error));

        // The same process object can start again because waitForFinished has seen the first run
        // end. Help goes to standard output with exit code 0, where the bad argument gave 2 and
        // wrote to standard error.
        tallix.start(TALLIX_GUI_PATH, {"-platform", "offscreen", "--help"});
        QVERIFY(tallix.waitForFinished(30000));
        QCOMPARE(tallix.exitCode(), 0);
        QCOMPARE(QString::fromLocal8Bit(tallix.readAllStandardOutput()), StartUsageText());
    }
};

QTEST_MAIN(StartInputsTest)
#include "start_inputs_test.moc"
