// Template 102: the main dialog, its controls in tab order, in dialog units.
#pragma once

#include "platform/ui/DialogTemplate.h"

const DialogTemplate& GetTemplate102();
