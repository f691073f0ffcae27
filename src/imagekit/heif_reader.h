#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "imagekit/decode_outcome.h"

namespace quorvel::imagekit {

// HEIF (HEIC with HEVC, AVIF with AV1) through libheif: the primary picture, turned and cropped by the
// container's own transformations, 8-, 10- and 12-bit samples reduced to 8 bits, alpha over white. The
// outcome carries the picture's Exif item, if any. An image sequence without a still picture and a codec
// libheif cannot decode are refused with their reason. libheif decodes in one call: the progress hears of
// the tiles of a tiled picture as they are done, and a stop asked for meanwhile ends the decode once that
// call returns.
DecodeOutcome DecodeHeif(std::span<const std::uint8_t> file, const DecodeLimits& limits);

// The primary picture's Exif item as the file holds it (see HeifExifBlock), read without decoding any
// pixels; empty when there is none or the container cannot be read.
std::vector<std::uint8_t> ReadHeifExifItem(std::span<const std::uint8_t> file, const DecodeLimits& limits);

} // namespace quorvel::imagekit
