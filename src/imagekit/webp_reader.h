#pragma once

#include <cstdint>
#include <span>

#include "imagekit/decode_outcome.h"

namespace quorvel::imagekit {

// WebP through libwebp: lossy, lossless and with alpha (over white), decoded straight into the final
// 32-bit rows and fed to libwebp piece by piece, so that the progress hears of the rows and a stop ends the
// decode early. An animation shows its first frame, composed on its canvas by libwebp's animation decoder
// in one call.
DecodeOutcome DecodeWebp(std::span<const std::uint8_t> file, const DecodeLimits& limits);

} // namespace quorvel::imagekit
