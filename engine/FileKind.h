// The kind of a file from its path.
#pragma once

#include <string_view>

#include "engine/ExtensionTable.h"
#include "engine/Records.h"

// The extension is the text after the last '.' of the whole path as written (the whole path when
// it holds none), so a folder with a dot gives a file without one an extension that matches
// nothing. -1 when the table does not hold it.
FileKind GetFileKind(std::string_view path, const ExtensionTable& table);

// Whether the kind is counted by the C-family classifier, the only one that reads the method and
// writes to the log.
bool IsCFamilyKind(FileKind kind);
