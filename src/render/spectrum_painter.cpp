#include "render/spectrum_painter.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>

#include <QFontMetrics>
#include <QPainter>

#include "core/evaluation/fixed_text.h"
#include "render/dialog_units.h"

namespace quorvel::render {

namespace {

constexpr int kOrigin = kSpectrumOrigin;
constexpr int kScale = kSpectrumScale;
constexpr int kAxisOvershoot = 15; // both axes start 15 pixels before the origin
constexpr int kLabelGap = 3; // between the box of "%" or "λ" and the end of its axis

const QColor kGround(0, 0, 0);
const QColor kAxisColour(255, 255, 255);
const QColor kPathColour(255, 255, 0);

// A damaged file can hold wavelengths and shares whose products do not fit an int (huge, infinite).
// They are clamped to ±kFar, far beyond any surface the graph is painted on (a widget is at most
// 2^24 pixels), so the part of the path that shows is the one the unbounded product would show, and
// the coordinates made from them stay far inside an int.
constexpr std::int64_t kFar = std::int64_t{1} << 26;

// The product truncated toward zero, clamped to ±kFar; nothing for NaN, which has no place at all.
std::optional<int> Truncated(double product)
{
    if (std::isnan(product))
        return std::nullopt;
    return static_cast<int>(std::clamp(std::trunc(product), -double(kFar), double(kFar)));
}

// The row of the horizontal axis, 20 pixels up from the bottom.
int Baseline(int clientHeight)
{
    return static_cast<int>(std::clamp(std::int64_t{clientHeight} - kOrigin, -kFar, kFar));
}

// The path with every stretch of consecutive points on the baseline cut down to its first point,
// its leftmost, its rightmost and its last: in whatever order a stretch visits its points, it covers
// the baseline from its leftmost point to its rightmost, and so do those four. Most lines of a large
// building are too small to rise from the baseline (the shares sum to 1), so this draws the same
// pixels with a small part of the segments.
QPolygon CondensedAlongBaseline(const QPolygon& path, int baseline)
{
    QPolygon condensed;
    const auto keep = [&condensed](QPoint point) {
        if (condensed.isEmpty() || condensed.constLast() != point)
            condensed.append(point);
    };
    for (qsizetype i = 0; i < path.size();) {
        if (path[i].y() != baseline) {
            keep(path[i++]);
            continue;
        }
        const int first = path[i].x();
        int leftmost = first;
        int rightmost = first;
        int last = first;
        for (; i < path.size() && path[i].y() == baseline; ++i) {
            last = path[i].x();
            leftmost = std::min(leftmost, last);
            rightmost = std::max(rightmost, last);
        }
        for (const int x : {first, leftmost, rightmost, last})
            keep(QPoint(x, baseline));
    }
    return condensed;
}

// Text with its top-left corner at `topLeft`, on the painter's background.
void DrawLabel(QPainter& painter, QPoint topLeft, const QString& text)
{
    painter.drawText(topLeft + QPoint(0, painter.fontMetrics().ascent()), text);
}

} // namespace

QPolygon SpectrumPath(int clientHeight, std::span<const NSResult> lines)
{
    const int baseline = Baseline(clientHeight);
    QPolygon path;
    path.reserve(1 + 3 * static_cast<qsizetype>(lines.size()));
    path.append(QPoint(kOrigin, baseline));
    for (const NSResult& line : lines) {
        // The wavelength's product is truncated as it is; the share's is first rounded to a float,
        // which can carry it up to the next whole number (0.99705881 × 340 gives 339, not 338).
        const auto x = Truncated(double(line.m_fNormWavelength) * kScale);
        const float shareProduct = line.m_fShare * kScale;
        const auto h = Truncated(shareProduct);
        // A line without a place is left out: the path goes on from the line before.
        if (!x || !h)
            continue;
        path.append(QPoint(*x + kOrigin - 1, baseline));
        path.append(QPoint(*x + kOrigin, baseline - *h));
        path.append(QPoint(*x + kOrigin + 1, baseline));
    }
    return path;
}

QSize SpectrumClientSize()
{
    return DialogUnits(DialogFont()).Size(299, 257);
}

QString SpectrumValueText(float value)
{
    return QString::fromStdString(ReflectionValueText(value));
}

void PaintSpectrum(QPainter& painter, QSize client, float value, std::span<const NSResult> lines)
{
    PaintSpectrum(painter, client, value, lines, DialogFont());
}

void PaintSpectrum(QPainter& painter, QSize client, float value, std::span<const NSResult> lines, const QFont& font)
{
    painter.save();
    // One-pixel lines at whole coordinates: a cosmetic pen without anti-aliasing lights the pixels
    // from one end point to the other.
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setBrush(Qt::NoBrush);
    const int height = client.height();
    const int baseline = Baseline(height);

    painter.fillRect(QRect(QPoint(0, 0), client), kGround);

    painter.setPen(QPen(kAxisColour, 0));
    painter.drawLine(QPoint(kOrigin - kAxisOvershoot, baseline), QPoint(kOrigin + kScale, baseline));
    painter.drawLine(QPoint(kOrigin, baseline + kAxisOvershoot), QPoint(kOrigin, baseline - kScale));

    painter.setFont(font);
    painter.setBackgroundMode(Qt::OpaqueMode);
    painter.setBackground(kGround);
    // "%" just above the vertical axis' top and "λ" just below the horizontal axis' end, whatever
    // the height and the font: inside the plot they would cover the spike of a line at normalised
    // wavelength 1, at the axis' end, which every first building has.
    const int textHeight = painter.fontMetrics().height();
    DrawLabel(painter, QPoint(4, baseline - kScale - kLabelGap - textHeight), QStringLiteral("%"));
    DrawLabel(painter, QPoint(353, baseline + kLabelGap), QStringLiteral("λ"));
    DrawLabel(painter, QPoint(380, 20), QStringLiteral("反射値"));
    DrawLabel(painter, QPoint(380, 40), SpectrumValueText(value));

    // Lines need no background, and Qt draws them about twice as fast without one.
    painter.setBackgroundMode(Qt::TransparentMode);

    // One path for all lines; a building without lines has a path of no length, which draws nothing.
    // Qt's line drawing can leave out a point where the path turns back (the foot of a short spike,
    // the end of a long stroke, a stroke cut at the surface's edge), so the points are set once more
    // on top: every point of the path is lit.
    const QPolygon path = SpectrumPath(height, lines);
    if (path.size() > 1) {
        const QPolygon condensed = CondensedAlongBaseline(path, baseline);
        painter.setPen(QPen(kPathColour, 0));
        painter.drawPolyline(condensed);
        painter.drawPoints(condensed);
    }
    painter.restore();
}

} // namespace quorvel::render
