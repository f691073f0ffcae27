#pragma once

#include <cstdint>

#include "core/model/geometry.h"

namespace quorvel {

class NSobject;

// Everything a handle drag or a move can change in a figure, exactly as stored: a rectangle's
// bounds, and for a periodic group also its count, element size and gap. Taken when an interaction
// starts and put back to cancel it, so a cancelled drag leaves the figure bit for bit as it was,
// even one read from a file whose stored element size does not match its bounds.
struct FigureGeometry {
    Rect bounds;
    int32_t count = 0; // the fields below are a group's only
    Rect elementSize;
    float spacing = 0.0f;

    // Bitwise, so a gap that is not a number (only from a damaged file) equals itself.
    bool operator==(const FigureGeometry& other) const;
};

// One figure's geometry before and after an interaction.
struct GeometryChange {
    NSobject* figure;
    FigureGeometry before;
    FigureGeometry after;
};

// A figure of another class than "NSRect" or "NSKyomeiRect" has no geometry: an empty value.
FigureGeometry CaptureGeometry(const NSobject& figure);
// Puts the stored fields back and rebuilds the handles; the grabbed handle is let go.
void RestoreGeometry(NSobject& figure, const FigureGeometry& geometry);

// The geometry moved by (dx, dy) with wrapping arithmetic: the bounds offset as stored, nothing
// normalised, a group's layout unchanged.
FigureGeometry Shifted(const FigureGeometry& geometry, int32_t dx, int32_t dy);
// Offsets the stored bounds exactly as Shifted does and rebuilds the handles. Applying (-dx, -dy)
// afterwards gives back the same bits, which MoveBy does not promise (a group normalises).
void ShiftGeometry(NSobject& figure, int32_t dx, int32_t dy);

} // namespace quorvel
