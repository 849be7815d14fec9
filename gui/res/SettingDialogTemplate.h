// Template 167: the Setting dialog, its controls in tab order, in dialog units.
#pragma once

#include "gui/ui/DialogTemplate.h"

const DialogTemplate& GetSettingDialogTemplate();
