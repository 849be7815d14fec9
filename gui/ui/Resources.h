// The artwork compiled in from res/: icons, cursors and file-type icons by resource number or
// family, each loaded once and shared.
#pragma once

#include <QCursor>
#include <QIcon>
#include <QPixmap>
#include <QSize>
#include <QString>

// Icon resource nId (":/icons/<id>.svg", see gui/CMakeLists.txt); a null icon when there is none.
// In a dark palette (text lighter than the window) the artwork's dark strokes are drawn in the
// palette's text colour, so that they stay visible; a widget that shows one loads it again when
// the palette changes.
QIcon LoadIconResource(int nId);
// The icon at nSize x nSize device-independent pixels (sharp on high-density screens); null
// when there is none.
QPixmap LoadIconPixmap(int nId, int nSize);
// The size the icon is drawn for (32x32, 16x16); invalid when there is none.
QSize IconResourceSize(int nId);

// Cursor resource nId (":/cursors/<id>.png") with its hot spot; without one, the arrow cursor,
// whose pixmap() is null.
QCursor LoadCursorResource(int nId);

// Our own 16x16 icon of a language family, gui/res/filetypes/<family>.svg, the families that
// core/run/KnownExtensions.h names; an unknown family gets "other".
QIcon LoadFileTypeIcon(const QString& family);
