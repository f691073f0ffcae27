#pragma once

#include <QPointF>

class QSinglePointEvent;
class QWidget;

namespace quorvel::gui {

// Where a mouse or wheel event points in `widget`, to the fraction of a pixel the window system
// gives. On its way to a widget Qt rounds the event's own position, and its global one, to whole
// logical pixels: on a screen of two device pixels to one, device pixel 1001 would come as 501 when
// the pointer stands in logical pixel 500. The position in the window (a mouse event's) or on the
// screen (a wheel event's) keeps the fraction; one that is not within the rounding of the event's
// own position (a synthesised event) is not taken.
QPointF PointerPosition(const QWidget& widget, const QSinglePointEvent& event);

} // namespace quorvel::gui
