#pragma once

class QSettings;
class QWidget;

namespace quorvel::gui {

// The main window's size and position between runs, kept in the program's settings.

// Writes the window's geometry and whether it is maximised.
void SaveFrameGeometry(const QWidget& window, QSettings& settings);

// Gives the window the stored geometry (maximised when it was). A missing or unreadable value, or
// one that would leave the window on no screen, leaves the window as it is; false then.
bool RestoreFrameGeometry(QWidget& window, const QSettings& settings);

} // namespace quorvel::gui
