/*
 * Computes the geometry of a treemap, in fractions of a pixel and on whole ones. SquarifiedLayout
 * cuts rows off the left or top of the area, adding values to a row until one more would worsen
 * its worst rectangle, as WorstRatio measures it, and then goes on with what is left of the area.
 * SnappedRect rounds a single rectangle by itself. Nothing is kept between calls.
 */
#include "gui/app/Treemap.h"

#include <algorithm>
#include <cmath>

namespace {

// The worst aspect ratio of a row of rectangles of these areas along a side of `side`.
double WorstRatio(double sum, double smallest, double largest, double side) {
    const double side2 = side * side;
    const double sum2 = sum * sum;
    // A rectangle of area a is sum / side thick and a * side / sum long, a ratio of a * side2 /
    // sum2. The largest and the smallest area give the extremes, so the others need no look.
    return std::max(side2 * largest / sum2, sum2 / (side2 * smallest));
}

}  // namespace

std::vector<QRectF> SquarifiedLayout(const std::vector<double>& values, const QRectF& area) {
    std::vector<QRectF> rects(values.size());
    std::size_t count = values.size();
    while (count > 0 && !(values[count - 1] > 0)) --count;  // the empty ones come last
    double total = 0;
    for (std::size_t i = 0; i < count; ++i) total += values[i];
    if (count == 0 || !(total > 0) || area.width() <= 0 || area.height() <= 0) return rects;

    const double scale = area.width() * area.height() / total;
    QRectF rest = area;
    double restValue = total;
    std::size_t first = 0;
    while (first < count) {
        const bool bColumn = rest.width() >= rest.height();  // the row stands along the left
        const double side = bColumn ? rest.height() : rest.width();
        double sum = values[first] * scale;
        double smallest = sum, largest = sum;
        std::size_t end = first + 1;
        double worst = WorstRatio(sum, smallest, largest, side);
        while (end < count) {
            const double next = values[end] * scale;
            const double ratio =
                WorstRatio(sum + next, std::min(smallest, next), std::max(largest, next), side);
            // For 6, 6, 4, 3, 2, 2, 1 on an area 6 wide and 4 high the side is 4: one 6 gives
            // 2.67, two give 1.5, and the 4 would bring 4, so the row closes with two rectangles 3
            // wide and 2 high.
            if (ratio > worst) break;
            worst = ratio;
            sum += next;
            smallest = std::min(smallest, next);
            largest = std::max(largest, next);
            ++end;
        }
        double rowValue = 0;
        for (std::size_t i = first; i < end; ++i) rowValue += values[i];
        // The last row takes what is left, so rounding leaves no sliver uncovered.
        const bool bLast = end == count;
        const double thickness =
            bLast ? (bColumn ? rest.width() : rest.height())
                  : (bColumn ? rest.width() : rest.height()) * rowValue / restValue;
        double along = bColumn ? rest.top() : rest.left();
        const double alongEnd = bColumn ? rest.bottom() : rest.right();
        for (std::size_t i = first; i < end; ++i) {
            const double length = i + 1 == end ? alongEnd - along : side * values[i] / rowValue;
            rects[i] = bColumn ? QRectF(rest.left(), along, thickness, length)
                               : QRectF(along, rest.top(), length, thickness);
            along += length;
        }
        if (bColumn) {
            rest.setLeft(bLast ? rest.right() : rest.left() + thickness);
        } else {
            rest.setTop(bLast ? rest.bottom() : rest.top() + thickness);
        }
        restValue -= rowValue;
        first = end;
    }
    return rects;
}

QRect SnappedRect(const QRectF& rect) {
    const int nLeft = static_cast<int>(std::lround(rect.left()));
    const int nTop = static_cast<int>(std::lround(rect.top()));
    const int nRight = static_cast<int>(std::lround(rect.right()));
    const int nBottom = static_cast<int>(std::lround(rect.bottom()));
    if (nRight <= nLeft || nBottom <= nTop) return {};
    // QRect's corners are inclusive, hence the 1 taken off: edges 2.4 and 5.6 round to 2 and 6,
    // which covers pixels 2 to 5.
    return QRect(QPoint(nLeft, nTop), QPoint(nRight - 1, nBottom - 1));
}
