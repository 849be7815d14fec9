// The keys of the main dialog's commands, the tooltips that name them, and the names a screen
// reader gives the controls that have neither a caption nor a label.
#include "gui/app/MainDlg.h"

#include "gui/res/ResourceIds.h"

#include <QKeySequence>
#include <QLineEdit>
#include <QShortcut>

namespace {

QString WithKey(const QString& caption, const QKeySequence& key) {
    return QStringLiteral("%1 (%2)").arg(caption, key.toString(QKeySequence::NativeText));
}

const QKeySequence kCountKey(Qt::Key_F5);
const QKeySequence kSaveKey(Qt::CTRL | Qt::Key_S);
const QKeySequence kQuitKey(Qt::CTRL | Qt::Key_Q);
const QKeySequence kFindKey(Qt::CTRL | Qt::Key_F);
const QKeySequence kSummaryKey(Qt::CTRL | Qt::SHIFT | Qt::Key_S);

}  // namespace

void CMainDlg::SetUpShortcuts() {
    // Each does what a click on its button does; while another window of Tallix is in front,
    // none of them reaches this one.
    const std::pair<QKeySequence, int> keys[] = {{kCountKey, IDC_COUNT},
                                                 {kSaveKey, IDC_SAVE},
                                                 {kQuitKey, IDC_QUIT},
                                                 {kSummaryKey, IDC_SUMMARY}};
    for (const auto& [key, nId] : keys) {
        auto* pShortcut = new QShortcut(key, this);
        const int nButton = nId;
        connect(pShortcut, &QShortcut::activated, this, [this, nButton] { ClickButton(nButton); });
    }
    connect(new QShortcut(kFindKey, this), &QShortcut::activated, this, &CMainDlg::OnFind);

    GetDlgItem(IDC_BROWSE_FILES)->setAccessibleName(QStringLiteral("Choose files"));
    GetDlgItem(IDC_BROWSE_FOLDER)->setAccessibleName(QStringLiteral("Choose folder"));
    m_busyIcon.setAccessibleName(QStringLiteral("Busy indicator"));
    m_resultList.setAccessibleName(QStringLiteral("Counted files"));
    if (auto* pFilter = GetDlgItemAs<QLineEdit>(IDC_FILTER)) {
        pFilter->setPlaceholderText(WithKey(QStringLiteral("Name, path or type"), kFindKey));
        pFilter->setToolTip(
            WithKey(QStringLiteral("Shows only the rows whose name, path or type holds this "
                                   "text ('*' and '?' as in patterns); begun with "
                                   ":changed, only those a comparison found added, removed "
                                   "or changed; Esc clears it"),
                    kFindKey));
    }
    ShowCommandTips();
}

void CMainDlg::ShowCommandTips() {
    m_btnCount.setToolTip(WithKey(m_btnCount.text(), kCountKey));
    m_btnSave.setToolTip(WithKey(m_btnSave.text(), kSaveKey));
    m_btnSummary.setToolTip(WithKey(m_btnSummary.text(), kSummaryKey));
    m_btnQuit.setToolTip(WithKey(m_btnQuit.text(), kQuitKey));
}

void CMainDlg::OnFind() {
    auto* pFilter = GetDlgItemAs<QLineEdit>(IDC_FILTER);
    if (!pFilter) return;
    pFilter->setFocus(Qt::ShortcutFocusReason);
    pFilter->selectAll();
}
