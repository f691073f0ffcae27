#include "render/zoomed_device_context.h"

#include <algorithm>

namespace quorvel::render {

ZoomedDeviceContext::ZoomedDeviceContext(QPainter& painter, const QRect& screenClip, const ViewTransform& transform) :
    m_screen(painter, screenClip),
    m_transform(transform)
{
    const QRect drawing = transform.ToDrawing(screenClip);
    m_drawingClip = {drawing.left(), drawing.top(), drawing.left() + drawing.width(), drawing.top() + drawing.height()};
}

Rect ZoomedDeviceContext::ToScreen(const Rect& rect) const
{
    Rect screen{m_transform.ScreenX(rect.left), m_transform.ScreenY(rect.top), m_transform.ScreenX(rect.right),
        m_transform.ScreenY(rect.bottom)};
    // Zoomed out, a thin figure would round away to nothing; it keeps one screen pixel.
    if (rect.right > rect.left && screen.right <= screen.left)
        screen.right = screen.left + 1;
    if (rect.bottom > rect.top && screen.bottom <= screen.top)
        screen.bottom = screen.top + 1;
    return screen;
}

Point ZoomedDeviceContext::ToScreen(Point point) const
{
    return {m_transform.ScreenX(point.x), m_transform.ScreenY(point.y)};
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
    // A handle is built around a corner, 2 × half pixels a side: its centre is a whole drawing
    // coordinate, zoomed and rounded once, so the handle keeps its size exactly. One from a damaged
    // file may be wider than any screen: its edges are kept where ScreenX keeps coordinates.
    const int64_t left = m_transform.ScreenX(handle.left + static_cast<double>(width) / 2.0) - width / 2;
    const int64_t top = m_transform.ScreenY(handle.top + static_cast<double>(height) / 2.0) - height / 2;
    const auto bounded = [](int64_t v) { return static_cast<int32_t>(std::clamp<int64_t>(v, -(1 << 30), 1 << 30)); };
    m_screen.FillRect(Rect{bounded(left), bounded(top), bounded(left + width), bounded(top + height)}, colour);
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
