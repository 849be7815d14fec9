// Template 100: the About box, its controls in tab order, in dialog units.
#pragma once

#include "gui/ui/DialogTemplate.h"

const DialogTemplate& GetAboutDialogTemplate();
