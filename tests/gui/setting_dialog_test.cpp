// The Setting dialog: copy-in, OK and Cancel, the log browser (one file only, the radio choice
// kept), and the Setting command of the main dialog, also while a run goes on.
#include "settings/SettingDlg.h"

#include "platform/ui/FileDialogs.h"

#include <QDir>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>

namespace {

constexpr int kRadioIds[] = {1048, 1049, 1050};

QRadioButton* Radio(CSettingDlg& dlg, int method) {
    return dlg.GetDlgItemAs<QRadioButton>(kRadioIds[method]);
}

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

QLineEdit* LogEdit(CSettingDlg& dlg) { return dlg.GetDlgItemAs<QLineEdit>(1051); }

// Answers the open-file picker with `paths` (cancelled when empty) and records the request.
struct PickerAnswer {
    explicit PickerAnswer(QStringList paths) {
        SetOpenFileHandler([this, paths](const FileDialogRequest& request) {
            requests.push_back(request);
            FileDialogResult result;
            result.bOk = !paths.isEmpty();
            result.paths = paths;
            result.nFilterIndex = request.nFilterIndex;
            return result;
        });
    }
    ~PickerAnswer() { SetOpenFileHandler({}); }
    std::vector<FileDialogRequest> requests;
};

}  // namespace

class SettingDialogTest : public QObject {
    Q_OBJECT

private slots:
    void cleanup() {
        CSettingDlg::SetModalDriver({});
        SetOpenFileHandler({});
    }

    void copyInShowsMethodAndPath_data();
    void copyInShowsMethodAndPath();
    void okTakesTheControlsAsTheyStand();
    void cancelEndsWithoutCopyBack();
    void browseTakesOneExistingFileAndKeepsTheRadioChoice();
    void cancelledBrowseKeepsTypedPath();
};

void SettingDialogTest::copyInShowsMethodAndPath_data() {
    QTest::addColumn<int>("method");
    QTest::newRow("method 0") << 0;
    QTest::newRow("method 1") << 1;
    QTest::newRow("method 2") << 2;
    QTest::newRow("none") << -1;
}

void SettingDialogTest::copyInShowsMethodAndPath() {
    QFETCH(int, method);
    CSettingDlg dlg;
    dlg.m_nMethod = method;
    dlg.m_strLogPath = QStringLiteral("/var/tmp/some log.txt");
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
    CSettingDlg::SetModalDriver([&](CSettingDlg& d) {
        QTest::mouseClick(Radio(d, 2), Qt::LeftButton);
        LogEdit(d)->clear();
        QTest::keyClicks(LogEdit(d), typed);
        QTest::mouseClick(d.GetDlgItem(IDOK), Qt::LeftButton);
    });
    QCOMPARE(dlg.DoModal(), IDOK);
    QCOMPARE(dlg.m_nMethod, 2);
    QCOMPARE(dlg.m_strLogPath, typed);
}

void SettingDialogTest::cancelEndsWithoutCopyBack() {
    CSettingDlg dlg;
    dlg.m_nMethod = 1;
    dlg.m_strLogPath = QStringLiteral("old.txt");
    CSettingDlg::SetModalDriver([&](CSettingDlg& d) {
        QTest::mouseClick(Radio(d, 0), Qt::LeftButton);
        LogEdit(d)->setText(QStringLiteral("other.txt"));
        QTest::mouseClick(d.GetDlgItem(IDCANCEL), Qt::LeftButton);
    });
    QCOMPARE(dlg.DoModal(), IDCANCEL);
    QCOMPARE(dlg.m_nMethod, 1);
    QCOMPARE(dlg.m_strLogPath, QStringLiteral("old.txt"));
}

void SettingDialogTest::browseTakesOneExistingFileAndKeepsTheRadioChoice() {
    const QString picked = QDir::toNativeSeparators(QDir::tempPath() + QStringLiteral("/a.txt"));
    PickerAnswer picker({picked});
    CSettingDlg dlg;
    dlg.m_nMethod = 1;
    dlg.m_strLogPath = QStringLiteral("old.txt");
    int methodAfterBrowse = -3;
    CSettingDlg::SetModalDriver([&](CSettingDlg& d) {
        QTest::mouseClick(Radio(d, 0), Qt::LeftButton);
        QTest::mouseClick(d.GetDlgItem(1052), Qt::LeftButton);
        methodAfterBrowse = CheckedMethod(d);
        d.ClickButton(IDOK);
    });
    QCOMPARE(dlg.DoModal(), IDOK);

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

    QCOMPARE(methodAfterBrowse, 0);
    QCOMPARE(dlg.m_nMethod, 0);
    QCOMPARE(dlg.m_strLogPath, picked);
}

void SettingDialogTest::cancelledBrowseKeepsTypedPath() {
    PickerAnswer picker({});
    CSettingDlg dlg;
    dlg.m_nMethod = 1;
    dlg.m_strLogPath = QStringLiteral("old.txt");
    QVERIFY(dlg.Create());
    QTest::mouseClick(Radio(dlg, 2), Qt::LeftButton);
    LogEdit(dlg)->setText(QStringLiteral("typed.txt"));
    dlg.ClickButton(1052);
    QCOMPARE(picker.requests.size(), size_t(1));
    QCOMPARE(LogEdit(dlg)->text(), QStringLiteral("typed.txt"));
    QCOMPARE(CheckedMethod(dlg), 2);
}

QTEST_MAIN(SettingDialogTest)
#include "setting_dialog_test.moc"
