// "Compare with…": what to compare the run in the list with, a saved JSON report or the last
// run of its folder in the history, and clearing a comparison shown.
#pragma once

#include "gui/ui/Hook.h"

#include <QDialog>

class QPushButton;

class CCompareDlg : public QDialog {
    Q_OBJECT
public:
    enum Choice { kCancel, kReport, kLastRun, kClear };

    // lastRun: the history's last run of the folder as a line ("2026-05-01 14:03, 120 files"),
    // empty when there is none; why: the reason there is none. bCompared: a comparison is shown.
    CCompareDlg(const QString& lastRun, const QString& why, bool bCompared,
                QWidget* pParent = nullptr);

    // Runs once the dialog's event loop turns, in place of a person, and must end the dialog.
    static CHook<void(CCompareDlg&)>& ModalDriverHook();
    Choice Ask();
    void Choose(Choice choice);

    QPushButton& ReportButton() const { return *m_pReport; }
    QPushButton& LastRunButton() const { return *m_pLastRun; }
    QPushButton& ClearButton() const { return *m_pClear; }
    QString Text() const;

private:
    Choice m_choice = kCancel;
    QPushButton* m_pReport = nullptr;
    QPushButton* m_pLastRun = nullptr;
    QPushButton* m_pClear = nullptr;
    QString m_text;
};
