/*
 * Draws figures on a QPainter in whole-number coordinates. Frames and filled rectangles all end in
 * FillClipped, which cuts them to the clip in 64 bits before narrowing to Qt's int. Lines are not
 * cut but left out when an end lies too far away. Colours go through a cache of one entry that
 * FrameRect, FillRect, DrawLine and DrawText share.
 */
#include "render/painter_device_context.h"

#include <algorithm>

#include <QFontMetrics>
#include <QPainter>
#include <QPen>

namespace quorvel::render {

// The clip's right and bottom are exclusive, so they are computed from the width and height: left
// 10 and width 5 give 15, where QRect::right() would give 14.
QPainterDeviceContext::QPainterDeviceContext(QPainter& painter, const QRect& clip) :
    m_painter(painter),
    m_clip{clip.left(), clip.top(), clip.left() + clip.width(), clip.top() + clip.height()}
{}

QColor QPainterDeviceContext::ToQColor(Colour colour)
{
    // Red is the lowest byte: 0x00FF8000 becomes red 0, green 128, blue 255.
    return QColor(static_cast<int>(colour & 0xFFu), static_cast<int>((colour >> 8) & 0xFFu),
        static_cast<int>((colour >> 16) & 0xFFu));
}

// The reference is to the cached member, so a later call with another colour changes what it
// refers to.
const QColor& QPainterDeviceContext::ColourOf(Colour colour)
{
    if (colour != m_lastColour) {
        m_lastColour = colour;
        m_lastQColor = ToQColor(colour);
    }
    return m_lastQColor;
}

void QPainterDeviceContext::FillClipped(int64_t left, int64_t top, int64_t right, int64_t bottom, const QColor& colour)
{
    left = std::max<int64_t>(left, m_clip.left);
    top = std::max<int64_t>(top, m_clip.top);
    right = std::min<int64_t>(right, m_clip.right);
    bottom = std::min<int64_t>(bottom, m_clip.bottom);
    if (left >= right || top >= bottom)
        return;
    // The edges now lie inside the clip, which came from a QRect, so the casts lose nothing.
    m_painter.fillRect(QRect(static_cast<int>(left), static_cast<int>(top), static_cast<int>(right - left),
                           static_cast<int>(bottom - top)),
        colour);
}

void QPainterDeviceContext::FrameRect(const Rect& rect, Colour colour)
{
    const int64_t l = rect.left;
    const int64_t t = rect.top;
    const int64_t r = rect.right;
    const int64_t b = rect.bottom;
    // An empty rectangle has no inside to run a line along.
    if (r <= l || b <= t)
        return;
    // Wholly outside: the common case for the far elements of a long row.
    if (r <= m_clip.left || l >= m_clip.right || b <= m_clip.top || t >= m_clip.bottom)
        return;
    const QColor& c = ColourOf(colour);
    // The top and bottom rows take the corners and the side strips only the rows between, so no
    // pixel is filled twice. A frame 4 wide and 3 high gets two rows of 4 pixels and one pixel on
    // each side.
    FillClipped(l, t, r, t + 1, c);
    if (b - t > 1)
        FillClipped(l, b - 1, r, b, c);
    if (b - t > 2) {
        FillClipped(l, t + 1, l + 1, b - 1, c);
        if (r - l > 1)
            FillClipped(r - 1, t + 1, r, b - 1, c);
    }
}

void QPainterDeviceContext::FillRect(const Rect& rect, Colour colour)
{
    FillClipped(rect.left, rect.top, rect.right, rect.bottom, ColourOf(colour));
}

void QPainterDeviceContext::DrawLine(Point from, Point to, Colour colour, int width)
{
    if (from == to)
        return;
    // Lines come from graphs, whose points lie inside the surface; far ones are left out rather
    // than handed to the rasteriser.
    constexpr int32_t kFar = 1 << 24;
    // One far end is enough to leave out the whole line, even if it would cross the surface.
    for (const Point& p : {from, to}) {
        if (p.x < -kFar || p.x > kFar || p.y < -kFar || p.y > kFar)
            return;
    }
    QPen pen(ColourOf(colour));
    pen.setWidth(std::max(width, 1));
    pen.setCapStyle(Qt::FlatCap);
    m_painter.save();
    m_painter.setPen(pen);
    m_painter.drawLine(QPoint(from.x, from.y), QPoint(to.x, to.y));
    m_painter.restore();
}

void QPainterDeviceContext::DrawText(Point at, const std::string& utf8, Colour colour)
{
    m_painter.save();
    m_painter.setPen(ColourOf(colour));
    const QFontMetrics metrics(m_painter.font());
    m_painter.drawText(QPoint(at.x, at.y + metrics.ascent()), QString::fromStdString(utf8));
    m_painter.restore();
}

} // namespace quorvel::render
