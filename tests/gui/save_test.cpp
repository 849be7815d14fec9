// The Save command through the window: its refusals, the save dialog, the writer chosen by
// the extension, the status line, the workbook's success message and failed writes.
#include "FileDialogAnswer.h"
#include "HeldRuns.h"
#include "MainDlgFixture.h"

#include "gui/ui/FileDialogs.h"
#include "gui/res/ResourceIds.h"

#include <QApplication>
#include <QCoreApplication>
#include <QFileDialog>
#include <QHeaderView>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QTimer>

namespace {

// Answers the save dialog with a path (or a cancel) and the first type.
struct SaveDialogAnswer : CFileDialogAnswer {
    explicit SaveDialogAnswer(const QString& path)
        : CFileDialogAnswer(SaveFileHook(), path.isEmpty() ? QStringList() : QStringList{path}, 1) {
    }
};

QByteArray ReadAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The tree that every test counts: three files in two folders.
void MakeTree(const QString& root) {
    WriteTextFile(root + "/one.c", "int a;\n// note\n\n");
    WriteTextFile(root + "/O'Brien.h", "int b; /* x */\n");
    WriteTextFile(root + "/sub/three.cpp", "int c;\nint d;\n");
}

// Does in the real save dialog what a user does: in its folder, chooses the type by the keys,
// then types the name with the focus in the name box, as it is when Enter is pressed there.
// Returns the name box, or nullptr when the dialog is not the one expected.
QLineEdit* TypeIntoSaveDialog(QFileDialog& dialog, const QString& folder, int nType,
                              const QString& name) {
    dialog.setDirectory(folder);
    auto* pTypes = dialog.findChild<QComboBox*>("fileTypeCombo");
    auto* pName = dialog.findChild<QLineEdit*>("fileNameEdit");
    if (!pTypes || !pName) return nullptr;
    for (int i = 0; i < nType; ++i) QTest::keyClick(pTypes, Qt::Key_Down);
    // Offscreen, the activation of the window behind may still be on its way: ask until the
    // dialog is the active window with the focus in its name box.
    const bool bFocused = QTest::qWaitFor([&] {
        if (QApplication::activeWindow() != &dialog) dialog.activateWindow();
        pName->setFocus();
        return QApplication::activeWindow() == &dialog && pName->hasFocus();
    });
    if (!bFocused) return nullptr;
    QTest::keyClicks(pName, name);
    return pName;
}

// tallix-cli of the same build, which writes the same reports for the same run.
QString CliPath() {
    const QString path = QCoreApplication::applicationDirPath() + "/../../cli/tallix-cli";
    return QFileInfo::exists(path) ? QFileInfo(path).canonicalFilePath() : QString();
}

}  // namespace

class SaveTest : public QObject {
    Q_OBJECT

private:
    // A finished run over the tree, with the message boxes recorded from here on.
    void CountTree(MainDlgFixture& f) {
        f.TypeAndCount("*.c;*.h;*.cpp", m_tree.path());
        QVERIFY(f.WaitForRunEnd());
        QCOMPARE(f.dlg->m_resultList.GetItemCount(), 3);
    }
    void PressSave(MainDlgFixture& f) {
        QTest::mouseClick(f.dlg->GetDlgItemAs<QAbstractButton>(IDC_SAVE), Qt::LeftButton);
    }

    QTemporaryDir m_tree;
    QTemporaryDir m_out;

private slots:
    void initTestCase() {
        QVERIFY(m_tree.isValid() && m_out.isValid());
        MakeTree(m_tree.path());
    }

    void refusesBeforeAskingForAFile() {
        MainDlgFixture f;
        MessageBoxRecorder boxes;
        SaveDialogAnswer dialog(m_out.filePath("never.txt"));
        f.dlg->SetStatusText("earlier");
        PressSave(f);  // nothing counted yet
        QCOMPARE(f.Text(IDC_STATUS), QString("earlier"));
        {
            // A run going on without a row yet: no rows is what is said.
            CHeldRuns held(0);
            f.TypeAndCount("*.c;*.h;*.cpp", m_tree.path());
            QVERIFY(held.WaitUntilHeld());
            PressSave(f);
        }
        QVERIFY(f.WaitForRunEnd());
        {
            // Rows, and a run that has not finished yet; stopping, it has not finished either.
            CHeldRuns held(2);
            f.PressCount();
            QVERIFY(held.WaitUntilHeld());
            QTRY_COMPARE(f.dlg->m_resultList.GetItemCount(), 2);
            PressSave(f);
            f.PressCount();
            QVERIFY(f.dlg->IsWorkerRunning());
            PressSave(f);
        }
        QVERIFY(f.WaitForRunEnd());

        QCOMPARE(boxes.boxes.size(), std::size_t(4));
        QCOMPARE(boxes.boxes[0].strText, QString("The counting is unstarted!"));
        QCOMPARE(boxes.boxes[1].strText, QString("The counting is unstarted!"));
        for (int i : {2, 3}) {
            QCOMPARE(boxes.boxes[i].strText,
                     QString("The counting is in process. Please wait a minute."));
        }
        for (const MessageBoxRequest& box : boxes.boxes) {
            QCOMPARE(box.strTitle, QString("Tallix Message"));
            QCOMPARE(box.nType, unsigned(MB_OK));
        }
        QVERIFY(dialog.requests.empty());
        QVERIFY(!QFileInfo::exists(m_out.filePath("never.txt")));
    }

    void asksWithTheFourFileTypesAndACancelChangesNothing() {
        MainDlgFixture f;
        CountTree(f);
        MessageBoxRecorder boxes;
        SaveDialogAnswer dialog({});
        PressSave(f);

        QCOMPARE(dialog.requests.size(), std::size_t(1));
        const FileDialogRequest& request = dialog.requests[0];
        QCOMPARE(request.strTitle, QString("Select one file to save the result"));
        QCOMPARE(request.filters.size(), std::size_t(4));
        const QString displays[] = {"Text File(*.txt)", "Excel File(*.xls)", "CSV File(*.csv)",
                                    "JSON File(*.json)"};
        const QString patterns[] = {"*.txt", "*.xls", "*.csv", "*.json"};
        for (int i = 0; i < 4; ++i) {
            QCOMPARE(request.filters[i].strDisplay, displays[i]);
            QCOMPARE(request.filters[i].strPattern, patterns[i]);
        }
        QCOMPARE(request.nFilterIndex, 1);
        QVERIFY(request.strInitialName.isEmpty());
        QVERIFY(request.bConfirmOverwrite);
        QVERIFY(request.pOwner == f.dlg.get());

        QVERIFY(boxes.boxes.empty());
        QCOMPARE(f.Text(IDC_STATUS), QString("Counting over!"));
    }

    void writesTheFormatOfTheExtension_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("format");
        QTest::newRow("upper-case TXT") << "RESULT.TXT"
                                        << "txt";
        QTest::newRow("csv") << "result.csv"
                             << "csv";
        QTest::newRow("xls") << "result.Xls"
                             << "xls";
        QTest::newRow("json") << "result.JSON"
                              << "json";
    }
    void writesTheFormatOfTheExtension() {
        QFETCH(QString, name);
        QFETCH(QString, format);
        MainDlgFixture f;
        CountTree(f);
        MessageBoxRecorder boxes;
        const QString path = m_out.filePath(format + "-" + name);
        SaveDialogAnswer dialog(path);
        PressSave(f);

        QCOMPARE(f.Text(IDC_STATUS), "Save over:" + path);
        const QByteArray written = ReadAll(path);
        if (format == "xls") {
            QCOMPARE(boxes.boxes.size(), std::size_t(1));
            QCOMPARE(boxes.boxes[0].strText, QString("Sucess to save a Excel file!"));
            QCOMPARE(boxes.boxes[0].strTitle, QString("tallix_gui_save_test"));
            QCOMPARE(boxes.boxes[0].nType, unsigned(MB_OK));
            QVERIFY(written.startsWith("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1"));
            return;
        }
        QVERIFY(boxes.boxes.empty());

        // The same bytes as tallix-cli writes for the same run.
        const QString cli = CliPath();
        if (cli.isEmpty())
            QSKIP("tallix-cli is not built beside the tests: nothing to compare with");
        const QString cliOut = m_out.filePath("cli." + format);
        QProcess process;
        process.start(cli, {"--pattern", "*.c;*.h;*.cpp", "--save", cliOut, m_tree.path()});
        QVERIFY(process.waitForFinished(30000));
        QCOMPARE(process.exitCode(), 0);
        QCOMPARE(written, ReadAll(cliOut));
        QVERIFY(written.contains("O'Brien.h"));
    }

    // The real save dialog, driven by keys: the type chosen decides the extension of a name
    // typed without one of the three, and the types read as they stand.
    void theChosenTypeGivesATypedNameItsExtension_data() {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("saved");
        QTest::newRow("Excel, no extension") << 1 << "report"
                                             << "report.xls";
        QTest::newRow("CSV, another extension") << 2 << "counts.v2"
                                                << "counts.v2.csv";
        QTest::newRow("text, no extension") << 0 << "plain"
                                            << "plain.txt";
        QTest::newRow("Excel, but typed as text") << 1 << "RESULT.TXT"
                                                  << "RESULT.TXT";
        QTest::newRow("JSON, no extension") << 3 << "counts"
                                            << "counts.json";
    }
    void theChosenTypeGivesATypedNameItsExtension() {
        QFETCH(int, type);
        QFETCH(QString, typed);
        QFETCH(QString, saved);
        MainDlgFixture f;
        CountTree(f);
        MessageBoxRecorder boxes;
        QTemporaryDir out;
        QStringList types;
        bool bAnswered = false;
        QTimer driver;
        driver.setInterval(20);
        connect(&driver, &QTimer::timeout, this, [&] {
            auto* pDialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            if (!pDialog || bAnswered) return;
            bAnswered = true;
            QLineEdit* pName = TypeIntoSaveDialog(*pDialog, out.path(), type, typed);
            if (!pName) return pDialog->reject();
            auto* pTypes = pDialog->findChild<QComboBox*>("fileTypeCombo");
            for (int i = 0; i < pTypes->count(); ++i) types << pTypes->itemText(i);
            QTest::keyClick(pName, Qt::Key_Return);
        });
        driver.start();
        PressSave(f);
        driver.stop();

        QVERIFY(bAnswered);
        const QString path = out.filePath(saved);
        QCOMPARE(f.Text(IDC_STATUS), "Save over:" + path);
        QCOMPARE(QDir(out.path()).entryList(QDir::Files), QStringList({saved}));
        const QByteArray written = ReadAll(path);
        if (saved.endsWith(".xls")) {
            QVERIFY(written.startsWith("\xD0\xCF\x11\xE0"));
        } else if (saved.endsWith(".json")) {
            QVERIFY(written.startsWith("{\n  \"format\": \"tallix-results\""));
        } else {
            QCOMPARE(written.contains("one.c,"), saved.endsWith(".csv"));
        }
        QCOMPARE(types, QStringList({"Text File(*.txt)", "Excel File(*.xls)", "CSV File(*.csv)",
                                     "JSON File(*.json)"}));
    }

    void aFileOfTheFinalNameIsReplacedOnlyWhenConfirmed() {
        MainDlgFixture f;
        CountTree(f);
        MessageBoxRecorder boxes;
        QTemporaryDir out;
        WriteTextFile(out.filePath("report.xls"), "kept");
        QString question;
        QTimer driver;
        driver.setInterval(20);
        connect(&driver, &QTimer::timeout, this, [&] {
            QWidget* pModal = QApplication::activeModalWidget();
            if (auto* pDialog = qobject_cast<QFileDialog*>(pModal); pDialog && question.isEmpty()) {
                QLineEdit* pName = TypeIntoSaveDialog(*pDialog, out.path(), 1, "report");
                if (!pName) return pDialog->reject();
                question = "?";
                // Posted: the question it raises waits in a loop of its own, where this timer
                // must be able to fire again.
                QMetaObject::invokeMethod(
                    pName, [pName] { QTest::keyClick(pName, Qt::Key_Return); },
                    Qt::QueuedConnection);
            } else if (auto* pBox = qobject_cast<QMessageBox*>(pModal)) {
                question = pBox->text();
                pBox->button(QMessageBox::No)->click();
            } else if (pDialog && question != "?") {
                pDialog->reject();  // back in the dialog after No: cancel it
            }
        });
        driver.start();
        PressSave(f);
        driver.stop();

        QVERIFY2(question.contains("report.xls"), qPrintable(question));
        QCOMPARE(ReadAll(out.filePath("report.xls")), QByteArray("kept"));
        QCOMPARE(f.Text(IDC_STATUS), QString("Counting over!"));
    }

    void savesTheRowsInTheOrderShown() {
        MainDlgFixture f;
        CountTree(f);
        MessageBoxRecorder boxes;
        // Total Lines, twice: the most lines first.
        QHeaderView* header = f.dlg->m_resultList.horizontalHeader();
        const QPoint heading(header->sectionViewportPosition(2) + 10, header->height() / 2);
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, heading);
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, heading);
        const QString path = m_out.filePath("sorted.csv");
        SaveDialogAnswer dialog(path);
        PressSave(f);
        const QByteArray written = ReadAll(path);
        const qsizetype one = written.indexOf("one.c");         // 3 lines
        const qsizetype three = written.indexOf("three.cpp");   // 2
        const qsizetype obrien = written.indexOf("O'Brien.h");  // 1
        QVERIFY(one > 0 && three > 0 && obrien > 0);
        QVERIFY(one < three && three < obrien);

        // The next run's rows come as counted and are sorted once it ends.
        f.PressCount();
        QVERIFY(f.WaitForRunEnd());
        QCOMPARE(f.dlg->m_resultList.GetItemText(0, 0), QString("one.c"));
        QCOMPARE(f.dlg->m_resultList.GetItemText(2, 0), QString("O'Brien.h"));
    }

    void refusesAnotherExtensionAndKeepsTheStatusLine() {
        MainDlgFixture f;
        CountTree(f);
        MessageBoxRecorder boxes;
        const QString path = m_out.filePath("result.doc");
        SaveDialogAnswer dialog(path);
        PressSave(f);

        QCOMPARE(boxes.boxes.size(), std::size_t(1));
        QCOMPARE(boxes.boxes[0].strText, QString("wrong extension!"));
        QCOMPARE(boxes.boxes[0].strTitle, QString("Tallix Message"));
        QVERIFY(!QFileInfo::exists(path));
        QCOMPARE(f.Text(IDC_STATUS), QString("Counting over!"));
    }

    void showsTheReasonOfAFailedWrite_data() {
        QTest::addColumn<QString>("name");
        QTest::newRow("text") << "result.txt";
        QTest::newRow("csv") << "result.csv";
        QTest::newRow("workbook") << "result.xls";
    }
    void showsTheReasonOfAFailedWrite() {
        QFETCH(QString, name);
        MainDlgFixture f;
        CountTree(f);
        MessageBoxRecorder boxes;
        const QString path = m_out.filePath("missing/" + name);
        SaveDialogAnswer dialog(path);
        PressSave(f);

        QCOMPARE(boxes.boxes.size(), std::size_t(1));  // no success message after a failure
        QCOMPARE(boxes.boxes[0].strTitle, QString("Tallix Message"));
        QCOMPARE(boxes.boxes[0].strText,
                 "Cannot create the file " + path + ": No such file or directory");
        QCOMPARE(f.Text(IDC_STATUS), QString("Counting over!"));
    }
};

QTEST_MAIN(SaveTest)
#include "save_test.moc"
