/*
 * Strokes and fills figures on a QPainter in floating-point coordinates. Rectangles that miss the
 * clip, and shapes with a far coordinate, are dropped; what remains is passed on whole, not cut at
 * the clip's edge. Frames share one pen that stays set on the painter between calls, so lines and
 * text, which set pens of their own, save and restore the painter around their work.
 */
#include "render/outline_device_context.h"

#include <QPainter>

#include "render/painter_device_context.h"

namespace quorvel::render {

namespace {

// Coordinates beyond this are left out rather than handed to Qt's geometry, which works in int.
constexpr int64_t kFar = int64_t{1} << 30;

bool Far(int64_t v)
{
    return v < -kFar || v > kFar;
}

} // namespace

OutlineDeviceContext::OutlineDeviceContext(QPainter& painter, const Rect& clip, double penWidth) :
    m_painter(painter),
    m_clip(clip)
{
    m_pen.setWidthF(penWidth);
    m_pen.setCosmetic(true);
    m_pen.setJoinStyle(Qt::MiterJoin);
    // drawRect also fills with the current brush, so one left on the painter would cover the
    // inside of the frames.
    m_painter.setBrush(Qt::NoBrush);
}

bool OutlineDeviceContext::Outside(const Rect& rect) const
{
    // Right and bottom are exclusive, so a rectangle ending at x = 10 misses a clip starting at
    // 10. One far edge drops the rectangle even if it crosses the clip.
    return rect.right <= m_clip.left || rect.left >= m_clip.right || rect.bottom <= m_clip.top ||
        rect.top >= m_clip.bottom || Far(rect.left) || Far(rect.top) || Far(rect.right) || Far(rect.bottom);
}

void OutlineDeviceContext::UsePen(Colour colour)
{
    // Relies on the painter still holding the pen set here last; code that changes it in between
    // must put it back.
    if (colour == m_penColour)
        return;
    m_penColour = colour;
    m_pen.setColor(QPainterDeviceContext::ToQColor(colour));
    m_painter.setPen(m_pen);
}

void OutlineDeviceContext::FrameRect(const Rect& rect, Colour colour)
{
    if (rect.right <= rect.left || rect.bottom <= rect.top || Outside(rect))
        return;
    UsePen(colour);
    // The screen lights the pixels along the inside; on paper the line runs through their centres.
    m_painter.drawRect(QRectF(
        rect.left + 0.5, rect.top + 0.5, double(rect.right) - rect.left - 1.0, double(rect.bottom) - rect.top - 1.0));
}

void OutlineDeviceContext::FillRect(const Rect& rect, Colour colour)
{
    if (rect.right <= rect.left || rect.bottom <= rect.top || Outside(rect))
        return;
    m_painter.fillRect(QRectF(rect.left, rect.top, double(rect.right) - rect.left, double(rect.bottom) - rect.top),
        QPainterDeviceContext::ToQColor(colour));
}

void OutlineDeviceContext::DrawLine(Point from, Point to, Colour colour, int width)
{
    if (from == to || Far(from.x) || Far(from.y) || Far(to.x) || Far(to.y))
        return;
    m_painter.save();
    // At least 1, because Qt draws a pen of width 0 as a hairline that ignores the scale.
    QPen pen(QPainterDeviceContext::ToQColor(colour), std::max(width, 1));
    pen.setCapStyle(Qt::FlatCap);
    m_painter.setPen(pen);
    m_painter.drawLine(QPointF(from.x, from.y), QPointF(to.x, to.y));
    m_painter.restore();
}

void OutlineDeviceContext::DrawText(Point at, const std::string& utf8, Colour colour)
{
    if (Far(at.x) || Far(at.y))
        return;
    m_painter.save();
    m_painter.setPen(QPainterDeviceContext::ToQColor(colour));
    // Qt places text by its baseline, so the ascent is added to make `at` the top of the text.
    m_painter.drawText(QPointF(at.x, at.y + m_painter.fontMetrics().ascent()), QString::fromStdString(utf8));
    m_painter.restore();
}

} // namespace quorvel::render
