#pragma once

#include <string>

// Where the suspicious-line log goes unless the user chooses otherwise; the one answer for the
// window and tallix-cli, so that both write to the same file. Paths are UTF-8.

// Linux and macOS: log.txt in the user's data folder for Tallix (UserDataFolder), created if
// it is missing; a program's folder is no place for data there.
// Windows: log.txt in executableDir, or in the data folder when no file can be written there.
// Without a home folder to put the data folder in: log.txt in executableDir.
std::string DefaultLogPath(const std::string& executableDir);

// The user's data folder for Tallix, without creating it; empty when no home folder is known.
// The folder Qt calls AppLocalDataLocation for an application named Tallix, found without Qt:
// $XDG_DATA_HOME/Tallix or ~/.local/share/Tallix on Linux (a relative XDG_DATA_HOME is ignored,
// as the XDG rules say), ~/Library/Application Support/Tallix on macOS, %APPDATA%\Tallix on
// Windows.
std::string UserDataFolder();
