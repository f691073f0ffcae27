#pragma once

#include <QPoint>

class QWidget;

namespace quorvel::gui {

// The top left corner, in screen coordinates, of the part of `window` where its content starts:
// below the menu bar for the main window, just inside the frame for a dialog.
QPoint ClientTopLeft(const QWidget& window);

// Moves the top-level `window` so that its frame's top left corner is at `frameTopLeft`, then, if
// any part of the frame would lie outside the available area of the screen that `screenOf` is on
// (the window's own screen when null), moves it back inside (its top left corner first, should it
// be larger than the screen).
void PlaceOnScreen(QWidget& window, QPoint frameTopLeft, const QWidget* screenOf);

} // namespace quorvel::gui
