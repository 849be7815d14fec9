// What the main dialog's tests share: a dialog on a scratch profile, message boxes answered and
// recorded, and a small source tree to count.
#pragma once

#include "gui/app/MainDlg.h"
#include "gui/ui/MessageBox.h"
#include "gui/ui/Profile.h"
#include "gui/ui/Shell.h"
#include "gui/res/ResourceIds.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <vector>

// Answers every message box with `answer` and records it.
struct MessageBoxRecorder {
    explicit MessageBoxRecorder(int answer = IDOK) : m_nAnswer(answer) {}
    void Answer(int answer) { m_nAnswer = answer; }
    std::vector<MessageBoxRequest> boxes;

private:
    int m_nAnswer;
    CHookOverride<int(const MessageBoxRequest&)> m_override{
        MessageBoxHook(), [this](const MessageBoxRequest& request) {
            boxes.push_back(request);
            return request.nType == MB_YESNO ? m_nAnswer : IDOK;
        }};
};

inline void WriteTextFile(const QString& path, const QByteArray& content) {
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(content);
}

// A dialog shown (not modal) on a profile of its own, with nothing launched by the shell.
class MainDlgFixture {
public:
    MainDlgFixture() {
        SetProfilePath(m_profileDir.filePath("tallix.ini"));
        dlg = std::make_unique<CMainDlg>();
        dlg->Create();
    }
    ~MainDlgFixture() {
        dlg.reset();
        SetProfilePath({});
    }

    QString Text(int id) const { return dlg->GetDlgItemText(id); }
    QComboBox* Combo(int id) const { return dlg->GetDlgItemAs<QComboBox>(id); }

    // Types into a box as a user would: in the active window, with the focus in the box, so
    // that whatever the box does to typed text it does here too.
    void TypeInto(int id, const QString& text) {
        QLineEdit* pEdit = Combo(id)->lineEdit();
        // Offscreen, another window's activation may still be on its way: ask until it holds.
        QVERIFY(QTest::qWaitFor([&] {
            if (QApplication::activeWindow() != dlg.get()) dlg->activateWindow();
            pEdit->setFocus();
            return QApplication::activeWindow() == dlg.get() && pEdit->hasFocus();
        }));
        pEdit->clear();
        QTest::keyClicks(pEdit, text);
    }
    // Types the inputs and presses Count.
    void TypeAndCount(const QString& pattern, const QString& folder) {
        TypeInto(IDC_PATTERN, pattern);
        TypeInto(IDC_FOLDER, folder);
        PressCount();
    }
    void PressCount() {
        QTest::mouseClick(dlg->GetDlgItemAs<QAbstractButton>(IDC_COUNT), Qt::LeftButton);
    }
    bool WaitForRunEnd(int timeoutMs = 30000) {
        return QTest::qWaitFor([this] { return !dlg->IsWorkerRunning(); }, timeoutMs);
    }

    QTemporaryDir m_profileDir;
    CHookOverride<bool(LaunchKind, const QString&)> m_noLaunch{
        LaunchHook(), [](LaunchKind, const QString&) { return false; }};
    std::unique_ptr<CMainDlg> dlg;
};
