#pragma once

#include <vector>

#include <QColor>
#include <QImage>
#include <QPixmap>
#include <QRect>
#include <QRectF>

class QPainter;

namespace quorvel::gui {

// Paints the photograph behind the figures at any zoom, opaque (any transparency composited over
// white) and only where it is asked to.
//
// Shown smaller than its pixels, the photograph is painted from a copy shrunk by area averaging (free
// of moiré), made when the shown size or the photograph changes and kept between repaints, so a
// repaint is one plain copy. The copy is bounded (see the constructor); a size whose copy would pass
// the bound is painted straight from the photograph with bilinear smoothing instead: past a bound of
// 64 MiB that only happens at shrinking by less than 1.8 times for photographs up to 50 million
// pixels, where bilinear smoothing shows no moiré either.
//
// Shown at or above its pixels, only the visible part is painted, straight from the full-size
// photograph and without smoothing, so each photograph pixel is a crisp block. Screen pixel x shows
// photograph column floor((x + 0.5 - box.left) * width / box.width), the pixel under its centre,
// whatever part of the screen is repainted: panning by whole pixels moves the picture by exactly as
// many, so it never slides a pixel against the figures.
class PhotographPainter {
public:
    // Bound on the shrunk copy's memory.
    static constexpr qsizetype kDefaultCacheBytes = qsizetype{64} << 20;

    explicit PhotographPainter(qsizetype cacheBytes = kDefaultCacheBytes) : m_cacheBytes(cacheBytes) {}

    // Paints `photograph` stretched over `boxOnScreen`, but only the pixels of `exposed` whose centre
    // lies in the box; the caller paints everything else. Both rectangles are in the painter's
    // coordinates, which must be those of its device (no transform); the box may be far larger than
    // the device and start at negative coordinates. On a device with a pixel ratio, the work is done
    // in device pixels. An RGB32 or ARGB32 photograph (premultiplied or not) is painted from its own
    // pixels; other formats, when enlarged, have the visible part converted at each paint.
    void Paint(QPainter& painter, const QImage& photograph, const QRectF& boxOnScreen, const QRect& exposed);

    // The pixels Paint paints when all of `boxOnScreen` is exposed, on a device with one pixel to a
    // point: those whose centre lies in the box. The caller's margins are the rest.
    static QRect Covers(const QRectF& boxOnScreen);
    // Fills with `background` the pixels of `exposed` that Paint leaves to the caller for this box
    // (all of them for an empty box). Worked out in device pixels as Paint works, so that on a
    // device of 1.5 pixels to a point no device pixel along the box's edge is left unpainted.
    static void PaintMargins(
        QPainter& painter, const QRectF& boxOnScreen, const QRect& exposed, const QColor& background);

    // The shrunk copy the painter keeps; null until a shrinking paint made one.
    const QPixmap& ShrunkCopy() const { return m_shrunk; }

private:
    void PaintShrunk(QPainter& painter, const QImage& photograph, const QRectF& box, const QRect& target, qreal ratio);
    void PaintSmoothed(
        QPainter& painter, const QImage& photograph, const QRectF& box, const QRect& target, qreal ratio);
    void PaintBlocks(QPainter& painter, const QImage& photograph, const QRectF& box, const QRect& target, qreal ratio);

    qsizetype m_cacheBytes;
    QPixmap m_shrunk;
    qint64 m_shrunkFrom = 0; // the cache key of the photograph the copy was made from
    // Kept between paints so that panning allocates nothing.
    QImage m_visible;
    std::vector<int> m_columns;
};

// `photograph` scaled to `size` by area averaging, opaque: any transparency composited over white.
QImage ScaledOpaque(const QImage& photograph, const QSize& size);

} // namespace quorvel::gui
