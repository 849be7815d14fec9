// The Type column of a result row: a desktop-style type name for a file, from its name alone.
// Shared by the window and tallix-cli so that both write the same reports.
#pragma once

#include <string>
#include <string_view>

#include "core/engine/Records.h"
#include "core/lang/Languages.h"

struct CountChoice;

// The type name of fileName (a name or a full path) by the extension of its file name: a known
// extension gives its own name ("C source file"), any other "<EXT> file" with the extension in
// upper case, and a name without an extension "File". Letters are compared without case.
std::string GetTypeName(std::string_view fileName);

// The same name, written over typeName (whose room is kept).
void AssignTypeName(std::string& typeName, std::string_view fileName);

// The type name a run of the mode shows. Classic: the name above. Languages: the language of a
// whole file name ("Makefile"), else the table's name of the extension (the classic extensions
// keep their classic names), else the language that the file's "#!" line named, if any, else
// the name above.
void AssignTypeName(std::string& typeName, std::string_view fileName, CountMode mode,
                    const Language* firstLineLanguage);

// The same name from what ChooseCounting found for the file, with no lookup of its own; the
// language its "#!" line named is the choice's language once it is counted.
void AssignTypeName(std::string& typeName, std::string_view fileName, CountMode mode,
                    const CountChoice& choice);
