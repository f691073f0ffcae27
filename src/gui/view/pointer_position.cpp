/*
 * Maps the event's window position, then its screen position, into the widget and takes the first
 * that agrees with the event's own position, which is the fallback.
 */
#include "gui/view/pointer_position.h"

#include <cmath>

#include <QMouseEvent>
#include <QWidget>

namespace quorvel::gui {

QPointF PointerPosition(const QWidget& widget, const QSinglePointEvent& event)
{
    const QPointF rounded = event.position();
    // Against 501, 500.5 passes and 500.4 does not.
    const auto roundsToIt = [&](const QPointF& precise) {
        return std::abs(precise.x() - rounded.x()) <= 0.5 && std::abs(precise.y() - rounded.y()) <= 0.5;
    };
    const QPointF inWindow = widget.mapFrom(widget.window(), event.scenePosition());
    if (roundsToIt(inWindow))
        return inWindow;
    const QPointF onScreen = widget.mapFromGlobal(event.globalPosition());
    return roundsToIt(onScreen) ? onScreen : rounded;
}

} // namespace quorvel::gui
