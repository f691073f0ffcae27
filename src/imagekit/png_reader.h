#pragma once

#include <cstdint>
#include <span>

#include "imagekit/decode_outcome.h"

namespace quorvel::imagekit {

// PNG, every colour type and depth, interlaced or not, decoded straight into the final rows;
// transparency (alpha or tRNS) is composited over white. Gamma and colour chunks are not applied: the
// samples are shown as they are. The common files take DecodePngDirect; the others, and every damaged
// one, libpng, whose verdict and messages they get.
DecodeOutcome DecodePng(std::span<const std::uint8_t> file, const DecodeLimits& limits);

// The same decode through libpng alone, row by row.
DecodeOutcome DecodePngWithLibpng(std::span<const std::uint8_t> file, const DecodeLimits& limits);

} // namespace quorvel::imagekit
