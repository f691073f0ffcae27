/*
 * Maps a format code to the decoder for that format and returns its outcome unchanged. The code
 * alone decides: the bytes are not inspected here, and no second decoder is tried when the chosen
 * one fails.
 */
#include "imagekit/decoders.h"

#include <string>

#include "imagekit/bmp_reader.h"
#include "imagekit/heif_reader.h"
#include "imagekit/jpeg_reader.h"
#include "imagekit/pcx_reader.h"
#include "imagekit/png_reader.h"
#include "imagekit/tga_reader.h"
#include "imagekit/tiff_reader.h"
#include "imagekit/webp_reader.h"
#include "imagekit/wmf_reader.h"

namespace quorvel::imagekit {

DecodeOutcome DecodeAs(FormatCode format, std::span<const std::uint8_t> file, const DecodeLimits& limits)
{
    switch (format) {
    case FormatCode::Bmp:
        return DecodeBmp(file, limits);
    case FormatCode::Jpeg:
        return DecodeJpeg(file, limits);
    case FormatCode::Png:
        return DecodePng(file, limits);
    case FormatCode::Tiff:
        return DecodeTiff(file, limits);
    case FormatCode::Tga:
        return DecodeTga(file, limits);
    case FormatCode::Pcx:
        return DecodePcx(file, limits);
    case FormatCode::Wmf:
        return DecodeWmf(file, limits);
    case FormatCode::Heif:
        return DecodeHeif(file, limits);
    case FormatCode::Webp:
        return DecodeWebp(file, limits);
    // Leaves the switch to share the failure below with values outside the enumeration. Listing it
    // instead of a default lets a compiler warn about a format added without a case.
    case FormatCode::None:
        break;
    }
    return Failure(
        DecodeError::UnknownFormat, "format code " + std::to_string(static_cast<int>(format)) + " has no decoder");
}

} // namespace quorvel::imagekit
