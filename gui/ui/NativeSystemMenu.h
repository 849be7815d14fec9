// The window manager's own system menu, where a program may add to it (Windows). Elsewhere
// the dialogs show their system menu as the window's context menu instead.
#pragma once

#include <QByteArray>
#include <QString>

#include <utility>
#include <vector>

class QWidget;

// Appends the items (command 0: a separator) to the system menu of window, which must have
// a native window. False where the platform offers no such menu.
bool AppendNativeSystemMenuItems(QWidget& window,
                                 const std::vector<std::pair<unsigned, QString>>& items);

// Whether a native event is a system-menu command; gives its identifier and parameter.
bool GetNativeSysCommand(const QByteArray& eventType, void* pMessage, unsigned& nCommand,
                         qintptr& lParam);
