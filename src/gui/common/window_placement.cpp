#include "gui/common/window_placement.h"

#include <algorithm>

#include <QMainWindow>
#include <QRect>
#include <QScreen>
#include <QWidget>

namespace quorvel::gui {

QPoint ClientTopLeft(const QWidget& window)
{
    QPoint corner(0, 0);
    if (const auto* frame = qobject_cast<const QMainWindow*>(&window); frame && frame->menuWidget())
        corner.ry() += frame->menuWidget()->height();
    return window.mapToGlobal(corner);
}

void PlaceOnScreen(QWidget& window, QPoint frameTopLeft, const QWidget* screenOf)
{
    window.move(frameTopLeft);
    const QScreen* screen = (screenOf != nullptr ? screenOf : &window)->screen();
    if (screen == nullptr)
        return;
    const QRect available = screen->availableGeometry();
    // The frame is as large as the window plus what the window system adds around it; before the
    // window is shown that is not known yet, and the client size stands in for it.
    const QRect frame = window.frameGeometry();
    const QPoint inside(std::max(available.left(), std::min(frame.left(), available.right() + 1 - frame.width())),
        std::max(available.top(), std::min(frame.top(), available.bottom() + 1 - frame.height())));
    if (inside != frame.topLeft())
        window.move(inside);
}

} // namespace quorvel::gui
