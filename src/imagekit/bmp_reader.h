#pragma once

#include <cstdint>
#include <span>

#include "imagekit/decode_outcome.h"

namespace quorvel::imagekit {

// Windows and OS/2 bitmaps: 1, 4, 8, 16, 24 and 32 bits per pixel, uncompressed, RLE4, RLE8 and bit
// fields (with an alpha mask in V4/V5 headers), bottom-up and top-down. Pixels that an RLE bitmap skips
// are white.
DecodeOutcome DecodeBmp(std::span<const std::uint8_t> file, const DecodeLimits& limits);

} // namespace quorvel::imagekit
