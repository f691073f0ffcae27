/*
 * Takes a figure's geometry out as a value, puts it back and moves it. Rows carry bounds and
 * layout, other rectangles only bounds, and handles are rebuilt after the bounds change.
 */
#include "core/model/figure_geometry.h"

#include <bit>

#include "core/model/ns_kyomei_rect.h"
#include "core/model/ns_rect.h"

namespace quorvel {

bool FigureGeometry::operator==(const FigureGeometry& other) const
{
    // Spacing is compared by its bits, so a value that is not a number still equals its own copy.
    return bounds == other.bounds && count == other.count && elementSize == other.elementSize &&
        std::bit_cast<uint32_t>(spacing) == std::bit_cast<uint32_t>(other.spacing);
}

FigureGeometry CaptureGeometry(const NSobject& figure)
{
    FigureGeometry geometry;
    // Rows are tested first because AsRect accepts them too, and would drop their layout.
    if (const NSKyomeiRect* group = AsRow(figure)) {
        geometry.bounds = group->GetBounds();
        geometry.count = group->GetCount();
        geometry.elementSize = group->GetElementSize();
        geometry.spacing = group->GetSpacing();
    } else if (const NSRect* rect = AsRect(figure)) {
        geometry.bounds = rect->GetBounds();
    }
    // A figure of another class gives the default geometry.
    return geometry;
}

void RestoreGeometry(NSobject& figure, const FigureGeometry& geometry)
{
    if (NSKyomeiRect* group = AsRow(figure)) {
        group->RestoreBounds(geometry.bounds);
        group->RestoreLayout(geometry.count, geometry.elementSize, geometry.spacing);
    } else if (NSRect* rect = AsRect(figure)) {
        rect->RestoreBounds(geometry.bounds);
    } else {
        return;
    }
    figure.ReleaseHandle();
    figure.RebuildHandles();
}

FigureGeometry Shifted(const FigureGeometry& geometry, int32_t dx, int32_t dy)
{
    FigureGeometry shifted = geometry;
    shifted.bounds.Offset(dx, dy);
    return shifted;
}

void ShiftGeometry(NSobject& figure, int32_t dx, int32_t dy)
{
    NSRect* rect = AsRect(figure);
    if (rect == nullptr)
        return;
    // Only the bounds move; a row keeps its count, element size and spacing.
    rect->RestoreBounds(rect->GetBounds().Offsetted(dx, dy));
    figure.RebuildHandles();
}

} // namespace quorvel
