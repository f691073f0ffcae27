#pragma once

#include <QPixmap>

class QDialog;
class QWidget;

namespace quorvel::gui {

// A picture of `window` with `dialog` drawn in front of it where it stands, in a plain frame with
// its caption: for the README's pictures, made on the offscreen platform, which draws no window
// decorations and keeps each window's picture apart. Shows the dialog (modeless) to lay it out.
QPixmap ScreenshotWithDialog(QWidget& window, QDialog& dialog);

} // namespace quorvel::gui
