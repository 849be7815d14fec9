#include "gui/ui/ScreenFit.h"

#include <algorithm>

QRect FitFrameInto(const QRect& frame, const QRect& available, bool bCanShrink) {
    if (!available.isValid()) return frame;
    QRect fitted = frame;
    if (bCanShrink) {
        fitted.setWidth(std::min(frame.width(), available.width()));
        fitted.setHeight(std::min(frame.height(), available.height()));
    }
    // Past the right or bottom edge first, then the left and top edges, which win when the
    // frame is larger than the area.
    if (fitted.right() > available.right()) fitted.moveRight(available.right());
    if (fitted.bottom() > available.bottom()) fitted.moveBottom(available.bottom());
    if (fitted.left() < available.left()) fitted.moveLeft(available.left());
    if (fitted.top() < available.top()) fitted.moveTop(available.top());
    return fitted;
}

QMargins EstimatedFrameMargins(int titleHeight) {
    constexpr int kBorder = 4;
    return QMargins(kBorder, std::max(titleHeight, kBorder) + kBorder, kBorder, kBorder);
}
