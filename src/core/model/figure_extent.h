#pragma once

#include <limits>

#include "core/model/figure_list.h"

namespace quorvel {

// A part of drawing space, edges as in Rect (left and top inside, right and bottom outside), held in
// doubles: a damaged file can put a row's last element far beyond 32 bits.
struct CoveredExtent {
    double left = std::numeric_limits<double>::infinity();
    double top = std::numeric_limits<double>::infinity();
    double right = -std::numeric_limits<double>::infinity();
    double bottom = -std::numeric_limits<double>::infinity();

    friend bool operator==(const CoveredExtent&, const CoveredExtent&) = default;

    // No area: nothing was added, or only lines and points.
    bool IsEmpty() const { return !(right > left && bottom > top); }
    // Widens to take in the rectangle from (l, t) to (r, b), in either order. One with an edge that
    // is not a finite number is left out.
    void Add(double l, double t, double r, double b);
    void Add(const CoveredExtent& other);
};

// The part of drawing space a figure's outlines cover: a rectangle's bounds; a row's from its first
// element to its last, element i lying trunc(step × i) to the right of the first in the float
// arithmetic the row is drawn with (see NSKyomeiRect). Normalised. Nothing for a figure of another
// class. The one answer to "where is this figure" for scrolling, fitting, reports and pictures.
CoveredExtent CoveredArea(const NSobject& figure);
// What every figure covers together.
CoveredExtent CoveredArea(const FigureList& figures);

} // namespace quorvel
