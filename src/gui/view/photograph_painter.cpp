#include "gui/view/photograph_painter.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>
#include <vector>

#include <QPaintDevice>
#include <QPainter>
#include <QRegion>

namespace quorvel::gui {

namespace {

// The pixels whose centre lies in `box`.
QRect Covered(const QRectF& box)
{
    const auto first = [](double edge) { return static_cast<int>(std::ceil(edge - 0.5)); };
    return QRect(QPoint(first(box.left()), first(box.top())), QPoint(first(box.right()) - 1, first(box.bottom()) - 1));
}

QRectF ToDevice(const QRectF& rect, qreal ratio)
{
    return QRectF(rect.topLeft() * ratio, rect.size() * ratio);
}

QRect ToDevice(const QRect& rect, qreal ratio)
{
    return ratio == 1.0 ? rect : ToDevice(QRectF(rect), ratio).toAlignedRect();
}

QRectF ToLogical(const QRect& rect, qreal ratio)
{
    return QRectF(QPointF(rect.topLeft()) / ratio, QSizeF(rect.size()) / ratio);
}

// The photograph pixel under the centre of screen pixel `at`, along one axis: the same sum for every
// repainted part, so that a pixel on a boundary falls to the same side whichever part it is in.
int Under(int at, double boxStart, double boxLength, int pixels)
{
    const double position = (at + 0.5 - boxStart) * pixels / boxLength;
    return std::clamp(static_cast<int>(std::floor(position)), 0, pixels - 1);
}

// A premultiplied pixel composited over white.
QRgb OverWhite(QRgb premultiplied)
{
    const int rest = 255 - qAlpha(premultiplied);
    return qRgb(qRed(premultiplied) + rest, qGreen(premultiplied) + rest, qBlue(premultiplied) + rest);
}

// A straight pixel composited over white. Decoded photographs are opaque, though held as ARGB32.
QRgb StraightOverWhite(QRgb straight)
{
    return qAlpha(straight) == 255 ? straight : OverWhite(qPremultiply(straight));
}

bool PaintedFromItsOwnPixels(QImage::Format format)
{
    return format == QImage::Format_RGB32 || format == QImage::Format_ARGB32 ||
        format == QImage::Format_ARGB32_Premultiplied;
}

using Span = std::pair<int, int>; // first and last, inclusive

// Screen pixels `first`..`last` along one axis of a copy of `length` pixels placed at `origin`, cut
// into spans that each show one span of the copy: the copy's own pixels inside it, its edge pixel
// beyond either end.
std::vector<std::pair<Span, Span>> EdgeSpans(int first, int last, int origin, int length)
{
    std::vector<std::pair<Span, Span>> spans;
    const int end = origin + length - 1;
    if (first < origin)
        spans.push_back({{first, std::min(last, origin - 1)}, {0, 0}});
    const int from = std::max(first, origin);
    const int to = std::min(last, end);
    if (from <= to)
        spans.push_back({{from, to}, {from - origin, to - origin}});
    if (last > end)
        spans.push_back({{std::max(first, end + 1), last}, {length - 1, length - 1}});
    return spans;
}

} // namespace

QRect PhotographPainter::Covers(const QRectF& boxOnScreen)
{
    return Covered(boxOnScreen);
}

void PhotographPainter::PaintMargins(
    QPainter& painter, const QRectF& boxOnScreen, const QRect& exposed, const QColor& background)
{
    const qreal ratio = painter.device() ? painter.device()->devicePixelRatio() : 1.0;
    QRegion margins(ToDevice(exposed, ratio));
    if (!boxOnScreen.isEmpty())
        margins -= Covered(ToDevice(boxOnScreen, ratio));
    for (const QRect& margin : margins)
        painter.fillRect(ToLogical(margin, ratio), background);
}

QImage ScaledOpaque(const QImage& photograph, const QSize& size)
{
    // Area averaging: a photograph shrunk several times over stays free of moiré.
    QImage scaled = photograph.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    if (!scaled.hasAlphaChannel())
        return scaled;
    QImage opaque(size, QImage::Format_RGB32);
    opaque.fill(Qt::white);
    QPainter painter(&opaque);
    painter.drawImage(0, 0, scaled);
    painter.end();
    return opaque;
}

void PhotographPainter::Paint(
    QPainter& painter, const QImage& photograph, const QRectF& boxOnScreen, const QRect& exposed)
{
    if (photograph.isNull() || boxOnScreen.isEmpty() || exposed.isEmpty())
        return;
    const qreal ratio = painter.device() ? painter.device()->devicePixelRatio() : 1.0;
    const QRectF box = ToDevice(boxOnScreen, ratio);
    const QRect target = Covered(box) & ToDevice(exposed, ratio);
    if (target.isEmpty())
        return;
    if (box.width() >= photograph.width() && box.height() >= photograph.height())
        PaintBlocks(painter, photograph, box, target, ratio);
    else
        PaintShrunk(painter, photograph, box, target, ratio);
}

void PhotographPainter::PaintShrunk(
    QPainter& painter, const QImage& photograph, const QRectF& box, const QRect& target, qreal ratio)
{
    const QSize size(std::max(1, qRound(box.width())), std::max(1, qRound(box.height())));
    if (qsizetype{size.width()} * size.height() * 4 > m_cacheBytes) {
        PaintSmoothed(painter, photograph, box, target, ratio);
        return;
    }
    if (m_shrunk.size() != size || m_shrunkFrom != photograph.cacheKey()) {
        m_shrunk = QPixmap::fromImage(ScaledOpaque(photograph, size));
        m_shrunkFrom = photograph.cacheKey();
    }
    // The copy is placed at the box's first pixel; its size stays the same while panning even when
    // the box's far edge rounds to one pixel more or less. One more: the copy's last column or row
    // is shown twice, so no gap opens between the photograph and what the caller paints around it.
    const QRect placed(Covered(box).topLeft(), size);
    const QRect part = placed & target;
    if (!part.isEmpty())
        painter.drawPixmap(ToLogical(part, ratio), m_shrunk, QRectF(part.translated(-placed.topLeft())));
    for (const QRect& rest : QRegion(target).subtracted(placed))
        for (const auto& [columns, fromColumns] : EdgeSpans(rest.left(), rest.right(), placed.left(), size.width()))
            for (const auto& [rows, fromRows] : EdgeSpans(rest.top(), rest.bottom(), placed.top(), size.height())) {
                const QRect shown(QPoint(columns.first, rows.first), QPoint(columns.second, rows.second));
                const QRect from(
                    QPoint(fromColumns.first, fromRows.first), QPoint(fromColumns.second, fromRows.second));
                painter.drawPixmap(ToLogical(shown, ratio), m_shrunk, QRectF(from));
            }
}

void PhotographPainter::PaintSmoothed(
    QPainter& painter, const QImage& photograph, const QRectF& box, const QRect& target, qreal ratio)
{
    const double across = photograph.width() / box.width();
    const double down = photograph.height() / box.height();
    const QRectF source((target.left() - box.left()) * across, (target.top() - box.top()) * down,
        target.width() * across, target.height() * down);
    const QRectF shown = ToLogical(target, ratio);
    painter.save();
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    if (photograph.hasAlphaChannel())
        painter.fillRect(shown, Qt::white);
    painter.drawImage(shown, photograph, source);
    painter.restore();
}

void PhotographPainter::PaintBlocks(
    QPainter& painter, const QImage& photograph, const QRectF& box, const QRect& target, qreal ratio)
{
    const int width = photograph.width();
    const int height = photograph.height();
    m_columns.resize(static_cast<size_t>(target.width()));
    for (int i = 0; i < target.width(); ++i)
        m_columns[static_cast<size_t>(i)] = Under(target.left() + i, box.left(), box.width(), width);
    const int firstRow = Under(target.top(), box.top(), box.height(), height);

    // Other formats have only the visible part converted, which at these zooms is at most the
    // screen's size.
    QImage converted;
    const QImage* source = &photograph;
    int rowOffset = 0;
    if (!PaintedFromItsOwnPixels(photograph.format())) {
        const int lastRow = Under(target.bottom(), box.top(), box.height(), height);
        const QRect part(QPoint(m_columns.front(), firstRow), QPoint(m_columns.back(), lastRow));
        converted = photograph.copy(part).convertToFormat(QImage::Format_ARGB32_Premultiplied);
        source = &converted;
        rowOffset = firstRow;
        for (int& column : m_columns)
            column -= part.left();
    }
    const QImage::Format format = source->format();

    if (m_visible.size() != target.size())
        m_visible = QImage(target.size(), QImage::Format_RGB32);
    const size_t rowBytes = static_cast<size_t>(target.width()) * sizeof(QRgb);
    int previous = -1;
    for (int j = 0; j < target.height(); ++j) {
        auto* out = reinterpret_cast<QRgb*>(m_visible.scanLine(j));
        const int row = Under(target.top() + j, box.top(), box.height(), height) - rowOffset;
        if (row == previous) {
            // Enlarged, a photograph row fills several screen rows: assembled once, copied after.
            std::memcpy(out, m_visible.constScanLine(j - 1), rowBytes);
            continue;
        }
        previous = row;
        const auto* in = reinterpret_cast<const QRgb*>(source->constScanLine(row));
        if (format == QImage::Format_RGB32) {
            for (int i = 0; i < target.width(); ++i)
                out[i] = in[m_columns[static_cast<size_t>(i)]];
        } else if (format == QImage::Format_ARGB32) {
            for (int i = 0; i < target.width(); ++i)
                out[i] = StraightOverWhite(in[m_columns[static_cast<size_t>(i)]]);
        } else {
            for (int i = 0; i < target.width(); ++i)
                out[i] = OverWhite(in[m_columns[static_cast<size_t>(i)]]);
        }
    }
    painter.drawImage(ToLogical(target, ratio), m_visible);
}

} // namespace quorvel::gui
