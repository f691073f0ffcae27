/*
 * Works out where top-level windows go so that their frames stay on a screen and, where there is
 * room, clear of other rectangles. BesideOnScreen and ClearOf are arithmetic on frame rectangles
 * and move nothing; PlaceOnScreen does the moving, and PlaceBeside feeds it the answer of
 * BesideOnScreen. QRect's right() and bottom() are the last pixel inside the rectangle, which is
 * why + 1 appears wherever a frame starts after an edge or ends at one.
 */
#include "gui/common/window_placement.h"

#include <algorithm>
#include <vector>

#include <QMainWindow>
#include <QRect>
#include <QScreen>
#include <QWidget>

namespace quorvel::gui {

namespace {

// The frame `window` will have. Until the window manager has framed a window (before it is shown,
// and a moment after), its frame is its client area; `like`, a framed window of the program, has
// the decorations it will get.
QSize ExpectedFrameSize(const QWidget& window, const QWidget* like)
{
    QSize frame = window.frameGeometry().size();
    // Equal sizes mean there are no decorations yet, so those of `like` are added: if it is 816 x
    // 639 around a client of 800 x 600, a 400 x 300 window counts as 416 x 339. expandedTo keeps a
    // negative difference from shrinking the frame.
    if (frame == window.size() && like != nullptr && like != &window)
        frame += (like->frameGeometry().size() - like->size()).expandedTo(QSize(0, 0));
    return frame;
}

} // namespace

QPoint ClientTopLeft(const QWidget& window)
{
    QPoint corner(0, 0);
    // The menu of a main window lies inside its client area, so its height is skipped; without a
    // menu the corner stays at the client's origin.
    if (const auto* frame = qobject_cast<const QMainWindow*>(&window); frame && frame->menuWidget())
        corner.ry() += frame->menuWidget()->height();
    return window.mapToGlobal(corner);
}

void PlaceOnScreen(QWidget& window, QPoint frameTopLeft, const QWidget* screenOf)
{
    // Moved before the screen is read: with `screenOf` null, the window's own screen can depend on
    // where it now is.
    window.move(frameTopLeft);
    const QScreen* screen = (screenOf != nullptr ? screenOf : &window)->screen();
    if (screen == nullptr)
        return;
    const QRect available = screen->availableGeometry();
    const QRect frame(window.frameGeometry().topLeft(), ExpectedFrameSize(window, screenOf));
    // max is applied last so that the left and top edges win for a frame that is too large: 1200
    // wide on pixels 0 to 999, min gives -200 or less and max brings it back to 0.
    const QPoint inside(std::max(available.left(), std::min(frame.left(), available.right() + 1 - frame.width())),
        std::max(available.top(), std::min(frame.top(), available.bottom() + 1 - frame.height())));
    if (inside != frame.topLeft())
        window.move(inside);
}

QPoint BesideOnScreen(const QRect& anchor, QSize frameSize, const QRect& available)
{
    const int width = frameSize.width();
    const int height = frameSize.height();
    const auto inside = [](int start, int length, int low, int high) {
        return std::max(low, std::min(start, high + 1 - length));
    };
    const int level = inside(anchor.top(), height, available.top(), available.bottom());
    const int aligned = inside(anchor.left(), width, available.left(), available.right());
    // Free pixels beside the anchor: with the screen ending at 999 and the anchor at 599, 400 are
    // left, just enough for a frame 400 wide starting at 600.
    const int roomRight = available.right() - anchor.right();
    const int roomLeft = anchor.left() - available.left();
    const int roomBelow = available.bottom() - anchor.bottom();
    const int roomAbove = anchor.top() - available.top();
    if (roomRight >= width)
        return {anchor.right() + 1, level};
    if (roomLeft >= width)
        return {anchor.left() - width, level};
    if (roomBelow >= height)
        return {aligned, anchor.bottom() + 1};
    if (roomAbove >= height)
        return {aligned, anchor.top() - height};
    // Only the left and right rooms are compared here, a tie going to the right; `inside` then
    // pushes the frame back over the anchor.
    if (roomRight >= roomLeft)
        return {inside(anchor.right() + 1, width, available.left(), available.right()), level};
    return {inside(anchor.left() - width, width, available.left(), available.right()), level};
}

std::optional<QPoint> ClearOf(QPoint wanted, QSize frameSize, std::span<const QRect> keepClear, const QRect& available)
{
    const int width = frameSize.width();
    const int height = frameSize.height();
    // Also guards the clamps below, since std::clamp requires that its lower bound does not exceed
    // its upper one.
    if (width > available.width() || height > available.height())
        return std::nullopt;
    const auto insideX = [&](int x) { return std::clamp(x, available.left(), available.right() + 1 - width); };
    const auto insideY = [&](int y) { return std::clamp(y, available.top(), available.bottom() + 1 - height); };
    // Each edge of the frame either stays where it was wanted or lines up with the far side of a
    // rectangle to keep clear; the nearest of those places that covers none wins.
    std::vector<int> xs{insideX(wanted.x())};
    std::vector<int> ys{insideY(wanted.y())};
    for (const QRect& keep : keepClear) {
        xs.push_back(insideX(keep.right() + 1));
        xs.push_back(insideX(keep.left() - width));
        ys.push_back(insideY(keep.bottom() + 1));
        ys.push_back(insideY(keep.top() - height));
    }
    // Distances count from the wanted place after it was moved inside, so when that place is clear
    // its distance is 0 and nothing can beat it.
    const QPoint start(xs.front(), ys.front());
    std::optional<QPoint> best;
    qint64 bestDistance = 0;
    for (const int x : xs) {
        for (const int y : ys) {
            const QRect frame(QPoint(x, y), frameSize);
            if (std::any_of(
                    keepClear.begin(), keepClear.end(), [&](const QRect& keep) { return keep.intersects(frame); }))
                continue;
            const qint64 dx = x - start.x();
            const qint64 dy = y - start.y();
            const qint64 distance = dx * dx + dy * dy;
            // The strict comparison keeps the earlier candidate on a tie, so the order in which xs
            // and ys were filled matters.
            if (!best || distance < bestDistance) {
                best = QPoint(x, y);
                bestDistance = distance;
            }
        }
    }
    return best;
}

void PlaceBeside(QWidget& window, const QWidget& anchor)
{
    const QScreen* screen = anchor.screen();
    if (screen == nullptr) {
        // Without a screen there is no area to fit into, so the frame simply starts one pixel
        // right of the anchor's last column.
        PlaceOnScreen(window, anchor.frameGeometry().topRight() + QPoint(1, 0), &anchor);
        return;
    }
    PlaceOnScreen(window,
        BesideOnScreen(anchor.frameGeometry(), ExpectedFrameSize(window, &anchor), screen->availableGeometry()),
        &anchor);
}

} // namespace quorvel::gui
