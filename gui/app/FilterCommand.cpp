// The filter box of the main dialog: the rows of the list that hold its text, and the status
// line that says how many of them there are.
#include "gui/app/MainDlg.h"

#include "gui/res/ResourceIds.h"

#include <QKeyEvent>
#include <QLineEdit>

void CMainDlg::OnFilterChanged(const QString& text) {
    // The filter word first narrows the rows to those a comparison found changed; the rest of
    // the text filters as ever.
    const QLatin1String word(kChangedWord);
    QString rest = text;
    bool bChangedOnly = false;
    if (text.startsWith(word, Qt::CaseInsensitive) &&
        (text.size() == word.size() || text.at(word.size()).isSpace())) {
        bChangedOnly = true;
        rest = text.mid(word.size()).trimmed();
    }
    m_resultList.SetChangedOnly(bChangedOnly);
    m_resultList.SetFilter(rest);
    ShowStatus();
}

void CMainDlg::ShowStatus() {
    QString text = m_strStatus;
    if (m_resultList.IsFiltered()) {
        const QString shown = QStringLiteral("%1 of %2 rows shown")
                                  .arg(m_resultList.GetItemCount())
                                  .arg(m_resultList.GetAllItemCount());
        text = text.isEmpty() ? shown : shown + QStringLiteral("; ") + text;
    }
    SetDlgItemText(IDC_STATUS, text);
}

bool CMainDlg::eventFilter(QObject* pWatched, QEvent* pEvent) {
    auto* pFilter = GetDlgItemAs<QLineEdit>(IDC_FILTER);
    if (pWatched == pFilter && pEvent->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(pEvent)->key() == Qt::Key_Escape && !pFilter->text().isEmpty()) {
        // Only a filter box already empty passes Esc on to the window, which asks to quit.
        pFilter->clear();
        return true;
    }
    return CTallixDialog::eventFilter(pWatched, pEvent);
}
