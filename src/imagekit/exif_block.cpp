#include "imagekit/exif_block.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <libdeflate.h>

namespace quorvel::imagekit {
namespace {

using Bytes = std::span<const std::uint8_t>;

constexpr std::array<std::uint8_t, 6> kExifHeader{'E', 'x', 'i', 'f', 0, 0};

std::uint32_t Big16(const std::uint8_t* p)
{
    return static_cast<std::uint32_t>(p[0] << 8 | p[1]);
}

std::uint32_t Big32(const std::uint8_t* p)
{
    return static_cast<std::uint32_t>(p[0]) << 24 | static_cast<std::uint32_t>(p[1]) << 16 |
        static_cast<std::uint32_t>(p[2]) << 8 | p[3];
}

std::uint32_t Little32(const std::uint8_t* p)
{
    return static_cast<std::uint32_t>(p[3]) << 24 | static_cast<std::uint32_t>(p[2]) << 16 |
        static_cast<std::uint32_t>(p[1]) << 8 | p[0];
}

bool StartsWith(Bytes bytes, const char* text, std::size_t length)
{
    return bytes.size() >= length && std::memcmp(bytes.data(), text, length) == 0;
}

// The block from its TIFF header on, when it has one.
Bytes FromTiffHeader(Bytes block)
{
    if (block.size() >= kExifHeader.size() && std::equal(kExifHeader.begin(), kExifHeader.end(), block.begin()))
        block = block.subspan(kExifHeader.size());
    if (StartsWith(block, "II*\0", 4) || StartsWith(block, "MM\0*", 4))
        return block;
    return {};
}

} // namespace

Bytes JpegExifBlock(Bytes file)
{
    if (file.size() < 4 || file[0] != 0xFF || file[1] != 0xD8)
        return {};
    std::size_t at = 2;
    while (at + 4 <= file.size()) {
        if (file[at] != 0xFF)
            return {}; // not a marker: the segments are damaged
        const std::uint8_t marker = file[at + 1];
        if (marker == 0xFF) {
            ++at; // fill byte
            continue;
        }
        // The first scan and the end of the picture: EXIF stands before them.
        if (marker == 0xDA || marker == 0xD9)
            return {};
        // Markers without a length.
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) {
            at += 2;
            continue;
        }
        const std::size_t length = Big16(&file[at + 2]);
        if (length < 2 || length > file.size() - at - 2)
            return {};
        const Bytes segment = file.subspan(at + 4, length - 2);
        if (marker == 0xE1 && segment.size() >= kExifHeader.size() &&
            std::equal(kExifHeader.begin(), kExifHeader.end(), segment.begin()))
            return FromTiffHeader(segment);
        at += 2 + length;
    }
    return {};
}

Bytes PngExifBlock(Bytes file)
{
    constexpr std::array<std::uint8_t, 8> kSignature{0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    if (file.size() < kSignature.size() || !std::equal(kSignature.begin(), kSignature.end(), file.begin()))
        return {};
    std::size_t at = kSignature.size();
    // Each chunk: its length, its type, its data and the CRC of type and data.
    while (at + 12 <= file.size()) {
        const std::size_t length = Big32(&file[at]);
        if (length > file.size() - at - 12)
            return {};
        const Bytes type = file.subspan(at + 4, 4);
        if (StartsWith(type, "IEND", 4))
            return {};
        if (StartsWith(type, "eXIf", 4)) {
            // As libpng: a chunk whose CRC is wrong, shorter than two bytes or without a byte order (its
            // test: the second byte 'I' or 'M', or the two alike) is dropped and a later one read; the first
            // one kept is the block, any after it a duplicate. Beyond libpng, a block that begins
            // "Exif\0\0", as some writers made them, is read too.
            const Bytes data = file.subspan(at + 8, length);
            const bool intact = libdeflate_crc32(0, &file[at + 4], length + 4) == Big32(&file[at + 8 + length]);
            const bool prefixed = StartsWith(data, "Exif\0\0", kExifHeader.size());
            const bool byteOrder = length >= 2 && (data[1] == 'I' || data[1] == 'M' || data[0] == data[1]);
            if (intact && (prefixed || byteOrder))
                return FromTiffHeader(data);
        }
        at += 12 + length;
    }
    return {};
}

Bytes WebpExifBlock(Bytes file)
{
    if (file.size() < 12 || !StartsWith(file, "RIFF", 4) || !StartsWith(file.subspan(8), "WEBP", 4))
        return {};
    // The RIFF size counts from byte 8; a file cut short ends the chunks sooner.
    const std::size_t end = std::min<std::size_t>(file.size(), std::size_t{8} + Little32(&file[4]));
    std::size_t at = 12;
    while (at + 8 <= end) {
        const std::size_t length = Little32(&file[at + 4]);
        if (length > end - at - 8)
            return {};
        if (StartsWith(file.subspan(at), "EXIF", 4))
            return FromTiffHeader(file.subspan(at + 8, length));
        // Chunks are padded to an even length.
        at += 8 + length + (length & 1);
    }
    return {};
}

Bytes HeifExifBlock(Bytes item)
{
    if (item.size() < 4)
        return {};
    const std::size_t offset = Big32(item.data());
    if (offset > item.size() - 4)
        return {};
    return FromTiffHeader(item.subspan(4 + offset));
}

Bytes ExifBlockOf(FormatCode format, Bytes file)
{
    switch (format) {
    case FormatCode::Jpeg:
        return JpegExifBlock(file);
    case FormatCode::Png:
        return PngExifBlock(file);
    case FormatCode::Webp:
        return WebpExifBlock(file);
    default:
        return {};
    }
}

} // namespace quorvel::imagekit
