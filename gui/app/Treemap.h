// The squarified treemap layout (Bruls, Huizing and van Wijk, 2000): values laid out as
// rectangles that tile an area, each rectangle's area in proportion to its value, placed in
// rows along the shorter side so that they stay close to squares.
#pragma once

#include <QRect>
#include <QRectF>

#include <vector>

// One rectangle per value, in the order given; together they tile `area`. The values are to be
// positive and sorted largest first (the squares come out best so); a value of 0 or less gets
// an empty rectangle.
std::vector<QRectF> SquarifiedLayout(const std::vector<double>& values, const QRectF& area);

// The rectangle on whole pixels, each edge rounded to the nearest one, so that rectangles that
// share an edge still share it and none overlaps its neighbour. Empty where it is under a pixel
// wide or high.
QRect SnappedRect(const QRectF& rect);
