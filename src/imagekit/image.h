#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>

#include "imagekit/camera.h"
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
//
// The picture is upright: the orientation the file records (EXIF in JPEG, PNG and WebP, a TIFF file's own
// tag, HEIF's own turning and mirroring) has been applied, so width and height are those a viewer shows.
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

    // What the camera recorded about the picture (see Camera), matched to the upright picture; empty
    // values when the file says nothing, or while not valid.
    const Camera& CameraValues() const { return m_camera; }
    // The focal length in pixels of this picture (see FocalLengthInPixels); none when it cannot be told.
    std::optional<double> FocalLengthPixels() const { return FocalLengthInPixels(m_camera, Width(), Height()); }

    // Why the last load failed (DecodeError::None after a success), and a sentence for the program's
    // diagnostics such as "PNG: truncated file: libpng: the file ends at byte 120" (without the path,
    // which the caller knows).
    DecodeError Error() const { return m_error; }
    const std::string& ErrorText() const { return m_errorText; }
    // After a failure, where it was found: the byte of the file, when the decoder can tell (for a
    // truncated file, the file's size: where it ends); and the size a picture refused as TooLarge
    // declares (0 x 0 when the refusal is about the file, not the picture).
    std::optional<std::uint64_t> FaultByte() const { return m_faultByte; }
    std::uint64_t DeclaredWidth() const { return m_declaredWidth; }
    std::uint64_t DeclaredHeight() const { return m_declaredHeight; }

    // Gives the pixel buffer away (to be freed with FreePixels, e.g. as a QImage's cleanup function);
    // the image is empty afterwards.
    PixelBuffer ReleasePixels();

private:
    void Fail(DecodeError error, std::string text);

    Raster m_raster;
    FormatCode m_format = FormatCode::None;
    Camera m_camera;
    DecodeError m_error = DecodeError::None;
    std::string m_errorText;
    std::optional<std::uint64_t> m_faultByte;
    std::uint64_t m_declaredWidth = 0;
    std::uint64_t m_declaredHeight = 0;
};

} // namespace quorvel::imagekit
