// Template 102: the main dialog, its controls in tab order, in dialog units.
#pragma once

#include "gui/ui/DialogTemplate.h"

const DialogTemplate& GetMainDialogTemplate();

// The pattern list's first item, which stands for the extensions and file names of every
// language of the table.
inline constexpr const char* kAllSourceFiles = "All source files";
