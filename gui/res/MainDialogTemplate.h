// Template 102: the main dialog, its controls in tab order, in dialog units.
#pragma once

#include "gui/ui/DialogTemplate.h"

const DialogTemplate& GetMainDialogTemplate();
