#pragma once

#include <cstdint>

#include "core/model/geometry.h"

namespace quorvel {

class NSobject;

// Every stored field of a figure that is not its geometry: what the evaluation weighs, the drawing
// colours and the handle size. The figure holds one value of it; the file, the JSON, copying and the
// undo history all go through ForEachField, so a new attribute is one field here and one line there.
// The fields keep the figure's own member names, so m_brightness is found where it has always been
// looked for; they are declared in the order of the file's attribute record.
struct FigureAttributes {
    int32_t m_brightness = 1;
    float m_verticalTilt = 0.0f;
    float m_horizontalTilt = 0.0f;
    int32_t m_recessEdges = 0;
    int32_t m_concaveKind = 0;
    int32_t m_convexKind = 0;
    int32_t m_topShape = 0;
    Colour m_handleColor = kBlue;
    Colour m_lineColor = kGreen;
    int32_t m_handleSize = 3;
    int32_t m_curvature = 0;

    // Bitwise on the floats, so a value that is not a number equals itself.
    bool operator==(const FigureAttributes& other) const;
};

// Calls visit(key, field) for every field in the order of the file's attribute record; key is the
// field's name in the command-line tool's JSON. The field is an int32_t, a float or a Colour.
template <typename Attributes, typename Visit> constexpr void ForEachField(Attributes& a, Visit&& visit)
{
    visit("brightness", a.m_brightness);
    visit("verticalTilt", a.m_verticalTilt);
    visit("horizontalTilt", a.m_horizontalTilt);
    visit("recessEdges", a.m_recessEdges);
    visit("concaveKind", a.m_concaveKind);
    visit("convexKind", a.m_convexKind);
    visit("topShape", a.m_topShape);
    visit("handleColor", a.m_handleColor);
    visit("lineColor", a.m_lineColor);
    visit("handleSize", a.m_handleSize);
    visit("curvature", a.m_curvature);
}

// Taken before and after an attribute command so that undoing it puts back the very bits the figure
// held (the curvature command also turns the outline cyan).
FigureAttributes CaptureAttributes(const NSobject& figure);
// Writes the fields as stored, without the side effects of the commands' setters.
void RestoreAttributes(NSobject& figure, const FigureAttributes& attributes);

} // namespace quorvel
