#pragma once

#include <cstdint>
#include <span>

#include "imagekit/decode_outcome.h"

namespace quorvel::imagekit {

// Windows metafiles rendered through libwmf: at the size the placeable header gives (at 96 dots per
// inch), or, when the metafile has no physical size, with the shape of its drawing and 1024 pixels on
// the longer side; never more than 8192 pixels a side or the limits (a larger picture is scaled down,
// keeping its shape: a vector picture is never refused for its size). Needs the URW base 35 fonts that libwmf looks for
// (package fonts-urw-base35).
DecodeOutcome DecodeWmf(std::span<const std::uint8_t> file, const DecodeLimits& limits);

// True when the file starts with a placeable metafile key or a plausible standard metafile header.
bool LooksLikeWmf(std::span<const std::uint8_t> file);

} // namespace quorvel::imagekit
