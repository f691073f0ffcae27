#include "imagekit/bmp_reader.h"

#include <algorithm>
#include <array>
#include <bit>
#include <string>

#include "imagekit/alpha_resolution.h"
#include "imagekit/byte_reader.h"

namespace quorvel::imagekit {
namespace {

constexpr std::uint32_t kCompressionRgb = 0;
constexpr std::uint32_t kCompressionRle8 = 1;
constexpr std::uint32_t kCompressionRle4 = 2;
constexpr std::uint32_t kCompressionBitfields = 3;
constexpr std::uint32_t kCompressionAlphaBitfields = 6;

constexpr std::uint32_t kCoreHeaderSize = 12;
constexpr std::uint32_t kInfoHeaderSize = 40;
constexpr std::uint32_t kOs2V2HeaderSize = 64;

// An RLE pair describes at most 255 pixels in 2 bytes.
constexpr std::uint64_t kRlePixelsPerByte = 128;

struct BmpHeader {
    std::uint32_t pixelOffset = 0;
    std::uint32_t headerSize = 0;
    std::int64_t width = 0;
    std::int64_t height = 0; // negative: rows stored top-down
    std::uint16_t bitsPerPixel = 0;
    std::uint32_t compression = kCompressionRgb;
    std::uint32_t colorsUsed = 0;
    std::array<std::uint32_t, 4> masks{}; // red, green, blue, alpha
    bool hasMasks = false;
};

// One channel of a bit-field pixel: where it sits and how to widen it to 8 bits.
struct Channel {
    std::uint32_t mask = 0;
    int shift = 0;
    std::uint32_t max = 0;

    std::uint32_t extract(std::uint32_t pixel) const
    {
        if (max == 0)
            return 0;
        const std::uint32_t value = (pixel & mask) >> shift;
        return static_cast<std::uint32_t>((std::uint64_t{value} * 255 + max / 2) / max);
    }
};

bool MakeChannel(std::uint32_t mask, Channel& channel)
{
    channel = Channel{};
    if (mask == 0)
        return true;
    channel.mask = mask;
    channel.shift = std::countr_zero(mask);
    const std::uint32_t shifted = mask >> channel.shift;
    if ((shifted & (shifted + 1)) != 0) // the bits must be contiguous
        return false;
    channel.max = shifted;
    return true;
}

class BmpDecoder {
public:
    BmpDecoder(std::span<const std::uint8_t> file, const DecodeLimits& limits) : file_(file), limits_(limits) {}

    DecodeOutcome run()
    {
        if (!readHeaders())
            return std::move(outcome_);
        if (!checkFormat())
            return std::move(outcome_);
        if (!allocate())
            return std::move(outcome_);
        const bool decoded = (header_.compression == kCompressionRle8 || header_.compression == kCompressionRle4)
            ? decodeRle()
            : decodeUncompressed();
        if (!decoded)
            return std::move(outcome_);
        if (alphaChannel_.mask != 0)
            ResolveStraightAlpha(outcome_.raster);
        return std::move(outcome_);
    }

private:
    bool fail(DecodeError error, std::string detail)
    {
        outcome_ = Failure(error, std::move(detail));
        return false;
    }

    bool readHeaders()
    {
        ByteReader in(file_);
        std::uint16_t magic = 0;
        if (!in.u16le(magic) || magic != 0x4D42)
            return fail(DecodeError::NotThisFormat, "the file does not start with \"BM\"");
        std::uint32_t ignored = 0;
        if (!in.u32le(ignored) || !in.u32le(ignored) || !in.u32le(header_.pixelOffset) || !in.u32le(header_.headerSize))
            return fail(DecodeError::Truncated, "the file ends inside the file header");
        const std::uint32_t size = header_.headerSize;
        if (size != kCoreHeaderSize && (size < kInfoHeaderSize || size > 4096))
            return fail(DecodeError::Corrupt, "unknown bitmap header size " + std::to_string(size));
        if (in.remaining() < size - 4)
            return fail(DecodeError::Truncated, "the file ends inside the bitmap header");

        if (size == kCoreHeaderSize) {
            std::uint16_t width = 0, height = 0, planes = 0;
            in.u16le(width);
            in.u16le(height);
            in.u16le(planes);
            in.u16le(header_.bitsPerPixel);
            header_.width = width;
            header_.height = height;
            paletteEntrySize_ = 3;
        } else {
            std::int32_t width = 0, height = 0;
            std::uint16_t planes = 0;
            in.s32le(width);
            in.s32le(height);
            in.u16le(planes);
            in.u16le(header_.bitsPerPixel);
            in.u32le(header_.compression);
            in.skip(12); // image size and resolution: not needed
            in.u32le(header_.colorsUsed);
            in.skip(4);
            header_.width = width;
            header_.height = height;
            // OS/2 2.x headers use compression 3 and 4 for Huffman and RLE24, which the kit does not read.
            if (size == kOs2V2HeaderSize && header_.compression >= kCompressionBitfields)
                return fail(DecodeError::Unsupported,
                    "OS/2 compression method " + std::to_string(header_.compression) + " is not supported");
            // Headers of 52 bytes and more carry the masks; a 40-byte header is followed by them.
            const bool bitfields =
                header_.compression == kCompressionBitfields || header_.compression == kCompressionAlphaBitfields;
            const std::size_t maskCount = size >= 56                ? 4
                : size >= 52                                        ? 3
                : header_.compression == kCompressionAlphaBitfields ? 4
                : bitfields                                         ? 3
                                                                    : 0;
            in.seek(14 + kInfoHeaderSize);
            for (std::size_t i = 0; i < maskCount; ++i) {
                if (!in.u32le(header_.masks[i]))
                    return fail(DecodeError::Truncated, "the file ends inside the colour masks");
            }
            header_.hasMasks = bitfields;
        }
        paletteOffset_ = 14 + size;
        if (size == kInfoHeaderSize && header_.hasMasks)
            paletteOffset_ += header_.compression == kCompressionAlphaBitfields ? 16 : 12;
        return true;
    }

    bool checkFormat()
    {
        const std::uint16_t bpp = header_.bitsPerPixel;
        const std::uint32_t compression = header_.compression;
        if (header_.width <= 0 || header_.height == 0)
            return fail(DecodeError::Corrupt,
                "invalid dimensions " + std::to_string(header_.width) + "x" + std::to_string(header_.height));
        topDown_ = header_.height < 0;
        height_ = topDown_ ? -header_.height : header_.height;

        switch (compression) {
        case kCompressionRgb:
            if (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 16 && bpp != 24 && bpp != 32)
                return fail(DecodeError::Corrupt, "invalid bit count " + std::to_string(bpp));
            break;
        case kCompressionRle8:
        case kCompressionRle4:
            if (bpp != (compression == kCompressionRle8 ? 8 : 4))
                return fail(DecodeError::Corrupt, "RLE compression with " + std::to_string(bpp) + " bits per pixel");
            if (topDown_)
                return fail(DecodeError::Corrupt, "an RLE bitmap cannot be stored top-down");
            break;
        case kCompressionBitfields:
        case kCompressionAlphaBitfields:
            if (bpp != 16 && bpp != 32)
                return fail(DecodeError::Corrupt, "bit fields with " + std::to_string(bpp) + " bits per pixel");
            break;
        default:
            return fail(DecodeError::Unsupported,
                "compression method " + std::to_string(compression) +
                    " (embedded JPEG/PNG or OS/2 Huffman) is not supported");
        }

        if (bpp == 16 || bpp == 32) {
            if (!header_.hasMasks) {
                // Uncompressed 16 bits are 5-5-5; uncompressed 32 bits leave the top byte unused.
                header_.masks = bpp == 16 ? std::array<std::uint32_t, 4>{0x7C00, 0x03E0, 0x001F, 0}
                                          : std::array<std::uint32_t, 4>{0xFF0000, 0xFF00, 0xFF, 0};
            }
            Channel* channels[4] = {&redChannel_, &greenChannel_, &blueChannel_, &alphaChannel_};
            for (std::size_t i = 0; i < 4; ++i) {
                if (bpp == 16)
                    header_.masks[i] &= 0xFFFF;
                if (!MakeChannel(header_.masks[i], *channels[i]))
                    return fail(DecodeError::Corrupt, "a colour mask has gaps in it");
            }
        }
        if (bpp <= 8 && !readPalette())
            return false;
        return true;
    }

    bool readPalette()
    {
        const std::uint32_t maxEntries = 1u << header_.bitsPerPixel;
        std::uint32_t entries = header_.colorsUsed == 0 ? maxEntries : std::min(header_.colorsUsed, maxEntries);
        palette_.fill(OpaquePixel(0, 0, 0)); // indices past the palette show black, as Windows does
        ByteReader in(file_);
        if (!in.seek(paletteOffset_))
            return fail(DecodeError::Truncated, "the file ends before the palette");
        for (std::uint32_t i = 0; i < entries; ++i) {
            const std::uint8_t* entry = nullptr;
            if (!in.bytes(paletteEntrySize_, entry))
                return fail(
                    DecodeError::Truncated, "the file ends inside the palette (entry " + std::to_string(i) + ")");
            palette_[i] = OpaquePixel(entry[2], entry[1], entry[0]);
        }
        return true;
    }

    bool allocate()
    {
        if (header_.pixelOffset >= file_.size())
            return fail(DecodeError::Truncated,
                "the pixel data offset " + std::to_string(header_.pixelOffset) + " lies beyond the file");
        const bool rle = header_.compression == kCompressionRle8 || header_.compression == kCompressionRle4;
        const std::uint64_t width = static_cast<std::uint64_t>(header_.width);
        const std::uint64_t height = static_cast<std::uint64_t>(height_);
        if (!AllocateRaster(
                width, height, limits_, file_.size() - header_.pixelOffset, rle ? kRlePixelsPerByte : 0, outcome_))
            return false;
        if (!rle) {
            stride_ = (width * header_.bitsPerPixel + 31) / 32 * 4;
            if (stride_ * height > file_.size() - header_.pixelOffset) {
                // A file may omit the padding after its last row.
                const std::uint64_t lastRow = (width * header_.bitsPerPixel + 7) / 8;
                if (stride_ * (height - 1) + lastRow > file_.size() - header_.pixelOffset)
                    return fail(DecodeError::Truncated, "the file ends inside the pixel data");
            }
        }
        return true;
    }

    std::uint32_t* rowOfLine(std::uint64_t line)
    {
        // Line 0 is the first row stored in the file.
        const std::uint32_t height = outcome_.raster.height();
        return outcome_.raster.row(
            topDown_ ? static_cast<std::uint32_t>(line) : height - 1 - static_cast<std::uint32_t>(line));
    }

    bool decodeUncompressed()
    {
        const std::uint32_t width = outcome_.raster.width();
        const std::uint16_t bpp = header_.bitsPerPixel;
        for (std::uint64_t line = 0; line < static_cast<std::uint64_t>(height_); ++line) {
            const std::uint8_t* src = file_.data() + header_.pixelOffset + line * stride_;
            std::uint32_t* dst = rowOfLine(line);
            switch (bpp) {
            case 1:
            case 4:
            case 8: {
                const unsigned perByte = 8 / bpp;
                const unsigned mask = (1u << bpp) - 1;
                for (std::uint32_t x = 0; x < width; ++x) {
                    const unsigned shift = 8 - bpp * (x % perByte + 1);
                    dst[x] = palette_[(src[x / perByte] >> shift) & mask];
                }
                break;
            }
            case 16:
                for (std::uint32_t x = 0; x < width; ++x)
                    dst[x] = bitfieldPixel(static_cast<std::uint32_t>(src[2 * x] | (src[2 * x + 1] << 8)));
                break;
            case 24:
                for (std::uint32_t x = 0; x < width; ++x)
                    dst[x] = OpaquePixel(src[3 * x + 2], src[3 * x + 1], src[3 * x]);
                break;
            case 32:
                for (std::uint32_t x = 0; x < width; ++x) {
                    const std::uint8_t* p = src + 4 * x;
                    dst[x] = bitfieldPixel(static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
                        (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24));
                }
                break;
            }
        }
        return true;
    }

    // Straight alpha stays in the top byte until ResolveStraightAlpha; without an alpha mask it is 0xFF.
    std::uint32_t bitfieldPixel(std::uint32_t raw) const
    {
        const std::uint32_t alpha = alphaChannel_.mask != 0 ? alphaChannel_.extract(raw) : 0xFF;
        return (alpha << 24) | (redChannel_.extract(raw) << 16) | (greenChannel_.extract(raw) << 8) |
            blueChannel_.extract(raw);
    }

    bool decodeRle()
    {
        Raster& raster = outcome_.raster;
        const std::uint32_t width = raster.width();
        const std::uint64_t height = raster.height();
        std::fill(raster.data(), raster.data() + std::size_t{width} * raster.height(), kWhite);
        const bool rle4 = header_.compression == kCompressionRle4;
        ByteReader in(file_);
        in.seek(header_.pixelOffset);
        std::uint64_t x = 0, line = 0;
        auto put = [&](unsigned index) {
            if (x < width && line < height)
                rowOfLine(line)[x] = palette_[index];
            ++x;
        };
        while (line < height) {
            std::uint8_t count = 0, value = 0;
            if (!in.u8(count) || !in.u8(value))
                return fail(DecodeError::Truncated, "the RLE data ends at line " + std::to_string(line));
            if (count > 0) {
                for (unsigned i = 0; i < count; ++i)
                    put(rle4 ? ((i % 2 == 0) ? value >> 4 : value & 0x0F) : value);
                continue;
            }
            switch (value) {
            case 0: // end of line
                x = 0;
                ++line;
                break;
            case 1: // end of bitmap
                return true;
            case 2: { // move right and down
                std::uint8_t dx = 0, dy = 0;
                if (!in.u8(dx) || !in.u8(dy))
                    return fail(DecodeError::Truncated, "the RLE data ends inside a move");
                x += dx;
                line += dy;
                break;
            }
            default: { // a literal run of `value` pixels, padded to 16 bits
                const std::size_t bytes = rle4 ? (value + 1u) / 2 : value;
                const std::uint8_t* literal = nullptr;
                if (!in.bytes(bytes, literal) || !in.skip(bytes % 2))
                    return fail(DecodeError::Truncated, "the RLE data ends inside a literal run");
                for (unsigned i = 0; i < value; ++i)
                    put(rle4 ? ((i % 2 == 0) ? literal[i / 2] >> 4 : literal[i / 2] & 0x0F) : literal[i]);
                break;
            }
            }
        }
        return true;
    }

    std::span<const std::uint8_t> file_;
    const DecodeLimits& limits_;
    DecodeOutcome outcome_;
    BmpHeader header_;
    std::size_t paletteOffset_ = 0;
    std::size_t paletteEntrySize_ = 4;
    std::array<std::uint32_t, 256> palette_{};
    Channel redChannel_, greenChannel_, blueChannel_, alphaChannel_;
    bool topDown_ = false;
    std::int64_t height_ = 0;
    std::uint64_t stride_ = 0;
};

} // namespace

DecodeOutcome DecodeBmp(std::span<const std::uint8_t> file, const DecodeLimits& limits)
{
    return BmpDecoder(file, limits).run();
}

} // namespace quorvel::imagekit
