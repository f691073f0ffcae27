#pragma once

#include <cstdint>
#include <filesystem>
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

// A placed photograph: {"path", "width", "height", "box": [left, top, right, bottom], "focalPx" (only
// when known), "focalSource": "unknown" | "exif35mm" | "exifFocalPlane" | "user", "pitchDegrees"}.
Json PlacedPhotographToJson(const PlacedPhotograph& placed);

// With its "photograph" when it keeps one.
Json BuildingToJson(const NSResultRecode& building, bool withFigures);
// {"figures":[...],"buildings":[...]}, texts converted from code page 932 to UTF-8; and the
// document's "photograph" when it has one placed.
Json DocumentToJson(const CKuoberuDoc& doc);

// Rebuilds figures, buildings and placed photographs exactly as described; what a figure leaves out
// takes the value of a new figure. Stored building values are taken as given. A photograph's
// relative path is taken from `folder` (where the document goes). Throws JsonInputError.
void DocumentFromJson(const Json& json, CKuoberuDoc& doc, const std::filesystem::path& folder = {});

} // namespace quorvel::cli
