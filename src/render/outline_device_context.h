#pragma once

#include <QColor>
#include <QPen>

#include "core/model/device_context.h"

class QPainter;

namespace quorvel::render {

// The figures' drawing surface for paper and vector pictures: a frame is one stroked rectangle in a
// thin pen of fixed width on the page, whatever the scale, instead of the one-pixel fills of the
// screen. Everything wholly outside `clip` (figure coordinates) is skipped before it reaches the
// painter, so a row of a billion elements from a damaged file costs only the visible ones.
class OutlineDeviceContext final : public DeviceContext {
public:
    // `penWidth` is in the device's pixels.
    OutlineDeviceContext(QPainter& painter, const Rect& clip, double penWidth);

    void FrameRect(const Rect& rect, Colour colour) override;
    void FillRect(const Rect& rect, Colour colour) override;
    void DrawLine(Point from, Point to, Colour colour, int width) override;
    void DrawText(Point at, const std::string& utf8, Colour colour) override;
    Rect ClipBox() const override { return m_clip; }

private:
    bool Outside(const Rect& rect) const;
    // The pen in `colour`, set on the painter only when the colour changes: figures come in runs of
    // one colour.
    void UsePen(Colour colour);

    QPainter& m_painter;
    Rect m_clip;
    QPen m_pen;
    Colour m_penColour = 0xFFFFFFFFu;
};

} // namespace quorvel::render
