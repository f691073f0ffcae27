#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/model/geometry.h"

namespace quorvel {

class NSobject;

// JSON whose numbers are single-precision floats: they print in the shortest form that reads back
// to the same float, as the document holds them. Keys keep their order.
using Json =
    nlohmann::basic_json<nlohmann::ordered_map, std::vector, std::string, bool, std::int64_t, std::uint64_t, float>;

// [left, top, right, bottom]
Json RectToJson(const Rect& r);
// A float as JSON; a value that is not a finite number (only a damaged file holds one) has no
// JSON number and prints as null.
Json FloatToJson(float value);
// Every stored field of the figure; texts converted from code page 932 to UTF-8.
Json FigureToJson(const NSobject& figure);

} // namespace quorvel
