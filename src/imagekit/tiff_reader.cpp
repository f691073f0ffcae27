#include "imagekit/tiff_reader.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>

#include <tiffio.h>

namespace quorvel::imagekit {
namespace {

// Fax-coded bilevel pages compress blank areas to a few bits a line; this bound still stops a tiny
// file from claiming a picture of hundreds of megapixels.
constexpr std::uint64_t kPixelsPerByte = 16384;

struct MemoryFile {
    const std::uint8_t* data;
    toff_t size;
    toff_t offset;
    std::string firstError;
};

tmsize_t OnRead(thandle_t handle, void* buffer, tmsize_t size)
{
    auto* file = static_cast<MemoryFile*>(handle);
    if (size <= 0 || file->offset >= file->size)
        return 0;
    const toff_t available = file->size - file->offset;
    const toff_t count = static_cast<toff_t>(size) < available ? static_cast<toff_t>(size) : available;
    std::memcpy(buffer, file->data + file->offset, static_cast<std::size_t>(count));
    file->offset += count;
    return static_cast<tmsize_t>(count);
}

tmsize_t OnWrite(thandle_t, void*, tmsize_t)
{
    return 0;
}

toff_t OnSeek(thandle_t handle, toff_t offset, int whence)
{
    auto* file = static_cast<MemoryFile*>(handle);
    toff_t base = 0;
    if (whence == SEEK_CUR)
        base = file->offset;
    else if (whence == SEEK_END)
        base = file->size;
    // libtiff passes signed offsets through an unsigned type; wrap-around is the intended arithmetic.
    file->offset = base + offset;
    return file->offset;
}

int OnClose(thandle_t)
{
    return 0;
}

toff_t OnSize(thandle_t handle)
{
    return static_cast<MemoryFile*>(handle)->size;
}

// Reading from the bytes we already hold avoids a copy of every strip.
int OnMap(thandle_t handle, void** base, toff_t* size)
{
    auto* file = static_cast<MemoryFile*>(handle);
    *base = const_cast<std::uint8_t*>(file->data);
    *size = file->size;
    return 1;
}

void OnUnmap(thandle_t, void*, toff_t)
{}

int OnError(TIFF*, void* userData, const char* module, const char* format, va_list args)
{
    auto* file = static_cast<MemoryFile*>(userData);
    if (file->firstError.empty()) {
        char text[300];
        std::vsnprintf(text, sizeof text, format, args);
        file->firstError = std::string(module ? module : "libtiff") + ": " + text;
    }
    return 1; // handled: nothing reaches the terminal
}

int OnWarning(TIFF*, void*, const char*, const char*, va_list)
{
    return 1;
}

struct TiffGuard {
    TIFF* tiff;
    ~TiffGuard()
    {
        if (tiff)
            TIFFClose(tiff);
    }
};

struct OptionsGuard {
    TIFFOpenOptions* options;
    ~OptionsGuard() { TIFFOpenOptionsFree(options); }
};

// libtiff's RGBA raster holds premultiplied R, G, B, A from the low byte up; the kit wants
// 0xAARRGGBB over white.
void ConvertRgbaInPlace(Raster& raster)
{
    const std::size_t count = std::size_t{raster.Width()} * raster.Height();
    std::uint32_t* pixels = raster.Data();
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint32_t p = pixels[i];
        const std::uint32_t r = TIFFGetR(p), g = TIFFGetG(p), b = TIFFGetB(p), a = TIFFGetA(p);
        const std::uint32_t white = 255 - a;
        const auto over = [white](std::uint32_t c) { return c + white > 255 ? 255u : c + white; };
        pixels[i] = OpaquePixel(over(r), over(g), over(b));
    }
}

} // namespace

DecodeOutcome DecodeTiff(std::span<const std::uint8_t> file, const DecodeLimits& limits)
{
    if (file.size() < 8 || !((file[0] == 'I' && file[1] == 'I') || (file[0] == 'M' && file[1] == 'M')))
        return Failure(DecodeError::NotThisFormat, "the file does not start with a TIFF byte-order mark");
    MemoryFile memory{file.data(), file.size(), 0, {}};
    OptionsGuard options{TIFFOpenOptionsAlloc()};
    TIFFOpenOptionsSetErrorHandlerExtR(options.options, OnError, &memory);
    TIFFOpenOptionsSetWarningHandlerExtR(options.options, OnWarning, &memory);
    // No single buffer of libtiff's may exceed what the picture itself may take (and some room for
    // the directory and one strip of a small picture).
    TIFFOpenOptionsSetMaxSingleMemAlloc(options.options, static_cast<tmsize_t>(limits.maxPixels * 4 + (64 << 20)));

    const auto failure = [&memory](DecodeError error, const char* fallback) {
        return Failure(error, memory.firstError.empty() ? std::string(fallback) : memory.firstError);
    };
    TiffGuard tiff{TIFFClientOpenExt(
        "photograph", "r", &memory, OnRead, OnWrite, OnSeek, OnClose, OnSize, OnMap, OnUnmap, options.options)};
    if (tiff.tiff == nullptr)
        return failure(DecodeError::Corrupt, "libtiff cannot open the file");

    std::uint32_t width = 0, height = 0;
    if (!TIFFGetField(tiff.tiff, TIFFTAG_IMAGEWIDTH, &width) || !TIFFGetField(tiff.tiff, TIFFTAG_IMAGELENGTH, &height))
        return failure(DecodeError::Corrupt, "the image has no width or height");
    char reason[1024] = {};
    if (!TIFFRGBAImageOK(tiff.tiff, reason))
        return Failure(DecodeError::Unsupported, std::string("libtiff: ") + reason);
    DecodeOutcome outcome;
    if (!AllocateRaster(width, height, limits, file.size(), kPixelsPerByte, outcome))
        return outcome;
    // Read as stored, whatever the orientation tag says: the kit turns every format upright in one
    // place, and libtiff would only flip, never turn, the picture.
    std::uint16_t orientation = ORIENTATION_TOPLEFT;
    TIFFGetFieldDefaulted(tiff.tiff, TIFFTAG_ORIENTATION, &orientation);
    if (orientation < ORIENTATION_TOPLEFT || orientation > ORIENTATION_LEFTBOT)
        orientation = ORIENTATION_TOPLEFT;
    if (!TIFFReadRGBAImageOriented(tiff.tiff, width, height, outcome.raster.Data(), orientation, 1))
        return failure(DecodeError::Corrupt, "libtiff could not decode the image");
    if (!memory.firstError.empty())
        return failure(DecodeError::Corrupt, "");
    ConvertRgbaInPlace(outcome.raster);
    outcome.orientation = orientation;
    return outcome;
}

} // namespace quorvel::imagekit
