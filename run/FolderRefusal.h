// Why a folder cannot be counted, asked before a run starts: the walk itself passes over a
// folder it cannot list, so a mistyped folder would otherwise count as an empty one.
#pragma once

#include <string>

// Empty when the folder (UTF-8) can be listed; otherwise "cannot list 'FOLDER': REASON".
std::string FolderRefusal(const std::string& folder);
