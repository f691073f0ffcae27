#pragma once

#include <cstdint>
#include <span>

#include "imagekit/decode_outcome.h"

namespace quorvel::imagekit {

// TIFF through libtiff's RGBA interface (every photometric interpretation and compression it knows),
// first page only. libtiff's messages are captured, never printed.
DecodeOutcome DecodeTiff(std::span<const std::uint8_t> file, const DecodeLimits& limits);

} // namespace quorvel::imagekit
