// Where the window starts: the inputs of the run started last, kept in the profile, and the
// folder or file tallix was started with.
#include "gui/app/MainDlg.h"

#include "core/run/KnownExtensions.h"
#include "gui/res/MainDialogTemplate.h"
#include "gui/res/ResourceIds.h"
#include "gui/ui/Profile.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QLineEdit>

void CMainDlg::FillStartInputs() {
    SetDlgItemText(IDC_PATTERN, GetProfileString(kLastInputsSection, kLastPatternKey));
    SetDlgItemText(IDC_FOLDER, GetProfileString(kLastInputsSection, kLastFolderKey));
    m_bIncludeSubfolders = GetProfileString(kLastInputsSection, kLastSubfoldersKey,
                                            QStringLiteral("1")) != QLatin1String("0");
    if (auto* pCheck = GetDlgItemAs<QCheckBox>(IDC_SUBFOLDERS))
        pCheck->setChecked(m_bIncludeSubfolders != 0);

    if (!m_strStartPath.isEmpty()) {
        OnDropFiles({m_strStartPath});
        // Given a folder to count and no pattern yet, the first Count counts what tallix-cli
        // counts by default in the mode chosen rather than refusing.
        if (QFileInfo(m_strStartPath).isDir() && GetDlgItemText(IDC_PATTERN).trimmed().isEmpty())
            SetDlgItemText(IDC_PATTERN, m_bClassic ? QString::fromStdString(DefaultPattern())
                                                   : QString::fromLatin1(kAllSourceFiles));
    }
    // A long pattern or folder shows its start.
    for (QComboBox* pCombo : {&m_patternCombo, static_cast<QComboBox*>(&m_folderCombo)}) {
        if (pCombo->lineEdit()) pCombo->lineEdit()->setCursorPosition(0);
    }
}

void CMainDlg::RememberInputs() {
    WriteProfileEntries(
        kLastInputsSection,
        {{kLastPatternKey, m_strPattern},
         {kLastFolderKey, m_strFolder},
         {kLastSubfoldersKey, m_bIncludeSubfolders ? QStringLiteral("1") : QStringLiteral("0")}});
}
