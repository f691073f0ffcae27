#pragma once

#include <cstdint>
#include <span>

#include "imagekit/decode_outcome.h"

namespace quorvel::imagekit {

// ZSoft PCX: 1, 2, 4 and 8 bits per pixel in 1 to 4 planes (monochrome, CGA, EGA 16-colour planes,
// 256-colour with the palette at the end of the file, 24-bit RGB planes, RGBA planes), RLE or raw.
DecodeOutcome DecodePcx(std::span<const std::uint8_t> file, const DecodeLimits& limits);

// True when the 128-byte header starts like a PCX header.
bool LooksLikePcx(std::span<const std::uint8_t> file);

} // namespace quorvel::imagekit
