#pragma once

#include <string>

#include "imagekit/raster.h"

namespace quorvel::imagekit {

// Writes 0xAARRGGBB pixels (rows top-down, `strideBytes` apart) as an 8-bit RGB PNG through libpng.
// Returns an empty string on success, otherwise the reason.
std::string WritePng(const std::string& path, const std::uint32_t* pixels, std::uint32_t width, std::uint32_t height,
    std::size_t strideBytes);

} // namespace quorvel::imagekit
