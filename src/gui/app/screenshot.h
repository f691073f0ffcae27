#pragma once

#include <optional>
#include <vector>

#include <QPixmap>
#include <QPoint>
#include <QStringList>

class QWidget;

namespace quorvel {
class CKuoberuDoc;
}

namespace quorvel::gui {

class CMainFrame;

// A window to draw in front of the main window, with its frame's top left corner at `at` in the
// main window's picture, or centred over it.
struct ShownWindow {
    QWidget* window;
    std::optional<QPoint> at;
};

// A picture of `main` with the windows drawn in front of it, in order, each in a plain frame with
// its caption: for the README's pictures, made on the offscreen platform, which draws no window
// decorations and keeps each window's picture apart. Shows the windows to lay them out.
QPixmap ScreenshotWithWindows(QWidget& main, const std::vector<ShownWindow>& windows);

// The scenes the README shows over the traced facade: "brightness" (every figure selected, the
// brightness dialog with the middle sample chosen) and "comparison" (the facade registered as it is
// and with a darker wall, compared and converted, with the first building's graph) and "guide" (a
// step of the guide with its input example) and "zoom" (a window of the facade selected, at 300 %).
QStringList ScreenshotScenes();
// A picture of the main window with the scene in front of it; the plain window for an empty name.
QPixmap ScreenshotScene(CMainFrame& frame, CKuoberuDoc& doc, const QString& scene);

} // namespace quorvel::gui
