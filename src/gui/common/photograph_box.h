#pragma once

#include <QRect>
#include <QRectF>
#include <QSize>

#include "core/model/placed_photograph.h"

namespace quorvel::gui {

// Where the photograph goes in a view of size `client`: 10 pixels in from the left and top, the
// largest box of the photograph's aspect ratio within (width - 30) x (height - 30), then enlarged
// by 10 pixels both ways (so the ratio is not exact). Empty when the view is too small to show any
// of it or the photograph has no pixels.
QRect FitPhotographBox(const QSize& client, const QSize& photograph);

// The one conversion between the box a document keeps (edges in drawing space) and the rectangles the
// widgets work with. A box in whole pixels goes both ways exactly.
QRectF BoxRect(const quorvel::PhotographBox& box);
quorvel::PhotographBox BoxFromRect(const QRect& rect);
// The whole drawing pixels the box touches; empty for an empty box.
QRect BoxPixels(const quorvel::PhotographBox& box);

} // namespace quorvel::gui
