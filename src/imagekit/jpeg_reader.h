#pragma once

#include <cstdint>
#include <span>

#include "imagekit/decode_outcome.h"

namespace quorvel::imagekit {

// JPEG through libjpeg-turbo, decoded straight into the final 32-bit rows (grey, YCbCr, RGB, CMYK and
// YCCK). A file that ends early or whose entropy-coded data is damaged is refused rather than shown
// with grey or garbled blocks.
DecodeOutcome DecodeJpeg(std::span<const std::uint8_t> file, const DecodeLimits& limits);

} // namespace quorvel::imagekit
