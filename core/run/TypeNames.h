// The Type column of a result row: a desktop-style type name for a file, from its name alone.
// Shared by the window and tallix-cli so that both write the same reports.
#pragma once

#include <string>
#include <string_view>

// The type name of fileName (a name or a full path) by the extension of its file name: a known
// extension gives its own name ("C source file"), any other "<EXT> file" with the extension in
// upper case, and a name without an extension "File". Letters are compared without case.
std::string GetTypeName(std::string_view fileName);

// The same name, written over typeName (whose room is kept).
void AssignTypeName(std::string& typeName, std::string_view fileName);
