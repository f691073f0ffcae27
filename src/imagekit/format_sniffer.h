#pragma once

#include <cstdint>
#include <span>

#include "imagekit/format_code.h"

namespace quorvel::imagekit {

// Recognises the format from the file's first bytes (Targa, which has no signature, from the
// consistency of its header). FormatCode::None when nothing matches.
FormatCode RecogniseFormat(std::span<const std::uint8_t> file);

} // namespace quorvel::imagekit
