#pragma once

#include <cstdint>

#include "core/model/geometry.h"

namespace quorvel {

class NSobject;

// Every stored field of a figure that is not its geometry, exactly as stored: what the attribute
// commands change (the curvature command also turns the outline cyan). Taken before and after a
// command so that undoing it puts back the very bits the figure held.
struct FigureAttributes {
    int32_t brightness = 0;
    float verticalTilt = 0.0f;
    float horizontalTilt = 0.0f;
    int32_t recessEdges = 0;
    int32_t concaveKind = 0;
    int32_t convexKind = 0;
    int32_t topShape = 0;
    Colour handleColor = 0;
    Colour lineColor = 0;
    int32_t handleSize = 0;
    int32_t curvature = 0;

    // Bitwise on the floats, so a value that is not a number equals itself.
    bool operator==(const FigureAttributes& other) const;
};

FigureAttributes CaptureAttributes(const NSobject& figure);
// Writes the fields as stored, without the side effects of the commands' setters.
void RestoreAttributes(NSobject& figure, const FigureAttributes& attributes);

} // namespace quorvel
