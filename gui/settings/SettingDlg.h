// The Setting dialog: how a line holding both code and a comment is counted, which file
// receives the log of suspicious lines, and which folders a run does not enter.
#pragma once

#include "gui/ui/Hook.h"
#include "gui/ui/TallixDialog.h"

#include <QString>

class CSettingDlg : public CTallixDialog {
    Q_OBJECT
public:
    explicit CSettingDlg(QWidget* pParent = nullptr);

    // Runs once the dialog's event loop turns, in place of a person: it may work the dialog's
    // controls and must end it. Tests use it so that DoModal never waits for input.
    static CHook<void(CSettingDlg&)>& ModalDriverHook();

    int m_nMethod =
        -1;  // the checked radio button of IDC_METHOD_CODE..IDC_METHOD_COMMENT, -1 for none
    QString m_strLogPath;
    QString m_strSkipFolders;   // folder names as patterns, separated by ';'
    QString m_strExcludeFiles;  // file names as patterns, separated by ';'
    int m_bUseIgnoreFiles = 1;  // pass over what ignore files leave out
    int m_bClassic = 0;         // count as Tallix always has, not every language by its rules
    int m_bKeepHistory = 1;     // write each finished run to the history of runs

    void OnBrowseLog();

protected:
    bool OnInitDialog() override;
    void DoDataExchange(CDataExchange& dx) override;
};
