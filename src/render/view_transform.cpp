/*
 * Maps drawing coordinates to screen pixels and back through one zoom and one whole-pixel scroll
 * offset, and works out which offsets and zooms suit a viewport. Coordinates headed for int are
 * bounded by the two helpers below before the cast, since casting a double that is out of range is
 * undefined. ScrollRange depends on the current zoom, so the zoom is set before Clamp. ZoomAround
 * moves the offset without regard to any content; Clamp brings it back into range.
 */
#include "render/view_transform.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <utility>

namespace quorvel::render {

namespace {

// Kept ascending: StepUp takes the first larger entry, StepDown the first smaller one from the
// back.
constexpr std::array kSteps{0.25, 1.0 / 3.0, 0.5, 2.0 / 3.0, 1.0, 1.5, 2.0, 3.0, 4.0, 8.0, 16.0};

// Zooms within this of a step count as the step: a fitted zoom of 0.99999 steps up to 1.5, not 1.
constexpr double kStepTolerance = 1e-6;

// Screen coordinates are kept well inside int, whatever a damaged file puts in the drawing.
constexpr double kScreenLimit = 1 << 30;

int ToScreenInt(double value)
{
    return static_cast<int>(std::clamp(std::round(value), -kScreenLimit, kScreenLimit));
}

// The cast would truncate towards zero, so callers floor or ceil first.
int32_t ToDrawingInt(double value)
{
    constexpr double low = std::numeric_limits<int32_t>::min();
    constexpr double high = std::numeric_limits<int32_t>::max();
    return static_cast<int32_t>(std::clamp(value, low, high));
}

} // namespace

Point ViewTransform::PixelAt(const QPointF& screen) const
{
    const QPointF drawing = ToDrawing(screen);
    return {ToDrawingInt(std::floor(drawing.x())), ToDrawingInt(std::floor(drawing.y()))};
}

int ViewTransform::ScreenX(double drawingX) const
{
    return ToScreenInt(drawingX * m_zoom - m_offset.x());
}

int ViewTransform::ScreenY(double drawingY) const
{
    return ToScreenInt(drawingY * m_zoom - m_offset.y());
}

QRect ViewTransform::ToScreen(const QRect& drawing) const
{
    // QRect's right() is inclusive; the edges here are the exclusive ones.
    const int l = ScreenX(drawing.left());
    const int t = ScreenY(drawing.top());
    // Sizes are differences of rounded edges. At zoom 1.5, columns 1 and 2 become 2..3 and 3..5,
    // one and two pixels wide but with no gap. The sums are done in double because left plus width
    // can overflow int.
    return QRect(l, t, ScreenX(static_cast<double>(drawing.left()) + drawing.width()) - l,
        ScreenY(static_cast<double>(drawing.top()) + drawing.height()) - t);
}

QRect ViewTransform::ToDrawing(const QRect& screen) const
{
    const QPointF topLeft = ToDrawing(QPointF(screen.topLeft()));
    const QPointF bottomRight = ToDrawing(QPointF(screen.left() + screen.width(), screen.top() + screen.height()));
    const int32_t l = ToDrawingInt(std::floor(topLeft.x()));
    const int32_t t = ToDrawingInt(std::floor(topLeft.y()));
    return QRect(QPoint(l, t),
        QPoint(ToDrawingInt(std::ceil(bottomRight.x())) - 1, ToDrawingInt(std::ceil(bottomRight.y())) - 1));
}

void ViewTransform::ZoomAround(double zoom, const QPointF& anchor)
{
    zoom = std::clamp(zoom, kMinZoom, kMaxZoom);
    // Read with the old zoom and offset, so it must come before m_zoom changes. Anchor 100 at zoom
    // 1, offset 0, going to zoom 2 gives offset 100 × 2 − 100 = 100.
    const QPointF fixed = ToDrawing(anchor);
    m_zoom = zoom;
    const QPointF offset = fixed * zoom - anchor;
    m_offset = QPoint(ToScreenInt(offset.x()), ToScreenInt(offset.y()));
}

QRect ViewTransform::ScrollRange(const QRect& content, const QSize& viewport) const
{
    if (content.isEmpty())
        return QRect(0, 0, 1, 1);
    // Along one axis: the first and one-past-last screen pixel the content touches at this zoom.
    const auto axis = [&](int edge, int length, int room) -> std::pair<int, int> {
        const int first = ToScreenInt(std::floor(edge * m_zoom));
        const int end = ToScreenInt(std::ceil((static_cast<double>(edge) + length) * m_zoom));
        // Two bounded ends can be 2^31 apart, which int cannot hold.
        if (static_cast<int64_t>(end) - first <= room) {
            // Here end − room ≤ first, as std::clamp requires. Content at 300..400 in a room of
            // 200 gets offset 200.
            const int at = std::clamp(0, end - room, first);
            return {at, at};
        }
        return {std::min(0, first), std::max(0, end - room)};
    };
    const auto [left, right] = axis(content.left(), content.width(), viewport.width());
    const auto [top, bottom] = axis(content.top(), content.height(), viewport.height());
    return QRect(QPoint(left, top), QPoint(right, bottom));
}

bool ViewTransform::ShowsWhole(const QRect& content, const QSize& viewport) const
{
    const QRect range = ScrollRange(content, viewport);
    // The range's corners are inclusive, so a width of 1 means a single offset.
    return range.width() == 1 && range.height() == 1;
}

void ViewTransform::Clamp(const QRect& content, const QSize& viewport)
{
    const QRect range = ScrollRange(content, viewport);
    m_offset = QPoint(
        std::clamp(m_offset.x(), range.left(), range.right()), std::clamp(m_offset.y(), range.top(), range.bottom()));
}

void ViewTransform::Fit(const QRect& target, const QSize& viewport)
{
    m_offset = QPoint();
    if (target.isEmpty() || viewport.isEmpty()) {
        m_zoom = 1.0;
        return;
    }
    // Rounded out to whole screen pixels the target can come out up to two pixels larger than its
    // zoomed size: then it is fitted into a pixel less, and another.
    for (int spare = 0; spare <= 2; ++spare) {
        // A target 3 wide at 1 in a viewport of 10 gets zoom 3.33 and covers 3..14, one pixel too
        // many; with one spare, zoom 3 gives 3..12.
        m_zoom = std::clamp(std::min(static_cast<double>(viewport.width() - spare) / target.width(),
                                static_cast<double>(viewport.height() - spare) / target.height()),
            kMinZoom, kMaxZoom);
        if (ShowsWhole(target, viewport))
            break;
    }
    Clamp(target, viewport);
}

double ViewTransform::StepUp(double zoom)
{
    for (double step : kSteps)
        if (step > zoom * (1.0 + kStepTolerance))
            return step;
    return kSteps.back();
}

double ViewTransform::StepDown(double zoom)
{
    for (auto it = kSteps.rbegin(); it != kSteps.rend(); ++it)
        if (*it < zoom * (1.0 - kStepTolerance))
            return *it;
    return kSteps.front();
}

int ViewTransform::Percent(double zoom)
{
    return static_cast<int>(std::lround(zoom * 100.0));
}

} // namespace quorvel::render
