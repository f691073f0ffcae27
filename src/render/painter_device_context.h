#pragma once

#include <QColor>
#include <QRect>

#include "core/model/device_context.h"

class QPainter;

namespace quorvel::render {

// The figures' drawing surface over a QPainter. Everything is clipped to `clip` (in the painter's
// logical coordinates) before it reaches the painter, so coordinates from a damaged file, however
// far out, cost nothing and never overflow Qt's geometry.
class QPainterDeviceContext final : public DeviceContext {
public:
    QPainterDeviceContext(QPainter& painter, const QRect& clip);

    void FrameRect(const Rect& rect, Colour colour) override;
    void FillRect(const Rect& rect, Colour colour) override;
    void DrawLine(Point from, Point to, Colour colour, int width) override;
    void DrawText(Point at, const std::string& utf8, Colour colour) override;
    Rect ClipBox() const override { return m_clip; }

    // 0x00BBGGRR, as documents store colours.
    static QColor ToQColor(Colour colour);

private:
    // Fills the part of [left, right) x [top, bottom) inside the clip; coordinates widened so that
    // nothing wraps.
    void FillClipped(int64_t left, int64_t top, int64_t right, int64_t bottom, const QColor& colour);
    const QColor& ColourOf(Colour colour);

    QPainter& m_painter;
    Rect m_clip;
    // Figures come in runs of one colour; converting once per run keeps the per-frame cost down.
    Colour m_lastColour = 0xFFFFFFFFu;
    QColor m_lastQColor;
};

} // namespace quorvel::render
