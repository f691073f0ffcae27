#pragma once

// Walking the elements of a periodic group that a drawing surface can show.
// Included by ns_kyomei_rect.h; not meant to be included on its own.

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace quorvel {

template <typename Visit> void NSKyomeiRect::ForEachVisibleElement(const Rect& clip, Visit visit) const
{
    if (m_count <= 0)
        return;
    const float step = GetStep();
    const double frameLow = std::min(m_bounds.left, m_bounds.right);
    const double frameHigh = std::max(m_bounds.left, m_bounds.right);
    if (!std::isfinite(step) || step == 0.0f) {
        // Every element lies on the first (or, for a non-finite gap, on one undefined) place.
        visit(TruncToInt(static_cast<double>(step * 0.0f)));
        return;
    }
    const double direction = step > 0.0f ? 1.0 : -1.0;
    // The element's offset before truncation, in the float arithmetic the layout is defined by.
    auto rawOffset = [&](int64_t i) { return static_cast<double>(step * static_cast<float>(i)); };
    auto representable = [](double x) { return x > -2147483649.0 && x < 2147483648.0; };
    // "Behind": not yet reached the clip in the walking direction. "Past": beyond it for good.
    auto behind = [&](double x) {
        const double off = std::trunc(x);
        return direction > 0 ? frameHigh + off <= clip.left : frameLow + off >= clip.right;
    };
    auto past = [&](double x) {
        if (!representable(x))
            return true;
        const double off = std::trunc(x);
        return direction > 0 ? frameLow + off >= clip.right : frameHigh + off <= clip.left;
    };
    // The first index in [from, m_count) where the monotone predicate holds, or m_count.
    auto firstWhere = [&](int64_t from, auto predicate) {
        int64_t lo = from;
        int64_t hi = m_count;
        while (lo < hi) {
            const int64_t mid = lo + (hi - lo) / 2;
            if (predicate(mid))
                hi = mid;
            else
                lo = mid + 1;
        }
        return lo;
    };

    // A frame wider than the clip on both sides shows only its top and bottom lines there, the
    // same for every such frame: one of them is enough.
    auto spans = [&](double x) {
        const double off = std::trunc(x);
        return frameLow + off < clip.left && frameHigh + off > clip.right;
    };

    int64_t i = behind(rawOffset(0)) ? firstWhere(0, [&](int64_t k) { return !behind(rawOffset(k)); }) : 0;
    while (i < m_count) {
        const double x = rawOffset(i);
        if (past(x))
            return;
        const double off = std::trunc(x);
        if (!behind(x))
            visit(static_cast<int32_t>(off));
        if (spans(x)) {
            // Spanning frames form one run of elements; continue after it.
            i = firstWhere(i + 1, [&](int64_t k) { return !spans(rawOffset(k)); });
            continue;
        }
        // The next element that lands on another pixel; the common case is simply the next one.
        const auto movedOn = [&](int64_t k) {
            const double y = rawOffset(k);
            return !representable(y) || direction * (std::trunc(y) - off) > 0;
        };
        i = (i + 1 < m_count && movedOn(i + 1)) ? i + 1 : firstWhere(i + 1, movedOn);
    }
}

} // namespace quorvel
