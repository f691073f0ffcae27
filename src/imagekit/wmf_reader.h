#pragma once

#include <cstdint>
#include <span>

#include "imagekit/decode_outcome.h"

namespace quorvel::imagekit {

// Windows metafiles rendered through libwmf: at the size the placeable header gives (at 72 dots per
// inch), or 1024 pixels on the longer side when the metafile has no physical size; never more than
// 8192 pixels a side (a larger picture is scaled down, keeping its shape).
DecodeOutcome DecodeWmf(std::span<const std::uint8_t> file, const DecodeLimits& limits);

// True when the file starts with a placeable metafile key or a plausible standard metafile header.
bool LooksLikeWmf(std::span<const std::uint8_t> file);

} // namespace quorvel::imagekit
