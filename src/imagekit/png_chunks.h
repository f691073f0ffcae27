#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "imagekit/png_samples.h"

namespace quorvel::imagekit {

// What a PNG file's chunks say about its picture, up to the end of the image data.
struct PngChunks {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    bool interlaced = false;
    PngSampleFormat format; // colour type, bit depth, palette and transparency
    unsigned bitsPerPixel = 0;
    // The data of the IDAT chunks in file order, together one zlib stream.
    std::vector<std::span<const std::uint8_t>> imageData;
    std::uint64_t imageDataBytes = 0;
    // The size of the inflated image data: every row of every pass, each with its filter type byte.
    std::uint64_t rawBytes = 0;
};

// Reads the chunks of a PNG file that libpng is sure to read without an error or a warning that
// changes the picture: the header and its values are valid, the chunks before the image data are in
// place, named with letters and within libpng's size limit, every CRC up to the end of the image data
// is right, no critical chunk is unknown, PLTE and tRNS are well formed and in order. Any other file
// gives nothing: libpng then decodes it and speaks for it. The chunks after the image data are not
// looked at, nor are ancillary chunks other than tRNS, as libpng's reading of the rows does not.
std::optional<PngChunks> ReadPngChunks(std::span<const std::uint8_t> file);

} // namespace quorvel::imagekit
