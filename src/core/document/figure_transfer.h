#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "core/model/figure_list.h"

namespace quorvel {

// Figures on their way between documents (the clipboard): as a figure list in the document file's
// byte format, and as the JSON the command-line tool's dump prints.

// The figures, in the order given, as a count and each figure with its class tag.
std::vector<uint8_t> EncodeFigures(std::span<const NSobject* const> figures);
// The figures the bytes hold, as new objects. Nothing when the reader refuses the bytes: any
// fault, any class but the two figures, bytes after the list.
std::optional<FigureList> DecodeFigures(std::span<const uint8_t> bytes);
// {"figures": [...], "buildings": []} as `quorvel-cli dump` prints a document holding just these
// figures, which `quorvel-cli from-json` reads back.
std::string FiguresJsonText(std::span<const NSobject* const> figures);

} // namespace quorvel
