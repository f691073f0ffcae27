#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>

#include "core/document/kuoberu_doc.h"
#include "core/model/figure_json.h"

namespace quorvel::cli {

// The figures' JSON (FigureToJson) lives in the core, where the desktop program's clipboard writes
// it too.

// A JSON description that cannot become a document; the message says what and where.
class JsonInputError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

Json BuildingToJson(const NSResultRecode& building, bool withFigures);
// {"figures":[...],"buildings":[...]}, texts converted from code page 932 to UTF-8.
Json DocumentToJson(const CKuoberuDoc& doc);

// Rebuilds figures and buildings exactly as described; what a figure leaves out takes the value
// of a new figure. Stored building values are taken as given. Throws JsonInputError.
void DocumentFromJson(const Json& json, CKuoberuDoc& doc);

} // namespace quorvel::cli
