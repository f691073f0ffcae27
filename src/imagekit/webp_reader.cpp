/*
 * Decodes WebP data into an opaque raster through libwebp. DecodeWebp checks the signature, the
 * header and the dimensions, then hands a still picture to DecodeStill and an animation to
 * DecodeFirstFrame. A still is decoded straight into the raster in growing prefixes, so that rows
 * can be reported on the way; an animation frame comes whole and is copied. Either path leaves
 * straight alpha in the pixels, which CompositeOverWhite removes as the last step where needed.
 */
#include "imagekit/webp_reader.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <memory>
#include <string>
#include <webp/decode.h>
#include <webp/demux.h>

namespace quorvel::imagekit {
namespace {

// libwebp's byte order whose words read as the kit's native 0xAARRGGBB.
constexpr WEBP_CSP_MODE kNativeArgb = std::endian::native == std::endian::little ? MODE_BGRA : MODE_ARGB;
// How much of the file libwebp gets at a time: a small share of it, so that the rows come in steps.
constexpr std::size_t kMinPiece = 64 * 1024;
// The larger of the two sizes wins: a 1 MiB file goes in 64 KiB pieces, a 16 MiB file in 256 KiB
// pieces.
constexpr std::size_t kPiecesPerFile = 64;

DecodeError ErrorCodeOf(VP8StatusCode status)
{
    switch (status) {
    case VP8_STATUS_OUT_OF_MEMORY:
        return DecodeError::OutOfMemory;
    case VP8_STATUS_UNSUPPORTED_FEATURE:
        return DecodeError::Unsupported;
    // Suspended means that libwebp waits for more bytes; once the file has been given in full,
    // that is a truncated file.
    case VP8_STATUS_SUSPENDED:
    case VP8_STATUS_NOT_ENOUGH_DATA:
        return DecodeError::Truncated;
    case VP8_STATUS_USER_ABORT:
        return DecodeError::Cancelled;
    default:
        return DecodeError::Corrupt;
    }
}

DecodeOutcome Refusal(VP8StatusCode status, const char* what)
{
    return Failure(ErrorCodeOf(status), std::string("libwebp: ") + what + " (status " + std::to_string(status) + ")");
}

struct IncrementalDecoderDelete {
    void operator()(WebPIDecoder* decoder) const noexcept { WebPIDelete(decoder); }
};
struct AnimationDecoderDelete {
    void operator()(WebPAnimDecoder* decoder) const noexcept { WebPAnimDecoderDelete(decoder); }
};

// Straight alpha in the top byte of each pixel, composited over white; an opaque picture is left alone.
void CompositeOverWhite(Raster& raster)
{
    const std::size_t count = std::size_t{raster.Width()} * raster.Height();
    std::uint32_t* pixels = raster.Data();
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint32_t p = pixels[i];
        // Works in place and must run once per picture. 0x80FF0000, red at alpha 128, becomes
        // 0xFFFF7F7F; a pixel with alpha 0 becomes white whatever its colour.
        if ((p >> 24) != 0xFF)
            pixels[i] = OverWhite((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF, p >> 24);
    }
}

DecodeOutcome DecodeStill(std::span<const std::uint8_t> file, const DecodeLimits& limits, bool alpha)
{
    DecodeOutcome outcome;
    WebPBitstreamFeatures features{};
    // The status is not looked at, because DecodeWebp has already had VP8_STATUS_OK for the same
    // bytes.
    WebPGetFeatures(file.data(), file.size(), &features);
    if (!AllocateRaster(std::uint64_t(features.width), std::uint64_t(features.height), limits, file.size(), 0, outcome))
        return outcome;
    Raster& raster = outcome.raster;
    WebPDecBuffer output;
    if (!WebPInitDecBuffer(&output))
        return Failure(DecodeError::Unsupported, "libwebp: version mismatch");
    output.colorspace = kNativeArgb;
    // libwebp writes into the raster's own memory and does not free it. The raster and `output`
    // are declared before the decoder, so they are still there when it is deleted.
    output.is_external_memory = 1;
    output.u.RGBA.rgba = reinterpret_cast<std::uint8_t*>(raster.Data());
    output.u.RGBA.stride = static_cast<int>(raster.StrideBytes());
    output.u.RGBA.size = raster.StrideBytes() * raster.Height();
    const std::unique_ptr<WebPIDecoder, IncrementalDecoderDelete> decoder(WebPINewDecoder(&output));
    if (!decoder)
        return Failure(DecodeError::OutOfMemory, "libwebp could not start");

    const std::size_t piece = std::max(kMinPiece, file.size() / kPiecesPerFile);
    std::size_t given = 0;
    int reported = 0;
    VP8StatusCode status = VP8_STATUS_SUSPENDED;
    while (status == VP8_STATUS_SUSPENDED && given < file.size()) {
        // WebPIUpdate takes the length of the whole prefix, not of the new piece, so `given`
        // accumulates and is capped at the file size.
        given = std::min(file.size(), given + piece);
        // The file is in memory already: libwebp reads the longer prefix where it lies.
        status = WebPIUpdate(decoder.get(), file.data(), given);
        int rows = 0;
        // WebPIDecGetRGB returns null while there is no output yet. Rows are reported only when
        // their number has grown, as a piece may complete none.
        if ((status == VP8_STATUS_OK || status == VP8_STATUS_SUSPENDED) &&
            WebPIDecGetRGB(decoder.get(), &rows, nullptr, nullptr, nullptr) != nullptr && rows > reported) {
            reported = rows;
            if (!ReportRows(limits, std::uint64_t(rows), raster.Height(), outcome))
                return outcome;
        }
    }
    // The loop has ended with the whole file given, so libwebp is waiting for bytes that do not
    // exist.
    if (status == VP8_STATUS_SUSPENDED)
        return Failure(DecodeError::Truncated,
            "libwebp: the file ends at byte " + std::to_string(file.size()) + " after " + std::to_string(reported) +
                " of " + std::to_string(raster.Height()) + " rows");
    if (status != VP8_STATUS_OK)
        return Refusal(status, "the picture cannot be decoded");
    // Makes sure the full height is reported once, even if the last update left the row count
    // short of it.
    if (std::uint64_t(reported) < raster.Height() && !ReportRows(limits, raster.Height(), raster.Height(), outcome))
        return outcome;
    // Waits until decoding is over, since libwebp writes to the same memory up to then.
    if (alpha)
        CompositeOverWhite(raster);
    return outcome;
}

DecodeOutcome DecodeFirstFrame(std::span<const std::uint8_t> file, const DecodeLimits& limits)
{
    WebPAnimDecoderOptions options;
    if (!WebPAnimDecoderOptionsInit(&options))
        return Failure(DecodeError::Unsupported, "libwebp: version mismatch");
    // Straight alpha: the frame is composed on a transparent canvas and then laid over white.
    options.color_mode = kNativeArgb;
    options.use_threads = 0;
    // Refers to the file's bytes without copying them, so they must stay in place while the
    // decoder lives.
    const WebPData data{file.data(), file.size()};
    const std::unique_ptr<WebPAnimDecoder, AnimationDecoderDelete> decoder(WebPAnimDecoderNew(&data, &options));
    if (!decoder)
        return Failure(DecodeError::Corrupt, "libwebp cannot read the animation");
    WebPAnimInfo info{};
    if (!WebPAnimDecoderGetInfo(decoder.get(), &info) || info.frame_count == 0)
        return Failure(DecodeError::Corrupt, "libwebp: the animation has no frames");
    DecodeOutcome outcome;
    if (!AllocateRaster(info.canvas_width, info.canvas_height, limits, file.size(), 0, outcome))
        return outcome;
    std::uint8_t* canvas = nullptr;
    int timestamp = 0;
    if (!WebPAnimDecoderGetNext(decoder.get(), &canvas, &timestamp) || canvas == nullptr)
        return Failure(DecodeError::Corrupt, "libwebp cannot decode the first frame");
    // The canvas belongs to the decoder and goes with it, so the pixels are copied out. Its rows
    // are canvas_width * 4 bytes with no padding, the same as the raster's, so one copy is enough.
    std::memcpy(outcome.raster.Data(), canvas, outcome.raster.StrideBytes() * outcome.raster.Height());
    // The first frame arrives in one piece, so all rows are reported together.
    if (!ReportRows(limits, info.canvas_height, info.canvas_height, outcome))
        return outcome;
    CompositeOverWhite(outcome.raster);
    return outcome;
}

} // namespace

DecodeOutcome DecodeWebp(std::span<const std::uint8_t> file, const DecodeLimits& limits)
{
    // Bytes 4 to 7, between the two tags, hold the RIFF size and are not compared.
    if (file.size() < 12 || std::memcmp(file.data(), "RIFF", 4) != 0 || std::memcmp(file.data() + 8, "WEBP", 4) != 0)
        return Failure(DecodeError::NotThisFormat, "the file does not start with a RIFF WEBP header");
    WebPBitstreamFeatures features{};
    const VP8StatusCode status = WebPGetFeatures(file.data(), file.size(), &features);
    if (status != VP8_STATUS_OK)
        return Refusal(status, "the header cannot be read");
    // The canvas (of an animation) or the picture: checked before libwebp allocates either.
    DecodeOutcome outcome;
    if (!CheckDimensions(std::uint64_t(features.width), std::uint64_t(features.height), limits, outcome))
        return outcome;
    // A lossless bitstream carries an alpha channel whatever its header's hint says, and libwebp hands it
    // over as decoded: its pixels are laid over white as well.
    constexpr int kLossless = 2;
    const bool alpha = features.has_alpha != 0 || features.format == kLossless;
    // The alpha flag goes only to DecodeStill; DecodeFirstFrame composites in any case, because
    // its canvas starts out transparent.
    return features.has_animation ? DecodeFirstFrame(file, limits) : DecodeStill(file, limits, alpha);
}

} // namespace quorvel::imagekit
