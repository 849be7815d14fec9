// Message boxes of Tallix, titled "Tallix Message" unless told otherwise. Every box goes
// through a replaceable handler so that tests answer it without a person.
#pragma once

#include "gui/ui/Hook.h"

#include <QString>

class QWidget;

enum MessageBoxType : unsigned {
    MB_OK = 0,
    MB_YESNO = 4,
};

struct MessageBoxRequest {
    QWidget* pOwner;
    QString strTitle;
    QString strText;
    unsigned nType;  // MB_OK or MB_YESNO
};

// In place of the real box, answers with IDOK, IDYES or IDNO.
CHook<int(const MessageBoxRequest&)>& MessageBoxHook();

// Shows text with OK (IDOK) or Yes and No (IDYES, IDNO); an empty title means string
// IDS_MESSAGE_TITLE.
int TallixMessageBox(QWidget* pOwner, const QString& text, unsigned nType = MB_OK,
                     const QString& title = {});
