#pragma once

#include <string_view>

namespace quorvel::imagekit {

// The image kit's own format numbers, as the program passes them. The gaps (2, 5, 9) are formats the
// kit does not read; they are refused like any other unknown number.
enum class FormatCode : int {
    None = 0,
    Bmp = 1,
    Jpeg = 3,
    Png = 4,
    Tiff = 6,
    Tga = 7,
    Pcx = 8,
    Wmf = 10,
};

// The kit's short name of a decoder ("BMP", "JPEG", "PNG", "TIFF", "TGA", "PCX", "WMF"); "none" for
// FormatCode::None and "unknown" for a number outside the list.
std::string_view FormatName(FormatCode format);

// True for the seven codes that have a decoder.
bool HasDecoder(FormatCode format);

} // namespace quorvel::imagekit
