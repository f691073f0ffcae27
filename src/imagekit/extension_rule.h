#pragma once

#include <string_view>

#include "imagekit/format_code.h"

namespace quorvel::imagekit {

// The format the program loads a photograph with, from the extension of its file name (the text after
// the last dot), matched without regard to case: bmp, jpg/jpeg/jpe, png, tif/tiff, tga, pcx, wmf,
// heic/heif/hif/avif, webp.
// FormatCode::None for any other extension or none at all: such a file is not loaded.
FormatCode FormatForPath(std::string_view path);

} // namespace quorvel::imagekit
