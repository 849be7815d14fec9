// Showing an icon in a static picture control (a QLabel).
#pragma once

#include <QIcon>

class QLabel;

// Shows icon at nSize x nSize pixels in the label's top left corner, replacing what the
// label showed; a null icon empties it.
void SetStaticIcon(QLabel& label, const QIcon& icon, int nSize = 32);
