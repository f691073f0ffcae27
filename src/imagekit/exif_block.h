#pragma once

#include <cstdint>
#include <span>

#include "imagekit/format_code.h"

namespace quorvel::imagekit {

// Where a file keeps its EXIF block: the bytes from the block's TIFF header ("II*\0" or "MM\0*") to the
// end of its chunk, inside the file's own bytes. Empty when the file holds none, or none that can be
// found without reading past a damaged part. Nothing here trusts a length the file gives.

// JPEG: the first APP1 segment that starts "Exif\0\0", before the first scan.
std::span<const std::uint8_t> JpegExifBlock(std::span<const std::uint8_t> file);
// PNG: the eXIf chunk before IEND, before or after the image data, that libpng would keep (a damaged one is
// passed over). Whichever way the picture is decoded, the block comes from here.
std::span<const std::uint8_t> PngExifBlock(std::span<const std::uint8_t> file);
// WebP: the RIFF chunk "EXIF" (some writers begin it with "Exif\0\0", which is skipped).
std::span<const std::uint8_t> WebpExifBlock(std::span<const std::uint8_t> file);
// HEIF: an Exif item's payload, which begins with the offset of the TIFF header after its own four bytes.
std::span<const std::uint8_t> HeifExifBlock(std::span<const std::uint8_t> item);

// The block of a file of `format` among the three above; empty for any other format.
std::span<const std::uint8_t> ExifBlockOf(FormatCode format, std::span<const std::uint8_t> file);

} // namespace quorvel::imagekit
