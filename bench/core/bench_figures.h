#pragma once

// The figures the core benchmarks build their large documents from.

#include <cstdint>
#include <memory>

#include "core/model/ns_kyomei_rect.h"
#include "core/model/ns_rect.h"

namespace quorvel::bench {

// Figure `i` of a large document: every tenth a group, as traced facades have them; widths vary so
// a spectrum has many lines to sort and merge.
inline std::unique_ptr<NSobject> MakeBenchFigure(int i)
{
    const int32_t x = i % 1000;
    const int32_t y = (i / 1000) % 700;
    const int32_t width = static_cast<int32_t>(2 + (static_cast<int64_t>(i) * 7919) % 400);
    if (i % 10 == 0) {
        auto group = std::make_unique<NSKyomeiRect>();
        group->SetCount(2 + i % 20);
        group->SetBounds(x, y, x + width, y + 30);
        return group;
    }
    auto figure = std::make_unique<NSRect>();
    figure->SetBounds(x, y, x + width, y + 40);
    return figure;
}

} // namespace quorvel::bench
