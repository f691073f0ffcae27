#pragma once

#include <optional>
#include <ostream>
#include <string>

#include "core/document/kuoberu_doc.h"

namespace quorvel::cli {

// Reads a document file; on failure tells `err` the program's message for it and returns false.
bool LoadDocument(const std::string& path, CKuoberuDoc& doc, std::ostream& err);
// The registered building at `position`, counted from 1; null, with the complaint told to `err`,
// when the document has no such building (a bad argument).
const NSResultRecode* RegisteredAt(const CKuoberuDoc& doc, int position, const std::string& path, std::ostream& err);
// Writes a document file; on failure tells `err` and returns false.
bool SaveDocument(const std::string& path, const CKuoberuDoc& doc, std::ostream& err);

struct PixelSize {
    int width = 0;
    int height = 0;
};
// "WIDTHxHEIGHT" (x or X), each side written in at most `digits` digits and from 1 to `largestSide`;
// nothing otherwise.
std::optional<PixelSize> ParsePixelSize(const std::string& text, int digits, int largestSide);

} // namespace quorvel::cli
