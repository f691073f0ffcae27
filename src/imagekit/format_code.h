#pragma once

#include <string_view>

namespace quorvel::imagekit {

// The image kit's own format numbers, as the program passes them. The gaps (2, 5, 9, 11 to 20) are
// formats the kit does not read; they are refused like any other unknown number. HEIF covers HEIC and
// AVIF alike: one container, read by one decoder.
enum class FormatCode : int {
    None = 0,
    Bmp = 1,
    Jpeg = 3,
    Png = 4,
    Tiff = 6,
    Tga = 7,
    Pcx = 8,
    Wmf = 10,
    Heif = 21,
    Webp = 22,
};

// The kit's short name of a decoder ("BMP", "JPEG", "PNG", "TIFF", "TGA", "PCX", "WMF", "HEIF", "WebP");
// "none" for FormatCode::None and "unknown" for a number outside the list.
std::string_view FormatName(FormatCode format);

// True for the codes that have a decoder.
bool HasDecoder(FormatCode format);

} // namespace quorvel::imagekit
