#pragma once

#include <QRect>

#include "core/model/device_context.h"
#include "render/painter_device_context.h"
#include "render/view_transform.h"

class QPainter;

namespace quorvel::render {

// The figures' drawing surface through a view transform: the figures speak drawing pixels, the
// painter gets screen pixels. Outlines stay one screen pixel wide along the inside of the scaled
// rectangle at any zoom, so a traced edge never hides the photograph's edge under it; handles keep
// their size in screen pixels. At 100 % with no scroll it paints exactly what QPainterDeviceContext
// paints.
class ZoomedDeviceContext final : public DeviceContext {
public:
    // `screenClip` is in the painter's coordinates (screen pixels, no transform on the painter).
    ZoomedDeviceContext(QPainter& painter, const QRect& screenClip, const ViewTransform& transform);

    void FrameRect(const Rect& rect, Colour colour) override;
    void FillRect(const Rect& rect, Colour colour) override;
    void FillHandle(const Rect& handle, Colour colour) override;
    void DrawLine(Point from, Point to, Colour colour, int width) override;
    void DrawText(Point at, const std::string& utf8, Colour colour) override;
    // The drawing pixels the screen clip shows.
    Rect ClipBox() const override { return m_drawingClip; }

private:
    // Edges rounded to the nearest screen pixel; a rectangle with an inside keeps at least one
    // screen pixel of it.
    Rect ToScreen(const Rect& rect) const;
    Point ToScreen(Point point) const;

    QPainterDeviceContext m_screen;
    ViewTransform m_transform;
    Rect m_drawingClip;
};

} // namespace quorvel::render
