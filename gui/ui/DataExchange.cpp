/*
 * Carries one value at a time between a dialog's controls and the caller's variables. The flag in
 * dx picks the direction, so the same sequence of calls serves both loading and saving. DDX_Check
 * and DDX_Radio change nothing when their control is not found.
 */
#include "gui/ui/DataExchange.h"

#include "gui/ui/TallixDialog.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QRadioButton>

void DDX_Control(CDataExchange& dx, int nId, QWidget& control) {
    dx.m_dialog.SubclassDlgItem(nId, control);
}

void DDX_Text(CDataExchange& dx, int nId, QString& value) {
    if (dx.m_bSaveAndValidate) {
        value = dx.m_dialog.GetDlgItemText(nId);
    } else {
        dx.m_dialog.SetDlgItemText(nId, value);
    }
}

void DDX_Check(CDataExchange& dx, int nId, int& value) {
    auto* pButton = dx.m_dialog.GetDlgItemAs<QAbstractButton>(nId);
    if (!pButton) return;
    if (dx.m_bSaveAndValidate) {
        value = pButton->isChecked() ? 1 : 0;
    } else {
        pButton->setChecked(value != 0);
    }
}

void DDX_Radio(CDataExchange& dx, int nFirstId, int& value) {
    auto* pFirst = dx.m_dialog.GetDlgItemAs<QRadioButton>(nFirstId);
    if (!pFirst || !pFirst->group()) return;
    const QList<QAbstractButton*> buttons = pFirst->group()->buttons();
    if (dx.m_bSaveAndValidate) {
        // Stays -1 when no button is checked; otherwise it becomes the position in the group's own
        // button list, counted from 0.
        value = -1;
        for (int i = 0; i < buttons.size(); ++i) {
            if (buttons[i]->isChecked()) value = i;
        }
        return;
    }
    // An exclusive group cannot be cleared button by button.
    pFirst->group()->setExclusive(false);
    // With value 1 only the second button ends up checked; a value that matches no position, such
    // as -1, clears them all.
    for (int i = 0; i < buttons.size(); ++i) buttons[i]->setChecked(i == value);
    pFirst->group()->setExclusive(true);
}
