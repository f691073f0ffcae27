#pragma once

#include <cstdint>
#include <optional>
#include <span>

#include "imagekit/decode_outcome.h"

namespace quorvel::imagekit {

// PNG without libpng, for the files whose chunks ReadPngChunks accepts: the image data is inflated in
// one call of libdeflate, and the rows are unfiltered and turned into pixels here, the same pixels
// libpng's rows give. Nothing (std::nullopt) when the file is left to libpng: chunks it does not
// accept, a picture over the limits or too large to inflate at once, image data that does not inflate
// to exactly the picture's rows, an unknown row filter. Otherwise the whole picture, or a decode that
// the progress callback stopped (Cancelled).
std::optional<DecodeOutcome> DecodePngDirect(std::span<const std::uint8_t> file, const DecodeLimits& limits);

} // namespace quorvel::imagekit
