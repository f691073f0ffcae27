#include "imagekit/png_chunks.h"

#include <algorithm>
#include <cstring>
#include <libdeflate.h>

#include <png.h>

#include "imagekit/png_passes.h"

namespace quorvel::imagekit {
namespace {

constexpr std::uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
constexpr std::uint32_t kMaxChunkLength = 0x7FFFFFFF;

constexpr std::uint32_t Tag(const char (&name)[5])
{
    return (std::uint32_t{static_cast<std::uint8_t>(name[0])} << 24) |
        (std::uint32_t{static_cast<std::uint8_t>(name[1])} << 16) |
        (std::uint32_t{static_cast<std::uint8_t>(name[2])} << 8) | std::uint32_t{static_cast<std::uint8_t>(name[3])};
}

constexpr std::uint32_t kIhdr = Tag("IHDR");
constexpr std::uint32_t kPlte = Tag("PLTE");
constexpr std::uint32_t kTrns = Tag("tRNS");
constexpr std::uint32_t kIdat = Tag("IDAT");

std::uint32_t BigEndian32(const std::uint8_t* p)
{
    return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) | p[3];
}

std::uint16_t BigEndian16(const std::uint8_t* p)
{
    return static_cast<std::uint16_t>((p[0] << 8) | p[1]);
}

// A critical chunk's type starts with a capital letter.
bool IsCritical(std::uint32_t type)
{
    return (type & 0x20000000u) == 0;
}

struct Chunk {
    std::uint32_t type = 0;
    std::span<const std::uint8_t> data;
};

// The chunk at `offset`, which moves past it; false when it does not fit in the file, its length or
// type is one libpng refuses, or its CRC is wrong.
bool ReadChunk(std::span<const std::uint8_t> file, std::size_t& offset, Chunk& chunk)
{
    if (file.size() - offset < 12)
        return false;
    const std::uint8_t* header = file.data() + offset;
    const std::uint32_t length = BigEndian32(header);
    if (length > kMaxChunkLength || length > file.size() - offset - 12)
        return false;
    for (int i = 4; i < 8; ++i) {
        const std::uint8_t c = header[i];
        if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')))
            return false;
    }
    const std::uint32_t crc = libdeflate_crc32(0, header + 4, std::size_t{length} + 4);
    if (crc != BigEndian32(header + 8 + length))
        return false;
    chunk.type = BigEndian32(header + 4);
    chunk.data = file.subspan(offset + 8, length);
    offset += std::size_t{length} + 12;
    return true;
}

unsigned Channels(int colorType)
{
    switch (colorType) {
    case 0:
    case 3:
        return 1;
    case 2:
        return 3;
    case 4:
        return 2;
    case 6:
        return 4;
    default:
        return 0;
    }
}

// The combinations of colour type and bit depth that PNG allows.
bool ValidDepth(int colorType, int depth)
{
    switch (colorType) {
    case 0:
        return depth == 1 || depth == 2 || depth == 4 || depth == 8 || depth == 16;
    case 3:
        return depth == 1 || depth == 2 || depth == 4 || depth == 8;
    case 2:
    case 4:
    case 6:
        return depth == 8 || depth == 16;
    default:
        return false;
    }
}

bool ReadHeader(const Chunk& chunk, PngChunks& png)
{
    if (chunk.type != kIhdr || chunk.data.size() != 13)
        return false;
    const std::uint8_t* d = chunk.data.data();
    png.width = BigEndian32(d);
    png.height = BigEndian32(d + 4);
    png.format.bitDepth = d[8];
    png.format.colorType = d[9];
    // Compression and filter method 0 are the only ones; interlace method 0 or 1 (Adam7).
    if (png.width == 0 || png.height == 0 || png.width > PNG_USER_WIDTH_MAX || png.height > PNG_USER_HEIGHT_MAX ||
        !ValidDepth(png.format.colorType, png.format.bitDepth) || d[10] != 0 || d[11] != 0 || d[12] > 1)
        return false;
    png.interlaced = d[12] == 1;
    png.bitsPerPixel = Channels(png.format.colorType) * static_cast<unsigned>(png.format.bitDepth);
    return true;
}

// libpng ignores a palette in a grey picture and shortens one longer than the bit depth can index;
// both are left to it.
bool ReadPalette(const Chunk& chunk, PngChunks& png, std::size_t& entries)
{
    const std::size_t length = chunk.data.size();
    const int colorType = png.format.colorType;
    if (colorType == 0 || colorType == 4 || length == 0 || length % 3 != 0 || length > 3 * 256)
        return false;
    entries = length / 3;
    if (colorType == 3 && entries > (std::size_t{1} << png.format.bitDepth))
        return false;
    if (colorType == 3)
        std::copy(chunk.data.begin(), chunk.data.end(), png.format.palette.begin());
    return true;
}

// The lengths libpng accepts: one alpha value for each of the first palette entries, or one sample
// value (two bytes each) for grey and RGB; pictures with an alpha channel have no tRNS.
bool ReadTransparency(const Chunk& chunk, PngChunks& png, std::size_t paletteEntries)
{
    const std::size_t length = chunk.data.size();
    const std::uint8_t* d = chunk.data.data();
    PngSampleFormat& format = png.format;
    switch (format.colorType) {
    case 0:
        if (length != 2)
            return false;
        format.hasTransparentColour = true;
        format.transparentGrey = BigEndian16(d);
        return true;
    case 2:
        if (length != 6)
            return false;
        format.hasTransparentColour = true;
        format.transparentRgb = {BigEndian16(d), BigEndian16(d + 2), BigEndian16(d + 4)};
        return true;
    case 3:
        if (length == 0 || length > paletteEntries)
            return false;
        std::copy(chunk.data.begin(), chunk.data.end(), format.paletteAlpha.begin());
        return true;
    default:
        return false;
    }
}

std::uint64_t RawBytes(const PngChunks& png)
{
    std::uint64_t bytes = 0;
    for (const PngPass& pass : png.interlaced ? std::span<const PngPass>(kAdam7) : std::span(&kWholePicture, 1)) {
        const std::uint32_t rows = pass.Rows(png.width, png.height);
        bytes += rows * (1 + PngRowBytes(pass.Columns(png.width), png.bitsPerPixel));
    }
    return bytes;
}

} // namespace

std::optional<PngChunks> ReadPngChunks(std::span<const std::uint8_t> file)
{
    if (file.size() < sizeof kSignature || std::memcmp(file.data(), kSignature, sizeof kSignature) != 0)
        return std::nullopt;
    PngChunks png;
    png.format.paletteAlpha.fill(255);
    std::size_t offset = sizeof kSignature;
    Chunk chunk;
    if (!ReadChunk(file, offset, chunk) || !ReadHeader(chunk, png))
        return std::nullopt;

    bool havePalette = false;
    bool haveTransparency = false;
    std::size_t paletteEntries = 0;
    for (;;) {
        if (!ReadChunk(file, offset, chunk))
            return std::nullopt;
        if (chunk.type == kIdat)
            break;
        if (chunk.data.size() > PNG_USER_CHUNK_MALLOC_MAX)
            return std::nullopt;
        if (chunk.type == kPlte) {
            // libpng drops a tRNS that came before the palette.
            if (havePalette || haveTransparency || !ReadPalette(chunk, png, paletteEntries))
                return std::nullopt;
            havePalette = true;
        } else if (chunk.type == kTrns) {
            if (haveTransparency || (png.format.colorType == 3 && !havePalette) ||
                !ReadTransparency(chunk, png, paletteEntries))
                return std::nullopt;
            haveTransparency = true;
        } else if (IsCritical(chunk.type)) {
            return std::nullopt; // a second IHDR, IEND before the image data, or a critical chunk libpng does not know
        }
    }
    if (png.format.colorType == 3 && !havePalette)
        return std::nullopt;
    png.rawBytes = RawBytes(png);

    // The IDAT chunks in a row; libpng accepts one as long as the picture's data, or its usual limit.
    const std::uint64_t maxImageChunk = std::max<std::uint64_t>(PNG_USER_CHUNK_MALLOC_MAX, png.rawBytes);
    for (;;) {
        if (chunk.data.size() > maxImageChunk)
            return std::nullopt;
        png.imageData.push_back(chunk.data);
        png.imageDataBytes += chunk.data.size();
        // What follows the image data is read only when it is another IDAT chunk.
        if (file.size() - offset < 8 || BigEndian32(file.data() + offset + 4) != kIdat)
            break;
        if (!ReadChunk(file, offset, chunk))
            return std::nullopt;
    }
    return png;
}

} // namespace quorvel::imagekit
