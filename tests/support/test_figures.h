#pragma once

// Figures for tests: made with their bounds (and a group's count), and added to a document.

#include <memory>

#include "core/document/kuoberu_doc.h"
#include "core/model/ns_kyomei_rect.h"
#include "core/model/ns_rect.h"

namespace quorvel::gui::testing {

inline std::unique_ptr<NSobject> MakeRect(int left, int top, int right, int bottom)
{
    auto rect = std::make_unique<NSRect>();
    rect->SetBounds(left, top, right, bottom);
    return rect;
}

// The rectangle, now owned by `doc`.
inline NSRect* AddRect(CKuoberuDoc& doc, int left, int top, int right, int bottom)
{
    auto figure = MakeRect(left, top, right, bottom);
    auto* raw = static_cast<NSRect*>(figure.get());
    doc.AddFigure(std::move(figure));
    return raw;
}

// A periodic group of `count` elements whose first element has these bounds, now owned by `doc`.
inline NSKyomeiRect* AddGroup(CKuoberuDoc& doc, int left, int top, int right, int bottom, int count)
{
    auto figure = std::make_unique<NSKyomeiRect>();
    figure->SetCount(count);
    figure->SetBounds(left, top, right, bottom);
    NSKyomeiRect* raw = figure.get();
    doc.AddFigure(std::move(figure));
    return raw;
}

} // namespace quorvel::gui::testing
