#pragma once

#include <string>

// Where the suspicious-line log goes unless the user chooses otherwise; shared by the window
// and tallix-cli so that both write to the same file.

// log.txt in executableDir when a file can be written there, otherwise log.txt in the user's
// data folder for Tallix ($XDG_DATA_HOME/tallix or ~/.local/share/tallix on Linux,
// %APPDATA%\Tallix on Windows, ~/Library/Application Support/Tallix on macOS), which is
// created if it is missing.
std::string DefaultLogPath(const std::string& executableDir);

// The data folder named above, without creating it; empty when no home folder is known.
std::string UserDataFolder();
