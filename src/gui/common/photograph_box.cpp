/*
 * Fits a photograph into the client area with its proportions kept, and converts between its box
 * in doubles and Qt's rectangles.
 */
#include "gui/common/photograph_box.h"

#include <algorithm>
#include <cmath>

namespace quorvel::gui {

QRect FitPhotographBox(const QSize& client, const QSize& photograph)
{
    if (photograph.width() <= 0 || photograph.height() <= 0)
        return {};
    // Doubles throughout: a photograph of extreme proportions must not overflow an int on the way.
    const double right = client.width();
    const double bottom = client.height();
    const double ratio = static_cast<double>(photograph.height()) / photograph.width();
    const double h = std::trunc(ratio * (right - 30));
    double width = 0;
    double height = 0;
    if (h <= bottom - 30) {
        // Limited by the width.
        width = right - 20;
        height = h + 10;
    } else {
        // f is the width given up to fit the height: client 800 x 600 and photograph 400 x 300
        // give f = 770 - 760 = 10, so the box is 770 x 580.
        const double f = std::trunc((right - 30) - (bottom - 30) / ratio);
        width = right - 20 - f;
        height = bottom - 20;
    }
    // A client too small for the margins gives an empty rectangle; the limits also keep the casts
    // below within an int.
    if (!(width >= 1 && height >= 1 && width <= right && height <= bottom))
        return {};
    return QRect(10, 10, static_cast<int>(width), static_cast<int>(height));
}

QRectF BoxRect(const quorvel::PhotographBox& box)
{
    return QRectF(QPointF(box.left, box.top), QPointF(box.right, box.bottom));
}

quorvel::PhotographBox BoxFromRect(const QRect& rect)
{
    // QRect::right() is left + width - 1, so the edge is computed: left 10 and width 770 give 780,
    // not 779.
    return {double(rect.left()), double(rect.top()), double(rect.left()) + rect.width(),
        double(rect.top()) + rect.height()};
}

QRect BoxPixels(const quorvel::PhotographBox& box)
{
    // Beyond any drawing; keeps the rectangle's width within an int.
    static constexpr double kFarthest = 1 << 28;
    const auto near = [](double v) { return std::clamp(v, -kFarthest, kFarthest); };
    const QRectF rect(QPointF(near(box.left), near(box.top)), QPointF(near(box.right), near(box.bottom)));
    // Rounds outwards to cover partly touched pixels: 10.4 to 20.2 becomes 10 to 21.
    return rect.isEmpty() ? QRect() : rect.toAlignedRect();
}

} // namespace quorvel::gui
