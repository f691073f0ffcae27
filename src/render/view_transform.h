#pragma once

#include <QPoint>
#include <QPointF>
#include <QRect>
#include <QSize>

#include "core/model/geometry.h"

namespace quorvel::render {

// How the drawing space (the pixels figures are stored in) lies on the screen: scaled by the zoom,
// then shifted by the scroll offset: screen = drawing × zoom − offset. At 100 % and no scroll a
// drawing pixel is a screen pixel, as it always was. The offset is whole screen pixels so that, at
// 100 %, figures and the photograph land on whole pixels whatever the scroll.
class ViewTransform {
public:
    static constexpr double kMinZoom = 1.0 / 16.0;
    static constexpr double kMaxZoom = 16.0;

    double Zoom() const { return m_zoom; }
    QPoint Offset() const { return m_offset; }
    bool IsIdentity() const { return m_zoom == 1.0 && m_offset.isNull(); }

    QPointF ToScreen(const QPointF& drawing) const { return drawing * m_zoom - QPointF(m_offset); }
    QPointF ToDrawing(const QPointF& screen) const { return (screen + QPointF(m_offset)) / m_zoom; }
    // The drawing pixel under a screen position.
    Point PixelAt(const QPointF& screen) const;
    // A drawing-space coordinate on the screen, rounded to the nearest screen pixel and kept well
    // inside int whatever a damaged file puts in the drawing.
    int ScreenX(double drawingX) const;
    int ScreenY(double drawingY) const;
    // A drawing-space rectangle on the screen, each edge rounded to the nearest screen pixel, so
    // that rectangles sharing an edge share it on the screen too.
    QRect ToScreen(const QRect& drawing) const;
    // The drawing-space rectangle a screen rectangle shows, widened to whole drawing pixels.
    QRect ToDrawing(const QRect& screen) const;

    // Sets the zoom (kept within its limits), keeping the drawing point under `anchor` (a screen
    // position) where it is.
    void ZoomAround(double zoom, const QPointF& anchor);
    void SetOffset(const QPoint& offset) { m_offset = offset; }

    // The scroll offsets for `content` (drawing space) in a viewport of `viewport`. Content that
    // fits the viewport at this zoom gets a single offset, the one nearest 0 that shows it whole:
    // 0 while it lies within the viewport as it stands, so at 100 % a drawing that fits does not
    // move. Larger content scrolls from its left/top edge, or 0 when that is further right, to the
    // offset that shows its right/bottom edge. Edges are rounded out to whole screen pixels.
    QRect ScrollRange(const QRect& content, const QSize& viewport) const;
    // Whether `content` fits the viewport at this zoom: a single offset, and no scroll bar.
    bool ShowsWhole(const QRect& content, const QSize& viewport) const;
    // Keeps the offset within ScrollRange.
    void Clamp(const QRect& content, const QSize& viewport);
    // The largest zoom (within the limits) at which `target` (drawing space) fits the viewport
    // whole, with the offset ScrollRange gives it then; 100 % at the origin for an empty target.
    void Fit(const QRect& target, const QSize& viewport);

    // The zoom steps Ctrl++ and Ctrl+- go through: the next step above or below `zoom`.
    static double StepUp(double zoom);
    static double StepDown(double zoom);
    // The zoom as users read it: "100%", "33%", "1600%".
    static int Percent(double zoom);

private:
    double m_zoom = 1.0;
    QPoint m_offset;
};

} // namespace quorvel::render
