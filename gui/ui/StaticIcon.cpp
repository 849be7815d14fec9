/*
 * Renders the icon once into a pixmap the label keeps, or clears it.
 */
#include "gui/ui/StaticIcon.h"

#include <QLabel>

void SetStaticIcon(QLabel& label, const QIcon& icon, int nSize) {
    if (icon.isNull()) {
        label.clear();
    } else {
        label.setPixmap(icon.pixmap(nSize, nSize));
    }
}
