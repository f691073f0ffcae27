#include "core/model/figure_extent.h"

#include <algorithm>
#include <cmath>

#include "core/model/ns_kyomei_rect.h"
#include "core/model/ns_rect.h"

namespace quorvel {

void CoveredExtent::Add(double l, double t, double r, double b)
{
    if (!(std::isfinite(l) && std::isfinite(t) && std::isfinite(r) && std::isfinite(b)))
        return;
    left = std::min({left, l, r});
    top = std::min({top, t, b});
    right = std::max({right, l, r});
    bottom = std::max({bottom, t, b});
}

void CoveredExtent::Add(const CoveredExtent& other)
{
    if (other.left <= other.right && other.top <= other.bottom)
        Add(other.left, other.top, other.right, other.bottom);
}

CoveredExtent CoveredArea(const NSobject& figure)
{
    CoveredExtent extent;
    const NSRect* rect = AsRect(figure);
    if (rect == nullptr)
        return extent;
    const Rect& b = rect->GetBounds();
    // The last element's offset from the first; elements in between lie between the two, as the
    // offsets grow (or shrink) steadily with the index. A gap that is not a number leaves the
    // first element alone.
    double last = 0.0;
    if (const NSKyomeiRect* row = AsRow(figure); row != nullptr && row->GetCount() > 1) {
        const double offset = std::trunc(static_cast<double>(row->GetStep() * static_cast<float>(row->GetCount() - 1)));
        if (std::isfinite(offset))
            last = offset;
    }
    const double low = std::min<double>(b.left, b.right);
    const double high = std::max<double>(b.left, b.right);
    extent.Add(low + std::min(0.0, last), b.top, high + std::max(0.0, last), b.bottom);
    return extent;
}

CoveredExtent CoveredArea(const FigureList& figures)
{
    CoveredExtent extent;
    for (const auto& figure : figures)
        extent.Add(CoveredArea(*figure));
    return extent;
}

} // namespace quorvel
