#include "imagekit/png_direct_reader.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <libdeflate.h>
#include <memory>
#include <vector>

#include "imagekit/large_buffer.h"
#include "imagekit/png_chunks.h"
#include "imagekit/png_passes.h"
#include "imagekit/png_unfilter.h"

namespace quorvel::imagekit {
namespace {

// Larger image data goes to libpng, which inflates a row at a time: Esc could not stop one libdeflate
// call for as long as it would run, and the rows may need as much memory again as the picture.
constexpr std::uint64_t kMaxInflatedBytes = std::uint64_t{256} << 20;
// Deflate expands one byte into at most 1032: data that claims more is damaged, and nothing is
// allocated for it.
constexpr std::uint64_t kMaxInflateRatio = 1032;

struct FreeBuffer {
    void operator()(std::uint8_t* bytes) const noexcept { std::free(bytes); }
};
using Buffer = std::unique_ptr<std::uint8_t, FreeBuffer>;

Buffer Allocate(std::uint64_t bytes)
{
    if (bytes > SIZE_MAX)
        return nullptr;
    return Buffer(static_cast<std::uint8_t*>(AllocateLargeBuffer(static_cast<std::size_t>(bytes))));
}

struct FreeDecompressor {
    void operator()(libdeflate_decompressor* decompressor) const noexcept
    {
        libdeflate_free_decompressor(decompressor);
    }
};

std::span<const PngPass> Passes(const PngChunks& png)
{
    return png.interlaced ? std::span<const PngPass>(kAdam7) : std::span<const PngPass>(&kWholePicture, 1);
}

// libpng has zlib keep the window the stream's header names, and a distance past a smaller window is
// an error there; libdeflate looks back over all it has written. The two agree when the window is the
// largest, or holds the whole image data.
bool WindowCoversDistances(std::uint8_t cmf, std::uint64_t rawBytes)
{
    const unsigned windowBits = (cmf >> 4) + 8u;
    return (cmf & 0x0F) == 8 && windowBits <= 15 && (windowBits == 15 || rawBytes <= (std::uint64_t{1} << windowBits));
}

// Inflates the image data into `raw` (png.rawBytes bytes). Image data in several chunks is joined
// first, in `spare` when it has room. False unless the zlib stream is whole, its checksum right, and
// its data exactly the picture's rows.
bool Inflate(const PngChunks& png, std::uint8_t* raw, std::span<std::uint8_t> spare)
{
    std::span<const std::uint8_t> stream = png.imageData.front();
    Buffer joined;
    if (png.imageData.size() > 1) {
        std::uint8_t* start = spare.data();
        if (png.imageDataBytes > spare.size()) {
            joined = Allocate(png.imageDataBytes);
            if (!joined)
                return false;
            start = joined.get();
        }
        std::uint8_t* end = start;
        for (const auto& part : png.imageData)
            end = std::copy(part.begin(), part.end(), end);
        stream = {start, end};
    }
    if (stream.size() < 2 || !WindowCoversDistances(stream[0], png.rawBytes))
        return false;
    const std::unique_ptr<libdeflate_decompressor, FreeDecompressor> decompressor(libdeflate_alloc_decompressor());
    if (!decompressor)
        return false;
    // The data after the end of the stream, if any, is ignored, as libpng ignores it.
    std::size_t used = 0;
    return libdeflate_zlib_decompress_ex(decompressor.get(), stream.data(), stream.size(), raw,
               static_cast<std::size_t>(png.rawBytes), &used, nullptr) == LIBDEFLATE_SUCCESS;
}

// Where the inflated rows are held while the picture is made, and the picture's memory that is free
// meanwhile. A picture that is not interlaced and whose rows of pixels are longer than its rows of
// samples by the slack holds its own rows at its end: each row is unfiltered out of the way before
// its pixels are written, and those never reach the next row's samples. Photographs in 8-bit RGB are
// such pictures; the others have a buffer of their own.
struct Workspace {
    std::uint8_t* raw = nullptr; // png.rawBytes and kPngRowSlack bytes
    std::span<std::uint8_t> spare;
    Buffer own;
};

bool PrepareWorkspace(const PngChunks& png, Raster& raster, Workspace& workspace)
{
    auto* pixels = reinterpret_cast<std::uint8_t*>(raster.Data());
    const std::size_t pixelBytes = raster.StrideBytes() * raster.Height();
    const std::uint64_t samplesRow = 1 + PngRowBytes(png.width, png.bitsPerPixel);
    if (!png.interlaced && raster.StrideBytes() >= samplesRow + kPngRowSlack) {
        const auto rawStart = static_cast<std::size_t>(pixelBytes - kPngRowSlack - png.rawBytes);
        workspace.raw = pixels + rawStart;
        workspace.spare = {pixels, rawStart};
    } else {
        workspace.own = Allocate(png.rawBytes + kPngRowSlack);
        if (!workspace.own)
            return false;
        workspace.raw = workspace.own.get();
        workspace.spare = {pixels, pixelBytes};
    }
    // The slack is read, never used, by the unfiltering; it is zeroed all the same.
    std::memset(workspace.raw + png.rawBytes, 0, kPngRowSlack);
    return true;
}

// Every row starts with a filter type libpng knows. Checked before the first row is unfiltered, so
// that a file libpng must refuse never reports progress here first.
bool FilterTypesValid(const PngChunks& png, const std::uint8_t* raw)
{
    for (const PngPass& pass : Passes(png)) {
        const std::uint64_t step = 1 + PngRowBytes(pass.Columns(png.width), png.bitsPerPixel);
        for (std::uint32_t row = pass.Rows(png.width, png.height); row > 0; --row, raw += step) {
            if (*raw >= kPngFilterCount)
                return false;
        }
    }
    return true;
}

// Unfilters each row into one of two working rows, the other holding the row above, and converts it
// into the picture. An interlaced picture's rows are those of each pass, scattered into place.
bool DecodeRows(const PngChunks& png, const std::uint8_t* raw, const DecodeLimits& limits, DecodeOutcome& outcome)
{
    const auto rowBytes = static_cast<std::size_t>(PngRowBytes(png.width, png.bitsPerPixel));
    const unsigned pixelBytes = std::max(1u, png.bitsPerPixel / 8);
    const std::size_t stride = rowBytes + kPngRowSlack;
    std::vector<std::uint8_t> rows(3 * stride); // a row of zeros above the first, then the two working rows
    const std::uint8_t* zeros = rows.data();
    std::uint8_t* const working[2] = {rows.data() + stride, rows.data() + 2 * stride};
    std::vector<std::uint32_t> line(png.interlaced ? png.width : 0);
    const PngSampleConverter converter(png.format);

    std::uint64_t total = 0;
    for (const PngPass& pass : Passes(png))
        total += pass.Rows(png.width, png.height);
    std::uint64_t done = 0;
    Raster& raster = outcome.raster;
    for (const PngPass& pass : Passes(png)) {
        const std::uint32_t columns = pass.Columns(png.width);
        const auto bytes = static_cast<std::size_t>(PngRowBytes(columns, png.bitsPerPixel));
        const std::uint8_t* above = zeros;
        const std::uint32_t rowCount = pass.Rows(png.width, png.height);
        for (std::uint32_t i = 0; i < rowCount; ++i) {
            std::uint8_t* samples = working[i & 1];
            UnfilterPngRow(static_cast<PngFilter>(raw[0]), raw + 1, above, samples, bytes, pixelBytes);
            raw += 1 + bytes;
            above = samples;
            std::uint32_t* out = raster.Row(pass.y0 + i * pass.dy);
            if (!png.interlaced) {
                converter.Convert(samples, columns, out);
            } else {
                converter.Convert(samples, columns, line.data());
                out += pass.x0;
                for (std::uint32_t x = 0; x < columns; ++x)
                    out[std::size_t{x} * pass.dx] = line[x];
            }
            if (!ReportRows(limits, ++done, total, outcome))
                return false;
        }
    }
    return true;
}

} // namespace

std::optional<DecodeOutcome> DecodePngDirect(std::span<const std::uint8_t> file, const DecodeLimits& limits)
{
    const std::optional<PngChunks> png = ReadPngChunks(file);
    if (!png)
        return std::nullopt;
    DecodeOutcome outcome;
    if (!CheckDimensions(png->width, png->height, limits, outcome) || png->rawBytes > kMaxInflatedBytes ||
        png->rawBytes > png->imageDataBytes * kMaxInflateRatio)
        return std::nullopt;
    Workspace workspace;
    if (!AllocateRaster(png->width, png->height, limits, file.size(), 0, outcome) ||
        !PrepareWorkspace(*png, outcome.raster, workspace) || !Inflate(*png, workspace.raw, workspace.spare) ||
        !FilterTypesValid(*png, workspace.raw))
        return std::nullopt;
    DecodeRows(*png, workspace.raw, limits, outcome); // on false, the outcome says Cancelled
    return outcome;
}

} // namespace quorvel::imagekit
