#pragma once

#include <cstdint>
#include <span>

#include "imagekit/camera.h"

namespace quorvel::imagekit {

// Reads an EXIF block (from its TIFF header on, as exif_block.h finds it) with libexif: the orientation,
// make and model of the main picture's directory, and the lens values of the EXIF directory. The values
// are as stored, along the stored picture's sides. A damaged block gives what could be read of it; no
// value is ever made up (libexif's option that adds missing tags with defaults is off).
Camera ReadExif(std::span<const std::uint8_t> block);

} // namespace quorvel::imagekit
