#include "imagekit/image.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <utility>

#include "imagekit/decoders.h"
#include "imagekit/exif_block.h"
#include "imagekit/exif_reader.h"
#include "imagekit/extension_rule.h"
#include "imagekit/format_sniffer.h"
#include "imagekit/large_buffer.h"
#include "imagekit/orientation.h"

namespace quorvel::imagekit {
namespace {

// The largest uncompressed picture within the pixel limit (400 megapixels of 32-bit BMP) is 1.6 GB.
constexpr std::uintmax_t kMaxFileSize = std::uintmax_t{2} << 30;

struct FreeBuffer {
    void operator()(std::uint8_t* bytes) const noexcept { std::free(bytes); }
};

std::string Describe(FormatCode format, DecodeError error, const std::string& detail)
{
    std::string text = std::string(FormatName(format)) + ": " + std::string(DescribeDecodeError(error));
    if (!detail.empty())
        text += ": " + detail;
    return text;
}

// The one place where every decoded picture is turned upright and its camera values read. The
// orientation comes from the format's own field (TIFF), else from the EXIF block; HEIF has turned its
// picture itself, by its own rules, and its EXIF orientation is only a note. False, with `outcome`
// failed, when the upright picture cannot be had.
bool TurnUprightWithCamera(
    FormatCode format, std::span<const std::uint8_t> file, DecodeOutcome& outcome, Camera& camera)
{
    const std::span<const std::uint8_t> block =
        outcome.exif.empty() ? ExifBlockOf(format, file) : std::span<const std::uint8_t>(outcome.exif);
    Camera recorded = block.empty() ? Camera{} : ReadExif(block);
    if (outcome.orientation != 0)
        recorded.orientation = outcome.orientation;
    const int turn = outcome.upright ? kOrientationAsStored : recorded.orientation;
    if (!TurnUpright(outcome, turn))
        return false;
    // Which quarter turns HEIF's own transformations made libheif does not tell; the size the camera
    // recorded does, when it fits the picture only with its sides swapped.
    const std::uint32_t width = outcome.raster.Width(), height = outcome.raster.Height();
    const bool swapped = outcome.upright
        ? !HasRecordedShape(recorded, width, height) && HasRecordedShape(WithSidesSwapped(recorded), width, height)
        : SwapsSides(turn);
    camera = swapped ? WithSidesSwapped(recorded) : recorded;
    return true;
}

} // namespace

void Image::Fail(DecodeError error, std::string text)
{
    m_raster = Raster();
    m_format = FormatCode::None;
    m_camera = Camera{};
    m_error = error;
    m_errorText = std::move(text);
    m_faultByte.reset();
    m_declaredWidth = 0;
    m_declaredHeight = 0;
}

bool Image::Load(const std::string& path, FormatCode format, const DecodeLimits& limits)
{
    std::error_code code;
    const std::filesystem::path file(path);
    if (!std::filesystem::is_regular_file(file, code)) {
        Fail(DecodeError::CannotRead, code ? code.message() : std::string("not a regular file"));
        return false;
    }
    const std::uintmax_t size = std::filesystem::file_size(file, code);
    if (code) {
        Fail(DecodeError::CannotRead, code.message());
        return false;
    }
    if (size > kMaxFileSize) {
        Fail(DecodeError::TooLarge, "the file is larger than " + std::to_string(kMaxFileSize) + " bytes");
        return false;
    }
    // Not zero-filled first: every byte is about to be read over.
    const std::unique_ptr<std::uint8_t, FreeBuffer> bytes(
        static_cast<std::uint8_t*>(AllocateLargeBuffer(static_cast<std::size_t>(size))));
    if (!bytes && size > 0) {
        Fail(DecodeError::OutOfMemory, "cannot hold the file in memory");
        return false;
    }
    std::ifstream in(file, std::ios::binary);
    if (!in || !in.read(reinterpret_cast<char*>(bytes.get()), static_cast<std::streamsize>(size)) ||
        static_cast<std::uintmax_t>(in.gcount()) != size) {
        Fail(DecodeError::CannotRead, "the file cannot be read");
        return false;
    }
    return LoadFromMemory(std::span<const std::uint8_t>(bytes.get(), static_cast<std::size_t>(size)), format, limits);
}

bool Image::LoadFromMemory(std::span<const std::uint8_t> file, FormatCode format, const DecodeLimits& limits)
{
    if (file.empty()) {
        Fail(DecodeError::EmptyFile, "the file is empty");
        return false;
    }
    DecodeOutcome outcome;
    FormatCode tried = FormatCode::None;
    if (HasDecoder(format)) {
        outcome = DecodeAs(format, file, limits);
        tried = format;
    }
    // A decode the caller stopped is not retried with another decoder.
    if (!outcome.Ok() && outcome.error != DecodeError::Cancelled) {
        const FormatCode recognised = RecogniseFormat(file);
        if (recognised != FormatCode::None && recognised != tried) {
            // Once the contents name a format, its decoder's verdict explains the file best.
            outcome = DecodeAs(recognised, file, limits);
            tried = recognised;
        } else if (tried == FormatCode::None) {
            Fail(DecodeError::UnknownFormat,
                format == FormatCode::None ? "the contents match no known image format"
                                           : "format code " + std::to_string(static_cast<int>(format)) +
                        " has no decoder and the contents match no known format");
            return false;
        }
    }
    if (outcome.Ok())
        TurnUprightWithCamera(tried, file, outcome, m_camera);
    if (!outcome.Ok()) {
        Fail(outcome.error, Describe(tried, outcome.error, outcome.detail));
        m_faultByte = outcome.faultByte;
        if (outcome.error == DecodeError::Truncated && !m_faultByte)
            m_faultByte = file.size();
        m_declaredWidth = outcome.declaredWidth;
        m_declaredHeight = outcome.declaredHeight;
        return false;
    }
    m_raster = std::move(outcome.raster);
    m_format = tried;
    m_error = DecodeError::None;
    m_errorText.clear();
    m_faultByte.reset();
    m_declaredWidth = 0;
    m_declaredHeight = 0;
    return true;
}

bool Image::LoadByExtension(const std::string& path, const DecodeLimits& limits)
{
    const FormatCode format = FormatForPath(path);
    if (format == FormatCode::None) {
        const std::string name = std::filesystem::path(path).filename().string();
        Fail(DecodeError::UnknownExtension,
            "the extension of \"" + name +
                "\" is not one of bmp, jpg, jpeg, jpe, png, tif, tiff, tga, pcx, wmf, heic, heif, hif, avif, webp");
        return false;
    }
    return Load(path, format, limits);
}

PixelBuffer Image::ReleasePixels()
{
    auto pixels = m_raster.Release();
    m_format = FormatCode::None;
    m_camera = Camera{};
    return pixels;
}

} // namespace quorvel::imagekit
