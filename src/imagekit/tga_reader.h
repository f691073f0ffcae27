#pragma once

#include <cstdint>
#include <span>

#include "imagekit/decode_outcome.h"

namespace quorvel::imagekit {

// Truevision Targa: colour-mapped, true-colour (15/16, 24, 32 bits) and grey (8 bits, 16 with alpha),
// raw and RLE, with either origin (and right-to-left rows).
DecodeOutcome DecodeTga(std::span<const std::uint8_t> file, const DecodeLimits& limits);

// True when the 18-byte header is self-consistent. Targa has no signature; this is how the kit
// recognises one by content.
bool LooksLikeTga(std::span<const std::uint8_t> file);

} // namespace quorvel::imagekit
