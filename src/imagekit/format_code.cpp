/*
 * Turns format numbers into short display names and uses those names to decide whether a number
 * has a decoder.
 */
#include "imagekit/format_code.h"

namespace quorvel::imagekit {

std::string_view FormatName(FormatCode format)
{
    switch (format) {
    case FormatCode::None:
        return "none";
    case FormatCode::Bmp:
        return "BMP";
    case FormatCode::Jpeg:
        return "JPEG";
    case FormatCode::Png:
        return "PNG";
    case FormatCode::Tiff:
        return "TIFF";
    case FormatCode::Tga:
        return "TGA";
    case FormatCode::Pcx:
        return "PCX";
    case FormatCode::Wmf:
        return "WMF";
    case FormatCode::Heif:
        return "HEIF";
    case FormatCode::Webp:
        return "WebP";
    }
    return "unknown";
}

bool HasDecoder(FormatCode format)
{
    // A number without a case, such as 2, gets "unknown" and is refused, so a new code needs its
    // case above.
    return format != FormatCode::None && FormatName(format) != "unknown";
}

} // namespace quorvel::imagekit
