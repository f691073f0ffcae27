#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>

#include <nlohmann/json.hpp>

#include "core/document/kuoberu_doc.h"

namespace quorvel::cli {

// JSON whose numbers are single-precision floats: they print in the shortest form that reads back
// to the same float, as the document holds them. Keys keep their order.
using Json =
    nlohmann::basic_json<nlohmann::ordered_map, std::vector, std::string, bool, std::int64_t, std::uint64_t, float>;

// A JSON description that cannot become a document; the message says what and where.
class JsonInputError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

Json FigureToJson(const NSobject& figure);
Json BuildingToJson(const NSResultRecode& building, bool withFigures);
// {"figures":[...],"buildings":[...]}, texts converted from code page 932 to UTF-8.
Json DocumentToJson(const CKuoberuDoc& doc);

// Rebuilds figures and buildings exactly as described; what a figure leaves out takes the value
// of a new figure. Stored building values are taken as given. Throws JsonInputError.
void DocumentFromJson(const Json& json, CKuoberuDoc& doc);

} // namespace quorvel::cli
