#pragma once

#include <cstdint>
#include <span>

#include "imagekit/decode_outcome.h"

namespace quorvel::imagekit {

// PNG through libpng, every colour type and depth, interlaced or not, decoded straight into the final
// rows; transparency (alpha or tRNS) is composited over white.
DecodeOutcome DecodePng(std::span<const std::uint8_t> file, const DecodeLimits& limits);

} // namespace quorvel::imagekit
