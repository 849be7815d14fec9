// The string table's texts for the window.
#pragma once

#include <QString>

#include "core/text/StringTable.h"

// The text of string nId; empty when the table has no such string.
QString LoadStringResource(int nId);
