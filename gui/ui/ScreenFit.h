// Keeping a window on the screen: its frame inside the screen's available area, the title bar
// above all, which the window is moved by.
#pragma once

#include <QMargins>
#include <QRect>

// The frame moved as little as it takes to lie inside available; when it is larger, shrunk to
// available's size first if bCanShrink, else kept at its size with its top left corner inside,
// so that the title bar stays reachable.
QRect FitFrameInto(const QRect& frame, const QRect& available, bool bCanShrink);

// What a window manager's frame is likely to add before the window is shown and the real frame
// is known: a title bar of titleHeight and thin borders.
QMargins EstimatedFrameMargins(int titleHeight);
