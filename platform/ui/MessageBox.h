// Message boxes of Tallix, titled "Tallix Message" unless told otherwise. Every box goes
// through a replaceable handler so that tests answer it without a person.
#pragma once

#include <QString>

#include <functional>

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

// Answers with IDOK, IDYES or IDNO.
using MessageBoxHandler = std::function<int(const MessageBoxRequest&)>;

// Installs a handler in place of the real box (an empty one restores the real box) and
// returns the one it replaces.
MessageBoxHandler SetMessageBoxHandler(MessageBoxHandler handler);

// Shows text with OK (IDOK) or Yes and No (IDYES, IDNO); an empty title means string 1015.
int TallixMessageBox(QWidget* pOwner, const QString& text, unsigned nType = MB_OK,
                     const QString& title = {});
