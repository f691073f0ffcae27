/*
 * Turns one figure into a JSON object: class, bounds, attributes and type name, followed by the
 * layout if the figure is a group. Floats go through FloatToJson on the way, so a damaged value
 * becomes null instead of an invalid number.
 */
#include "core/model/figure_json.h"

#include <cmath>
#include <type_traits>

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
    // The cast is unchecked: the figure must be an NSRect or of a class derived from it.
    json["bounds"] = RectToJson(static_cast<const NSRect&>(figure).GetBounds());
    ForEachField(figure.GetAttributes(), [&](const char* key, auto value) {
        if constexpr (std::is_same_v<decltype(value), float>)
            json[key] = FloatToJson(value);
        else
            json[key] = value;
    });
    json["typeName"] = cp932::ToUtf8Lossy(figure.GetTypeName());
    if (const NSKyomeiRect* group = AsRow(figure)) {
        json["count"] = group->GetCount();
        json["elementSize"] = RectToJson(group->GetElementSize());
        json["spacing"] = FloatToJson(group->GetSpacing());
    }
    return json;
}

} // namespace quorvel
