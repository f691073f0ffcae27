#include "render/zoomed_device_context.h"

#include <algorithm>
#include <cmath>

namespace quorvel::render {

namespace {

// Far enough outside any screen to be clipped, and far from int32's limits.
constexpr double kScreenLimit = 1 << 30;

int32_t Screen(double value)
{
    return static_cast<int32_t>(std::clamp(std::round(value), -kScreenLimit, kScreenLimit));
}

} // namespace

ZoomedDeviceContext::ZoomedDeviceContext(QPainter& painter, const QRect& screenClip, const ViewTransform& transform) :
    m_screen(painter, screenClip),
    m_transform(transform)
{
    const QRect drawing = transform.ToDrawing(screenClip);
    m_drawingClip = {drawing.left(), drawing.top(), drawing.left() + drawing.width(), drawing.top() + drawing.height()};
}

Rect ZoomedDeviceContext::ToScreen(const Rect& rect) const
{
    const double zoom = m_transform.Zoom();
    const QPoint offset = m_transform.Offset();
    Rect screen{Screen(rect.left * zoom - offset.x()), Screen(rect.top * zoom - offset.y()),
        Screen(rect.right * zoom - offset.x()), Screen(rect.bottom * zoom - offset.y())};
    // Zoomed out, a thin figure would round away to nothing; it keeps one screen pixel.
    if (rect.right > rect.left && screen.right <= screen.left)
        screen.right = screen.left + 1;
    if (rect.bottom > rect.top && screen.bottom <= screen.top)
        screen.bottom = screen.top + 1;
    return screen;
}

Point ZoomedDeviceContext::ToScreen(Point point) const
{
    const QPoint offset = m_transform.Offset();
    return {Screen(point.x * m_transform.Zoom() - offset.x()), Screen(point.y * m_transform.Zoom() - offset.y())};
}

void ZoomedDeviceContext::FrameRect(const Rect& rect, Colour colour)
{
    m_screen.FrameRect(ToScreen(rect), colour);
}

void ZoomedDeviceContext::FillRect(const Rect& rect, Colour colour)
{
    m_screen.FillRect(ToScreen(rect), colour);
}

void ZoomedDeviceContext::FillHandle(const Rect& handle, Colour colour)
{
    // The handle's centre is zoomed, its size is not.
    const int64_t width = static_cast<int64_t>(handle.right) - handle.left;
    const int64_t height = static_cast<int64_t>(handle.bottom) - handle.top;
    if (width <= 0 || height <= 0)
        return;
    const double zoom = m_transform.Zoom();
    const QPoint offset = m_transform.Offset();
    const double centreX = (static_cast<double>(handle.left) + static_cast<double>(width) / 2.0) * zoom - offset.x();
    const double centreY = (static_cast<double>(handle.top) + static_cast<double>(height) / 2.0) * zoom - offset.y();
    const int32_t left = Screen(centreX - static_cast<double>(width) / 2.0);
    const int32_t top = Screen(centreY - static_cast<double>(height) / 2.0);
    m_screen.FillRect(
        Rect{left, top, Screen(left + static_cast<double>(width)), Screen(top + static_cast<double>(height))}, colour);
}

void ZoomedDeviceContext::DrawLine(Point from, Point to, Colour colour, int width)
{
    m_screen.DrawLine(ToScreen(from), ToScreen(to), colour, width);
}

void ZoomedDeviceContext::DrawText(Point at, const std::string& utf8, Colour colour)
{
    m_screen.DrawText(ToScreen(at), utf8, colour);
}

} // namespace quorvel::render
