#include "imagekit/png_reader.h"

#include <bit>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <string>

#include <png.h>

namespace quorvel::imagekit {
namespace {

// Deflate expands one byte into at most 1032; a little more allows for the chunk framing of small files.
constexpr std::uint64_t kMaxInflateRatio = 1100;

struct ReadContext {
    const std::uint8_t* data;
    std::size_t size;
    std::size_t offset;
    DecodeError error;
    char message[200];
};

// libpng reports a fatal error through this function, which must not return: it jumps back to the
// setjmp of the phase in progress. The phases keep only trivially destructible locals.
[[noreturn]] void OnError(png_structp png, png_const_charp message)
{
    auto* context = static_cast<ReadContext*>(png_get_error_ptr(png));
    if (context->error == DecodeError::None)
        context->error = DecodeError::Corrupt;
    if (context->message[0] == '\0')
        std::snprintf(context->message, sizeof context->message, "%s", message);
    png_longjmp(png, 1);
}

void OnWarning(png_structp, png_const_charp)
{}

void OnRead(png_structp png, png_bytep out, png_size_t length)
{
    auto* context = static_cast<ReadContext*>(png_get_io_ptr(png));
    if (length > context->size - context->offset) {
        context->error = DecodeError::Truncated;
        std::snprintf(context->message, sizeof context->message, "the file ends at byte %zu", context->size);
        png_error(png, "truncated");
    }
    std::memcpy(out, context->data + context->offset, length);
    context->offset += length;
}

struct PngLayout {
    png_uint_32 width;
    png_uint_32 height;
    int bitDepth;
    int colorType;
    int interlace;
    int passes;
    bool hasAlpha;
    std::uint64_t rawBytes; // the size of the decompressed image data
};

bool ReadInfo(png_structp png, png_infop info, PngLayout& layout)
{
    if (setjmp(png_jmpbuf(png)))
        return false;
    png_set_keep_unknown_chunks(png, PNG_HANDLE_CHUNK_NEVER, nullptr, 0);
    png_read_info(png, info);
    png_get_IHDR(png, info, &layout.width, &layout.height, &layout.bitDepth, &layout.colorType, &layout.interlace,
        nullptr, nullptr);
    const std::uint64_t rowBits = std::uint64_t{layout.width} * layout.bitDepth * png_get_channels(png, info);
    layout.rawBytes = std::uint64_t{layout.height} * (1 + (rowBits + 7) / 8);

    layout.hasAlpha = (layout.colorType & PNG_COLOR_MASK_ALPHA) != 0 || png_get_valid(png, info, PNG_INFO_tRNS);
    if (layout.colorType == PNG_COLOR_TYPE_PALETTE)
        png_set_palette_to_rgb(png);
    if (layout.colorType == PNG_COLOR_TYPE_GRAY && layout.bitDepth < 8)
        png_set_expand_gray_1_2_4_to_8(png);
    if (png_get_valid(png, info, PNG_INFO_tRNS))
        png_set_tRNS_to_alpha(png);
    if (layout.bitDepth == 16)
        png_set_scale_16(png);
    if ((layout.colorType & PNG_COLOR_MASK_COLOR) == 0)
        png_set_gray_to_rgb(png);
    if constexpr (std::endian::native == std::endian::little) {
        png_set_bgr(png); // B, G, R, A in memory is 0xAARRGGBB in a little-endian word
        if (!layout.hasAlpha)
            png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
    } else {
        if (layout.hasAlpha)
            png_set_swap_alpha(png);
        else
            png_set_filler(png, 0xFF, PNG_FILLER_BEFORE);
    }
    layout.passes = png_set_interlace_handling(png);
    png_read_update_info(png, info);
    if (png_get_rowbytes(png, info) != std::size_t{layout.width} * 4)
        png_error(png, "unexpected row layout after the transformations");
    return true;
}

bool ReadRows(png_structp png, const PngLayout& layout, std::uint32_t* pixels)
{
    if (setjmp(png_jmpbuf(png)))
        return false;
    // With interlace handling each pass fills in the rows of the final image.
    for (int pass = 0; pass < layout.passes; ++pass) {
        for (png_uint_32 y = 0; y < layout.height; ++y)
            png_read_row(png, reinterpret_cast<png_bytep>(pixels + std::size_t{y} * layout.width), nullptr);
    }
    return true;
}

void CompositeOverWhite(Raster& raster)
{
    const std::size_t count = std::size_t{raster.Width()} * raster.Height();
    std::uint32_t* pixels = raster.Data();
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint32_t p = pixels[i];
        if ((p >> 24) != 0xFF)
            pixels[i] = OverWhite((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF, p >> 24);
    }
}

struct ReadStructGuard {
    png_structp png;
    png_infop info;
    ~ReadStructGuard() { png_destroy_read_struct(&png, info ? &info : nullptr, nullptr); }
};

} // namespace

DecodeOutcome DecodePng(std::span<const std::uint8_t> file, const DecodeLimits& limits)
{
    if (file.size() < 8 || png_sig_cmp(file.data(), 0, 8) != 0)
        return Failure(DecodeError::NotThisFormat, "the file does not start with the PNG signature");
    ReadContext context{file.data(), file.size(), 0, DecodeError::None, {}};
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &context, OnError, OnWarning);
    if (png == nullptr)
        return Failure(DecodeError::OutOfMemory, "libpng could not start");
    ReadStructGuard guard{png, png_create_info_struct(png)};
    if (guard.info == nullptr)
        return Failure(DecodeError::OutOfMemory, "libpng could not start");
    png_set_read_fn(png, &context, OnRead);

    const auto failure = [&context] { return Failure(context.error, std::string("libpng: ") + context.message); };
    PngLayout layout{};
    if (!ReadInfo(png, guard.info, layout))
        return failure();
    DecodeOutcome outcome;
    if (!CheckDimensions(layout.width, layout.height, limits, outcome))
        return outcome;
    if (layout.rawBytes > file.size() * kMaxInflateRatio)
        return Failure(DecodeError::Truncated,
            std::to_string(layout.width) + "x" + std::to_string(layout.height) + " is more than a file of " +
                std::to_string(file.size()) + " bytes can hold");
    if (!AllocateRaster(layout.width, layout.height, limits, file.size(), 0, outcome))
        return outcome;
    if (!ReadRows(png, layout, outcome.raster.Data()))
        return failure();
    if (layout.hasAlpha)
        CompositeOverWhite(outcome.raster);
    return outcome;
}

} // namespace quorvel::imagekit
