/*
 * Decodes the string table's UTF-8 text into a QString on each call.
 */
#include "gui/ui/StringResource.h"

QString LoadStringResource(int nId) { return QString::fromUtf8(GetStringResourceUtf8(nId)); }
