#include "core/model/figure_attributes.h"

#include <bit>

#include "core/model/ns_object.h"

namespace quorvel {

bool FigureAttributes::operator==(const FigureAttributes& other) const
{
    return brightness == other.brightness &&
        std::bit_cast<uint32_t>(verticalTilt) == std::bit_cast<uint32_t>(other.verticalTilt) &&
        std::bit_cast<uint32_t>(horizontalTilt) == std::bit_cast<uint32_t>(other.horizontalTilt) &&
        recessEdges == other.recessEdges && concaveKind == other.concaveKind && convexKind == other.convexKind &&
        topShape == other.topShape && handleColor == other.handleColor && lineColor == other.lineColor &&
        handleSize == other.handleSize && curvature == other.curvature;
}

FigureAttributes CaptureAttributes(const NSobject& figure)
{
    FigureAttributes a;
    a.brightness = figure.GetBrightness();
    a.verticalTilt = figure.GetVerticalTilt();
    a.horizontalTilt = figure.GetHorizontalTilt();
    a.recessEdges = figure.GetRecessEdges();
    a.concaveKind = figure.GetConcaveKind();
    a.convexKind = figure.GetConvexKind();
    a.topShape = figure.GetTopShape();
    a.handleColor = figure.GetHandleColor();
    a.lineColor = figure.GetLineColor();
    a.handleSize = figure.GetHandleSize();
    a.curvature = figure.GetCurvature();
    return a;
}

void RestoreAttributes(NSobject& figure, const FigureAttributes& a)
{
    figure.SetBrightness(a.brightness);
    figure.SetVerticalTilt(a.verticalTilt);
    figure.SetHorizontalTilt(a.horizontalTilt);
    figure.SetRecessEdges(a.recessEdges);
    figure.SetConcaveKind(a.concaveKind);
    figure.SetConvexKind(a.convexKind);
    figure.SetTopShape(a.topShape);
    figure.SetHandleColor(a.handleColor);
    figure.SetLineColor(a.lineColor);
    figure.SetHandleSize(a.handleSize);
    figure.SetStoredCurvature(a.curvature);
}

} // namespace quorvel
