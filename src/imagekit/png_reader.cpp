#include "imagekit/png_reader.h"

#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <png.h>

#include "imagekit/png_direct_reader.h"
#include "imagekit/png_passes.h"
#include "imagekit/png_samples.h"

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
    int interlace;
    std::uint64_t rawBytes; // the size of the decompressed image data
};

// Where the row libpng is decoding goes: libpng calls ConvertRow with its own unfiltered row, which
// saves copying each row out before converting it.
struct RowSink {
    const PngSampleConverter* converter;
    std::uint32_t* out;
};

void ConvertRow(png_structp png, png_row_infop row, png_bytep samples)
{
    const auto* sink = static_cast<const RowSink*>(png_get_user_transform_ptr(png));
    sink->converter->Convert(samples, row->width, sink->out);
}

// libpng hands over the samples as they are in the file and PngSampleConverter makes the pixels, which
// costs less than libpng's own expansion, swapping and filler transformations.
bool ReadInfo(png_structp png, png_infop info, PngLayout& layout, PngSampleFormat& format, RowSink& sink)
{
    if (setjmp(png_jmpbuf(png)))
        return false;
    png_set_keep_unknown_chunks(png, PNG_HANDLE_CHUNK_NEVER, nullptr, 0);
    png_set_read_user_transform_fn(png, ConvertRow);
    png_set_user_transform_info(png, &sink, 0, 0);
    png_read_info(png, info);
    png_get_IHDR(png, info, &layout.width, &layout.height, &format.bitDepth, &format.colorType, &layout.interlace,
        nullptr, nullptr);
    const std::uint64_t rowBits = std::uint64_t{layout.width} * format.bitDepth * png_get_channels(png, info);
    layout.rawBytes = std::uint64_t{layout.height} * (1 + (rowBits + 7) / 8);

    png_colorp palette = nullptr;
    int paletteSize = 0;
    if (png_get_PLTE(png, info, &palette, &paletteSize) != 0) {
        for (int i = 0; i < paletteSize && i < 256; ++i) {
            format.palette[3 * i] = palette[i].red;
            format.palette[3 * i + 1] = palette[i].green;
            format.palette[3 * i + 2] = palette[i].blue;
        }
    }
    format.paletteAlpha.fill(255);
    png_bytep alpha = nullptr;
    int alphaCount = 0;
    png_color_16p colour = nullptr;
    if (png_get_tRNS(png, info, &alpha, &alphaCount, &colour) != 0) {
        if (format.colorType == PNG_COLOR_TYPE_PALETTE) {
            for (int i = 0; alpha != nullptr && i < alphaCount && i < 256; ++i)
                format.paletteAlpha[i] = alpha[i];
        } else if (colour != nullptr) {
            format.hasTransparentColour = true;
            format.transparentGrey = colour->gray;
            format.transparentRgb = {colour->red, colour->green, colour->blue};
        }
    }
    png_read_update_info(png, info);
    return true;
}

// How many rows png_read_row returns for the whole picture: each pass of an interlaced one counts.
std::uint64_t RowCalls(const PngLayout& layout)
{
    if (layout.interlace == PNG_INTERLACE_NONE)
        return layout.height;
    std::uint64_t rows = 0;
    for (const PngPass& pass : kAdam7)
        rows += pass.Rows(layout.width, layout.height);
    return rows;
}

// `line` holds one row of pixels of a pass (interlaced images only). False on libpng's failure, or
// with `outcome` failed when the progress callback stopped the decode.
bool ReadRows(png_structp png, const PngLayout& layout, RowSink& sink, std::uint32_t* line, DecodeOutcome& outcome,
    const DecodeLimits& limits)
{
    if (setjmp(png_jmpbuf(png)))
        return false;
    Raster& raster = outcome.raster;
    const std::uint64_t total = RowCalls(layout);
    if (layout.interlace == PNG_INTERLACE_NONE) {
        for (png_uint_32 y = 0; y < layout.height; ++y) {
            sink.out = raster.Row(y);
            png_read_row(png, nullptr, nullptr);
            if (!ReportRows(limits, y + 1u, total, outcome))
                return false;
        }
        return true;
    }
    std::uint64_t done = 0;
    // Without libpng's interlace handling each call returns the next row of a pass, passes without
    // pixels (in small images) are skipped, and each row's pixels are scattered into the final rows.
    sink.out = line;
    for (const PngPass& pass : kAdam7) {
        if (pass.Rows(layout.width, layout.height) == 0)
            continue;
        const std::uint32_t count = pass.Columns(layout.width);
        for (png_uint_32 y = pass.y0; y < layout.height; y += pass.dy) {
            png_read_row(png, nullptr, nullptr);
            std::uint32_t* out = raster.Row(y) + pass.x0;
            for (std::uint32_t i = 0; i < count; ++i)
                out[std::size_t{i} * pass.dx] = line[i];
            if (!ReportRows(limits, ++done, total, outcome))
                return false;
        }
    }
    return true;
}

struct ReadStructGuard {
    png_structp png;
    png_infop info;
    ~ReadStructGuard() { png_destroy_read_struct(&png, info ? &info : nullptr, nullptr); }
};

} // namespace

DecodeOutcome DecodePngWithLibpng(std::span<const std::uint8_t> file, const DecodeLimits& limits)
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

    // Where the damage is, as near as libpng tells: it stops at the first chunk or piece of image data
    // it cannot use, and has read up to its end.
    const auto failure = [&context] {
        std::string detail = std::string("libpng: ") + context.message;
        if (context.error != DecodeError::Truncated)
            detail += " (found reading up to byte " + std::to_string(context.offset) + ")";
        return Failure(context.error, std::move(detail));
    };
    PngLayout layout{};
    PngSampleFormat format;
    RowSink sink{nullptr, nullptr};
    if (!ReadInfo(png, guard.info, layout, format, sink))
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
    const PngSampleConverter converter(format);
    sink.converter = &converter;
    std::vector<std::uint32_t> line(layout.interlace == PNG_INTERLACE_NONE ? 0 : layout.width);
    if (!ReadRows(png, layout, sink, line.data(), outcome, limits))
        return outcome.error == DecodeError::Cancelled ? std::move(outcome) : failure();
    return outcome;
}

DecodeOutcome DecodePng(std::span<const std::uint8_t> file, const DecodeLimits& limits)
{
    if (std::optional<DecodeOutcome> direct = DecodePngDirect(file, limits))
        return std::move(*direct);
    return DecodePngWithLibpng(file, limits);
}

} // namespace quorvel::imagekit
