#include "core/model/figure_json.h"

#include <cmath>

#include "core/model/cp932.h"
#include "core/model/ns_kyomei_rect.h"

namespace quorvel {

Json RectToJson(const Rect& r)
{
    return Json::array({r.left, r.top, r.right, r.bottom});
}

Json FloatToJson(float value)
{
    return std::isfinite(value) ? Json(value) : Json(nullptr);
}

Json FigureToJson(const NSobject& figure)
{
    Json json;
    json["class"] = std::string(figure.GetRuntimeClass().name);
    json["bounds"] = RectToJson(static_cast<const NSRect&>(figure).GetBounds());
    json["brightness"] = figure.GetBrightness();
    json["verticalTilt"] = FloatToJson(figure.GetVerticalTilt());
    json["horizontalTilt"] = FloatToJson(figure.GetHorizontalTilt());
    json["recessEdges"] = figure.GetRecessEdges();
    json["concaveKind"] = figure.GetConcaveKind();
    json["convexKind"] = figure.GetConvexKind();
    json["topShape"] = figure.GetTopShape();
    json["handleColor"] = figure.GetHandleColor();
    json["lineColor"] = figure.GetLineColor();
    json["handleSize"] = figure.GetHandleSize();
    json["curvature"] = figure.GetCurvature();
    json["typeName"] = cp932::ToUtf8Lossy(figure.GetTypeName());
    if (figure.IsKindOf(NSKyomeiRect::kClass)) {
        const auto& group = static_cast<const NSKyomeiRect&>(figure);
        json["count"] = group.GetCount();
        json["elementSize"] = RectToJson(group.GetElementSize());
        json["spacing"] = FloatToJson(group.GetSpacing());
    }
    return json;
}

} // namespace quorvel
