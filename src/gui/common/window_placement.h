#pragma once

#include <optional>
#include <span>

#include <QPoint>
#include <QRect>
#include <QSize>

class QWidget;

namespace quorvel::gui {

// The top left corner, in screen coordinates, of the part of `window` where its content starts:
// below the menu bar for the main window, just inside the frame for a dialog.
QPoint ClientTopLeft(const QWidget& window);

// Moves the top-level `window` so that its frame's top left corner is at `frameTopLeft`, then, if
// any part of the frame would lie outside the available area of the screen that `screenOf` is on
// (the window's own screen when null), moves it back inside (its top left corner first, should it
// be larger than the screen). A window the window manager has not framed yet is taken to get the
// frame `screenOf` has.
void PlaceOnScreen(QWidget& window, QPoint frameTopLeft, const QWidget* screenOf);

// Where a companion window's frame of `frameSize` goes beside the frame `anchor` within `available`:
// to its right, level with its top; else to its left; else below it; else above it, whichever first
// fits whole. Along the other direction it is moved back inside `available`. When it fits on no
// side, it goes to the side with the most room and covers part of the anchor.
QPoint BesideOnScreen(const QRect& anchor, QSize frameSize, const QRect& available);

// Where a frame of `frameSize` that should have its top left corner at `wanted` goes within
// `available` so that it covers none of `keepClear`: at `wanted` (moved inside `available`) when it
// covers none there, else at the nearest place that covers none, found beside the rectangles (below,
// right of, left of or above them). Nullopt when the frame fits nowhere in `available` without
// covering one of them.
std::optional<QPoint> ClearOf(QPoint wanted, QSize frameSize, std::span<const QRect> keepClear, const QRect& available);

// Moves the top-level `window` beside the top-level `anchor` (BesideOnScreen, on the anchor's
// screen), then keeps it on the screen with PlaceOnScreen.
void PlaceBeside(QWidget& window, const QWidget& anchor);

} // namespace quorvel::gui
