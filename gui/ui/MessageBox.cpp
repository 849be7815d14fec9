/*
 * Turns a message request into an IDOK, IDYES or IDNO answer, taken from the hook when one is
 * installed and otherwise from a modal QMessageBox.
 */
#include "gui/ui/MessageBox.h"

#include "gui/ui/DialogIds.h"
#include "gui/ui/StringResource.h"

#include <QMessageBox>

namespace {

int ShowRealBox(const MessageBoxRequest& request) {
    QMessageBox box(request.nType == MB_YESNO ? QMessageBox::Question : QMessageBox::Warning,
                    request.strTitle, request.strText, QMessageBox::NoButton, request.pOwner);
    if (request.nType == MB_YESNO) {
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        box.setDefaultButton(QMessageBox::Yes);
    } else {
        box.setStandardButtons(QMessageBox::Ok);
    }
    const int nAnswer = box.exec();
    // A box with only OK reports IDOK however it was closed.
    if (request.nType != MB_YESNO) return IDOK;
    // Anything but Yes counts as No, so dismissing the question with Escape gives IDNO.
    return nAnswer == QMessageBox::Yes ? IDYES : IDNO;
}

}  // namespace

CHook<int(const MessageBoxRequest&)>& MessageBoxHook() {
    static CHook<int(const MessageBoxRequest&)> hook;
    return hook;
}

int TallixMessageBox(QWidget* pOwner, const QString& text, unsigned nType, const QString& title) {
    // The default title is filled in before the choice below, so a hook sees the same title as the
    // real box.
    const MessageBoxRequest request{
        pOwner, title.isEmpty() ? LoadStringResource(IDS_MESSAGE_TITLE) : title, text, nType};
    const auto& hook = MessageBoxHook();
    return hook ? hook(request) : ShowRealBox(request);
}
