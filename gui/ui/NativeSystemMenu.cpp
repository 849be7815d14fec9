/*
 * Adds entries to a window's system menu and recognises the commands that come back from it as
 * native messages. Outside Windows both functions just return false, which tells the caller that
 * neither the menu nor its messages exist.
 */
#include "gui/ui/NativeSystemMenu.h"

#include <QWidget>

#ifdef Q_OS_WIN
// Last, so that the platform's macros touch nothing of ours.
#include <windows.h>

bool AppendNativeSystemMenuItems(QWidget& window,
                                 const std::vector<std::pair<unsigned, QString>>& items) {
    // winId creates the native window if there is none yet; FALSE asks for this window's own
    // modifiable copy of the menu instead of resetting it.
    HMENU hMenu = GetSystemMenu(reinterpret_cast<HWND>(window.winId()), FALSE);
    if (!hMenu) return false;
    for (const auto& [nCommand, text] : items) {
        if (nCommand == 0) {
            AppendMenuW(hMenu, MF_SEPARATOR, 0, nullptr);
        } else {
            AppendMenuW(hMenu, MF_STRING, nCommand, reinterpret_cast<LPCWSTR>(text.utf16()));
        }
    }
    return true;
}

bool GetNativeSysCommand(const QByteArray& eventType, void* pMessage, unsigned& nCommand,
                         qintptr& lParam) {
    // Only under this event type does Qt pass a MSG, so the check must come before the cast. The
    // outputs are written only when the result is true.
    if (eventType != "windows_generic_MSG" || !pMessage) return false;
    const MSG* pMsg = static_cast<const MSG*>(pMessage);
    if (pMsg->message != WM_SYSCOMMAND) return false;
    nCommand = static_cast<unsigned>(pMsg->wParam);
    lParam = static_cast<qintptr>(pMsg->lParam);
    return true;
}

#else

bool AppendNativeSystemMenuItems(QWidget&, const std::vector<std::pair<unsigned, QString>>&) {
    return false;
}

bool GetNativeSysCommand(const QByteArray&, void*, unsigned&, qintptr&) { return false; }

#endif
