#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "imagekit/decode_error.h"
#include "imagekit/decode_limits.h"
#include "imagekit/format_code.h"
#include "imagekit/raster.h"

namespace quorvel::imagekit {

// A photograph as the program holds it. An Image starts empty (not valid); a successful load makes it
// valid with the whole picture, a failed one leaves it empty with the reason.
//
// Pixels: width x height native-endian 0xAARRGGBB words (alpha always 0xFF, transparency already
// composited over white), rows top-down, StrideBytes() == Width() * 4. This is the layout of
// QImage::Format_RGB32, so a QImage can wrap Pixels() (or take ReleasePixels()) without conversion.
class Image {
public:
    Image() = default;

    // Loads the file with the decoder of `format`. When that decoder fails, the format is recognised
    // from the file's first bytes and, if it is another one, that decoder is tried. FormatCode::None
    // decodes by content alone. Returns IsValid().
    bool Load(const std::string& path, FormatCode format, const DecodeLimits& limits = {});
    bool LoadFromMemory(std::span<const std::uint8_t> file, FormatCode format, const DecodeLimits& limits = {});

    // What the program does with a chosen file: the format comes from the extension (FormatForPath);
    // an extension it does not know loads nothing (error UnknownExtension).
    bool LoadByExtension(const std::string& path, const DecodeLimits& limits = {});

    bool IsValid() const { return !m_raster.Empty(); }
    std::uint32_t Width() const { return m_raster.Width(); }
    std::uint32_t Height() const { return m_raster.Height(); }
    std::size_t StrideBytes() const { return m_raster.StrideBytes(); }
    const std::uint32_t* Pixels() const { return m_raster.Data(); }
    // Only for a valid image and x < Width(), y < Height().
    std::uint32_t PixelAt(std::uint32_t x, std::uint32_t y) const { return m_raster.Row(y)[x]; }

    // The decoder that produced the picture; FormatCode::None while not valid.
    FormatCode Format() const { return m_format; }

    // Why the last load failed (DecodeError::None after a success), and a sentence for the program's
    // diagnostics such as "PNG: truncated file: libpng: the file ends at byte 120" (without the path,
    // which the caller knows).
    DecodeError Error() const { return m_error; }
    const std::string& ErrorText() const { return m_errorText; }

    // Gives the pixel buffer away (to be freed with FreePixels, e.g. as a QImage's cleanup function);
    // the image is empty afterwards.
    PixelBuffer ReleasePixels();

private:
    void Fail(DecodeError error, std::string text);

    Raster m_raster;
    FormatCode m_format = FormatCode::None;
    DecodeError m_error = DecodeError::None;
    std::string m_errorText;
};

} // namespace quorvel::imagekit
