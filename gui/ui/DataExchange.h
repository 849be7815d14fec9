// Data exchange between a dialog's controls and its members, run by UpdateData through
// DoDataExchange. Each DDX_ call moves one value in the direction dx says.
#pragma once

#include <QString>

class CTallixDialog;
class QWidget;

class CDataExchange {
public:
    CDataExchange(CTallixDialog& dialog, bool bSaveAndValidate)
        : m_dialog(dialog), m_bSaveAndValidate(bSaveAndValidate) {}
    CTallixDialog& m_dialog;
    const bool m_bSaveAndValidate;  // true: controls -> members
};

// Binds a member control to control nId (see CTallixDialog::SubclassDlgItem).
void DDX_Control(CDataExchange& dx, int nId, QWidget& control);
// Text of a label, button, edit box, or the edit text of a combo box.
void DDX_Text(CDataExchange& dx, int nId, QString& value);
// Check state of a check box: 0 clear, 1 checked.
void DDX_Check(CDataExchange& dx, int nId, int& value);
// Index of the checked radio button of the group that starts with control nFirstId; -1 when
// none is checked (saving) or to clear the group (loading).
void DDX_Radio(CDataExchange& dx, int nFirstId, int& value);
