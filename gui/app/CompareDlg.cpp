/*
 * Lays out three buttons with their explanations above a Cancel button and reports which was
 * taken. Ask runs the dialog modally; a button calls Choose, which stores the choice and closes
 * the dialog, and Ask then returns what was stored. Cancel goes straight to reject and stores
 * nothing, so Ask presets kCancel.
 */
#include "gui/app/CompareDlg.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

CCompareDlg::CCompareDlg(const QString& lastRun, const QString& why, bool bCompared,
                         QWidget* pParent)
    : QDialog(pParent) {
    setWindowTitle(QStringLiteral("Compare with"));
    m_pReport = new QPushButton(QStringLiteral("&Saved report…"), this);
    m_pLastRun = new QPushButton(QStringLiteral("&Last run"), this);
    m_pClear = new QPushButton(QStringLiteral("&Clear comparison"), this);
    const QString reportText = QStringLiteral(
        "A JSON report saved earlier (Save, or tallix-cli --save FILE.json): file by file, each "
        "file added, removed, changed or unchanged, by type and in total.");
    // The note on types and totals follows in both cases, whether a run was found or why explains
    // its absence.
    const QString lastRunText =
        (lastRun.isEmpty()
             ? why
             : QStringLiteral("The history's last run of this folder: %1.").arg(lastRun)) +
        QStringLiteral(
            " By type and in total only: the history keeps no files, so a comparison "
            "file by file needs a saved report.");
    const QString clearText = QStringLiteral("The list and the summary without the changes.");
    // The same three texts the labels get, one per line, kept for Text().
    m_text = reportText + '\n' + lastRunText + '\n' + clearText;
    // An empty lastRun both puts why into the label and disables the button.
    m_pLastRun->setEnabled(!lastRun.isEmpty());
    m_pClear->setEnabled(bCompared);

    auto* pGrid = new QGridLayout;
    int nRow = 0;
    for (auto [pButton, text] :
         {std::pair{m_pReport, reportText}, std::pair{m_pLastRun, lastRunText},
          std::pair{m_pClear, clearText}}) {
        auto* pLabel = new QLabel(text, this);
        pLabel->setWordWrap(true);
        pLabel->setBuddy(pButton);
        pGrid->addWidget(pButton, nRow, 0, Qt::AlignTop);
        pGrid->addWidget(pLabel, nRow, 1);
        ++nRow;
    }
    pGrid->setColumnStretch(1, 1);
    connect(m_pReport, &QPushButton::clicked, this, [this] { Choose(kReport); });
    connect(m_pLastRun, &QPushButton::clicked, this, [this] { Choose(kLastRun); });
    connect(m_pClear, &QPushButton::clicked, this, [this] { Choose(kClear); });

    auto* pButtons = new QDialogButtonBox(QDialogButtonBox::Cancel, this);
    connect(pButtons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* pLayout = new QVBoxLayout(this);
    pLayout->addLayout(pGrid);
    pLayout->addWidget(pButtons);
    // Enter takes the saved report unless another button has the focus.
    m_pReport->setDefault(true);
    resize(520, sizeHint().height());
}

QString CCompareDlg::Text() const { return m_text; }

// One hook for all dialogs of this class, created on first use.
CHook<void(CCompareDlg&)>& CCompareDlg::ModalDriverHook() {
    static CHook<void(CCompareDlg&)> hook;
    return hook;
}

// The choice is stored before the dialog closes, so whatever reacts to the closing already finds
// it.
void CCompareDlg::Choose(Choice choice) {
    m_choice = choice;
    if (choice == kCancel) {
        reject();
    } else {
        accept();
    }
}

CCompareDlg::Choice CCompareDlg::Ask() {
    // Reset on each call; otherwise a dialog asked twice and then cancelled would return its
    // earlier answer.
    m_choice = kCancel;
    // Queued before exec, which does not return until the dialog is closed; the zero timer fires
    // once its event loop runs. The driver is captured by value, and the timer is dropped if the
    // dialog is destroyed first.
    if (auto driver = ModalDriverHook().Get())
        QTimer::singleShot(0, this, [this, driver] { driver(*this); });
    exec();
    return m_choice;
}
