#pragma once

#include <QRect>
#include <QSize>

namespace quorvel::gui {

// Where the photograph goes in a view of size `client`: 10 pixels in from the left and top, the
// largest box of the photograph's aspect ratio within (width - 30) x (height - 30), then enlarged
// by 10 pixels both ways (so the ratio is not exact). Empty when the view is too small to show any
// of it or the photograph has no pixels.
QRect PhotographBox(const QSize& client, const QSize& photograph);

} // namespace quorvel::gui
