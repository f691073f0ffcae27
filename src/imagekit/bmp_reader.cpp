/*
 * Decodes a bitmap held in memory into a raster of 32-bit pixels. DecodeBmp runs one BmpDecoder,
 * which reads the headers into m_header, checks the format and prepares the palette or channels,
 * allocates the raster against the bytes present, and then fills it row by row or from RLE
 * commands. Each step relies on fields set by the ones before it, so their order is fixed. A step
 * that returns false ends the run, and m_outcome is handed back as it stands. Alpha is resolved
 * last, once all pixels are stored.
 */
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

// These sizes count the 4-byte size field itself, which is the first field of the header.
constexpr std::uint32_t kCoreHeaderSize = 12;
constexpr std::uint32_t kInfoHeaderSize = 40;
constexpr std::uint32_t kOs2V2HeaderSize = 64;

// An RLE pair describes at most 255 pixels in 2 bytes.
constexpr std::uint64_t kRlePixelsPerByte = 128;

// The header fields in one form for every header size. The 12-byte header has no compression,
// colour count or masks, so those keep the defaults given here.
struct BmpHeader {
    std::uint32_t pixelOffset = 0;
    std::uint32_t headerSize = 0;
    // Signed 64 bits hold both the unsigned 16-bit and the signed 32-bit sizes found in files, and
    // let CheckFormat negate a height of -2147483648 without overflow.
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

    // Scales the field to 0..255 with rounding: a 5-bit value of 16 has max 31 and gives (16 * 255
    // + 15) / 31 = 132. The product is 64-bit because a mask may cover all 32 bits. An absent
    // channel has max 0 and yields 0, which also avoids dividing by zero.
    std::uint32_t Extract(std::uint32_t pixel) const
    {
        if (max == 0)
            return 0;
        const std::uint32_t value = (pixel & mask) >> shift;
        return static_cast<std::uint32_t>((std::uint64_t{value} * 255 + max / 2) / max);
    }
};

// Derives shift and max from a mask. 0x07E0 gives shift 5 and max 0x3F, and 0x3F & 0x40 is 0, so
// it passes; 0x0500 shifts down to 5, and 5 & 6 is 4, so the gap is found. A zero mask is valid
// and means the channel is absent.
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

// Good for one Run, which moves m_outcome out. It keeps a view of the file and a reference to the
// limits, so both must outlive it.
class BmpDecoder : private StepwiseDecoder {
public:
    BmpDecoder(std::span<const std::uint8_t> file, const DecodeLimits& limits) : m_file(file), m_limits(limits) {}

    DecodeOutcome Run()
    {
        if (!ReadHeaders())
            return std::move(m_outcome);
        if (!CheckFormat())
            return std::move(m_outcome);
        if (!Allocate())
            return std::move(m_outcome);
        const bool decoded = (m_header.compression == kCompressionRle8 || m_header.compression == kCompressionRle4)
            ? DecodeRle()
            : DecodeUncompressed();
        if (!decoded)
            return std::move(m_outcome);
        // Without an alpha mask the stored pixels are already opaque: palette entries are built
        // so, and BitfieldPixel fills in 0xFF. The mask also stays 0 for depths that build no
        // channels.
        if (m_alphaChannel.mask != 0)
            ResolveStraightAlpha(m_outcome.raster);
        return std::move(m_outcome);
    }

private:
    bool ReadHeaders()
    {
        ByteReader in(m_file);
        std::uint16_t magic = 0;
        // Read little-endian, 'B' (0x42) is the low byte and 'M' (0x4D) the high one.
        if (!in.U16le(magic) || magic != 0x4D42)
            return Fail(DecodeError::NotThisFormat, "the file does not start with \"BM\"");
        std::uint32_t ignored = 0;
        if (!in.U32le(ignored) || !in.U32le(ignored) || !in.U32le(m_header.pixelOffset) ||
            !in.U32le(m_header.headerSize))
            return Fail(DecodeError::Truncated, "the file ends inside the file header");
        const std::uint32_t size = m_header.headerSize;
        if (size != kCoreHeaderSize && (size < kInfoHeaderSize || size > 4096))
            return Fail(DecodeError::Corrupt, "unknown bitmap header size " + std::to_string(size));
        // The size field has already been read, hence the 4 less. Once this holds, the fields
        // below are sure to be present (8 bytes for the short header, 36 for the others), so their
        // read results are not checked.
        if (in.Remaining() < size - 4)
            return Fail(DecodeError::Truncated, "the file ends inside the bitmap header");

        // The short header stores unsigned 16-bit dimensions, so such a bitmap is never top-down,
        // and its palette entries have no fourth byte.
        if (size == kCoreHeaderSize) {
            std::uint16_t width = 0, height = 0, planes = 0;
            in.U16le(width);
            in.U16le(height);
            in.U16le(planes);
            in.U16le(m_header.bitsPerPixel);
            m_header.width = width;
            m_header.height = height;
            m_paletteEntrySize = 3;
        } else {
            std::int32_t width = 0, height = 0;
            std::uint16_t planes = 0;
            in.S32le(width);
            in.S32le(height);
            in.U16le(planes);
            in.U16le(m_header.bitsPerPixel);
            in.U32le(m_header.compression);
            in.Skip(12); // image size and resolution: not needed
            in.U32le(m_header.colorsUsed);
            in.Skip(4);
            m_header.width = width;
            m_header.height = height;
            // OS/2 2.x headers use compression 3 and 4 for Huffman and RLE24, which the kit does not read.
            if (size == kOs2V2HeaderSize && m_header.compression >= kCompressionBitfields)
                return Fail(DecodeError::Unsupported,
                    "OS/2 compression method " + std::to_string(m_header.compression) + " is not supported");
            // Headers of 52 bytes and more carry the masks; a 40-byte header is followed by them.
            const bool bitfields =
                m_header.compression == kCompressionBitfields || m_header.compression == kCompressionAlphaBitfields;
            // The header size decides first, so masks may be read here even when the compression
            // does not use them.
            const std::size_t maskCount = size >= 56                 ? 4
                : size >= 52                                         ? 3
                : m_header.compression == kCompressionAlphaBitfields ? 4
                : bitfields                                          ? 3
                                                                     : 0;
            // Offset 54 is right in both cases: it is where a 40-byte header ends and where longer
            // headers hold their masks.
            in.Seek(14 + kInfoHeaderSize);
            for (std::size_t i = 0; i < maskCount; ++i) {
                if (!in.U32le(m_header.masks[i]))
                    return Fail(DecodeError::Truncated, "the file ends inside the colour masks");
            }
            // Masks in a long header count only with a bit-field compression; otherwise
            // CheckFormat replaces them with the default layout.
            m_header.hasMasks = bitfields;
        }
        m_paletteOffset = 14 + size;
        if (size == kInfoHeaderSize && m_header.hasMasks)
            m_paletteOffset += m_header.compression == kCompressionAlphaBitfields ? 16 : 12;
        return true;
    }

    // On success m_height is positive, the depth and compression are a pair the decoders handle,
    // and either the palette or the channels are ready.
    bool CheckFormat()
    {
        const std::uint16_t bpp = m_header.bitsPerPixel;
        const std::uint32_t compression = m_header.compression;
        if (m_header.width <= 0 || m_header.height == 0)
            return Fail(DecodeError::Corrupt,
                "invalid dimensions " + std::to_string(m_header.width) + "x" + std::to_string(m_header.height));
        m_topDown = m_header.height < 0;
        m_height = m_topDown ? -m_header.height : m_header.height;

        switch (compression) {
        case kCompressionRgb:
            if (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 16 && bpp != 24 && bpp != 32)
                return Fail(DecodeError::Corrupt, "invalid bit count " + std::to_string(bpp));
            break;
        case kCompressionRle8:
        case kCompressionRle4:
            if (bpp != (compression == kCompressionRle8 ? 8 : 4))
                return Fail(DecodeError::Corrupt, "RLE compression with " + std::to_string(bpp) + " bits per pixel");
            if (m_topDown)
                return Fail(DecodeError::Corrupt, "an RLE bitmap cannot be stored top-down");
            break;
        case kCompressionBitfields:
        case kCompressionAlphaBitfields:
            if (bpp != 16 && bpp != 32)
                return Fail(DecodeError::Corrupt, "bit fields with " + std::to_string(bpp) + " bits per pixel");
            break;
        default:
            return Fail(DecodeError::Unsupported,
                "compression method " + std::to_string(compression) +
                    " (embedded JPEG/PNG or OS/2 Huffman) is not supported");
        }

        if (bpp == 16 || bpp == 32) {
            if (!m_header.hasMasks) {
                // Uncompressed 16 bits are 5-5-5; uncompressed 32 bits leave the top byte unused.
                m_header.masks = bpp == 16 ? std::array<std::uint32_t, 4>{0x7C00, 0x03E0, 0x001F, 0}
                                           : std::array<std::uint32_t, 4>{0xFF0000, 0xFF00, 0xFF, 0};
            }
            // Same order as the masks: red, green, blue, alpha.
            Channel* channels[4] = {&m_redChannel, &m_greenChannel, &m_blueChannel, &m_alphaChannel};
            for (std::size_t i = 0; i < 4; ++i) {
                // Bits above 15 cannot occur in a 16-bit pixel and would spoil the scale. With
                // 0xFFFFF800 untrimmed, max would be 0x1FFFFF and a full value of 31 would come
                // out as 0; trimmed to 0xF800, max is 31 and it becomes 255.
                if (bpp == 16)
                    m_header.masks[i] &= 0xFFFF;
                if (!MakeChannel(m_header.masks[i], *channels[i]))
                    return Fail(DecodeError::Corrupt, "a colour mask has gaps in it");
            }
        }
        if (bpp <= 8 && !ReadPalette())
            return false;
        return true;
    }

    bool ReadPalette()
    {
        const std::uint32_t maxEntries = 1u << m_header.bitsPerPixel;
        // A colour count of 0 means the full table for the depth. A larger count is cut to what an
        // index can reach, so the loop stays within the 256 entries of m_palette.
        std::uint32_t entries = m_header.colorsUsed == 0 ? maxEntries : std::min(m_header.colorsUsed, maxEntries);
        m_palette.fill(OpaquePixel(0, 0, 0)); // indices past the palette show black, as Windows does
        ByteReader in(m_file);
        if (!in.Seek(m_paletteOffset))
            return Fail(DecodeError::Truncated, "the file ends before the palette");
        for (std::uint32_t i = 0; i < entries; ++i) {
            const std::uint8_t* entry = nullptr;
            if (!in.Bytes(m_paletteEntrySize, entry))
                return Fail(
                    DecodeError::Truncated, "the file ends inside the palette (entry " + std::to_string(i) + ")");
            // Entries are stored blue, green, red; a fourth byte, if there is one, is ignored.
            m_palette[i] = OpaquePixel(entry[2], entry[1], entry[0]);
        }
        return true;
    }

    bool Allocate()
    {
        // Must come first: the subtractions of pixelOffset from the file size below would wrap
        // around if it were larger.
        if (m_header.pixelOffset >= m_file.size())
            return Fail(DecodeError::Truncated,
                "the pixel data offset " + std::to_string(m_header.pixelOffset) + " lies beyond the file");
        const bool rle = m_header.compression == kCompressionRle8 || m_header.compression == kCompressionRle4;
        const std::uint64_t width = static_cast<std::uint64_t>(m_header.width);
        const std::uint64_t height = static_cast<std::uint64_t>(m_height);
        if (!AllocateRaster(
                width, height, m_limits, m_file.size() - m_header.pixelOffset, rle ? kRlePixelsPerByte : 0, m_outcome))
            return false;
        // The length of RLE data is not known from the dimensions, so DecodeRle checks it while
        // reading.
        if (!rle) {
            // Rows are padded to 4 bytes. At 24 bits, 10 pixels take 240 bits: (240 + 31) / 32 * 4
            // gives 32 bytes, of which 30 are pixels. Three such rows need 96 bytes, but 94 are
            // accepted because the last padding may be absent.
            m_stride = (width * m_header.bitsPerPixel + 31) / 32 * 4;
            if (m_stride * height > m_file.size() - m_header.pixelOffset) {
                // A file may omit the padding after its last row.
                const std::uint64_t lastRow = (width * m_header.bitsPerPixel + 7) / 8;
                if (m_stride * (height - 1) + lastRow > m_file.size() - m_header.pixelOffset)
                    return Fail(DecodeError::Truncated, "the file ends inside the pixel data");
            }
        }
        return true;
    }

    std::uint32_t* RowOfLine(std::uint64_t line)
    {
        // Line 0 is the first row stored in the file.
        const std::uint32_t height = m_outcome.raster.Height();
        return m_outcome.raster.Row(
            m_topDown ? static_cast<std::uint32_t>(line) : height - 1 - static_cast<std::uint32_t>(line));
    }

    // Reads through raw pointers without bounds checks, relying on Allocate having proved that
    // every row lies within the file.
    bool DecodeUncompressed()
    {
        const std::uint32_t width = m_outcome.raster.Width();
        const std::uint16_t bpp = m_header.bitsPerPixel;
        for (std::uint64_t line = 0; line < static_cast<std::uint64_t>(m_height); ++line) {
            const std::uint8_t* src = m_file.data() + m_header.pixelOffset + line * m_stride;
            std::uint32_t* dst = RowOfLine(line);
            switch (bpp) {
            case 1:
            case 4:
            case 8: {
                const unsigned perByte = 8 / bpp;
                const unsigned mask = (1u << bpp) - 1;
                for (std::uint32_t x = 0; x < width; ++x) {
                    // The leftmost pixel sits in the highest bits. At 4 bits, x = 0 gives shift 4
                    // and x = 1 gives shift 0; at 1 bit, x = 0 gives shift 7.
                    const unsigned shift = 8 - bpp * (x % perByte + 1);
                    dst[x] = m_palette[(src[x / perByte] >> shift) & mask];
                }
                break;
            }
            case 16:
                for (std::uint32_t x = 0; x < width; ++x)
                    dst[x] = BitfieldPixel(static_cast<std::uint32_t>(src[2 * x] | (src[2 * x + 1] << 8)));
                break;
            case 24:
                // The file order is blue, green, red.
                for (std::uint32_t x = 0; x < width; ++x)
                    dst[x] = OpaquePixel(src[3 * x + 2], src[3 * x + 1], src[3 * x]);
                break;
            case 32:
                for (std::uint32_t x = 0; x < width; ++x) {
                    const std::uint8_t* p = src + 4 * x;
                    dst[x] = BitfieldPixel(static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
                        (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24));
                }
                break;
            }
            if (!RowsDone(m_limits, line + 1, static_cast<std::uint64_t>(m_height)))
                return false;
        }
        return true;
    }

    // Straight alpha stays in the top byte until ResolveStraightAlpha; without an alpha mask it is 0xFF.
    std::uint32_t BitfieldPixel(std::uint32_t raw) const
    {
        const std::uint32_t alpha = m_alphaChannel.mask != 0 ? m_alphaChannel.Extract(raw) : 0xFF;
        return (alpha << 24) | (m_redChannel.Extract(raw) << 16) | (m_greenChannel.Extract(raw) << 8) |
            m_blueChannel.Extract(raw);
    }

    // Runs the RLE commands, two bytes each, with a cursor (x, line) counted in file order. It
    // stops at the end-of-bitmap command or once line reaches the height; data that runs out
    // before either is an error.
    bool DecodeRle()
    {
        Raster& raster = m_outcome.raster;
        const std::uint32_t width = raster.Width();
        const std::uint64_t height = raster.Height();
        // Moves, short lines and an early end leave pixels unwritten, so the raster is filled
        // beforehand.
        std::fill(raster.Data(), raster.Data() + std::size_t{width} * raster.Height(), kWhite);
        const bool rle4 = m_header.compression == kCompressionRle4;
        ByteReader in(m_file);
        // Cannot fail, as Allocate has checked that the offset lies inside the file.
        in.Seek(m_header.pixelOffset);
        std::uint64_t x = 0, line = 0;
        // Pixels beyond the right edge are dropped while x still advances; a run never wraps onto
        // the next line.
        auto put = [&](unsigned index) {
            if (x < width && line < height)
                RowOfLine(line)[x] = m_palette[index];
            ++x;
        };
        while (line < height) {
            std::uint8_t count = 0, value = 0;
            if (!in.U8(count) || !in.U8(value))
                return Fail(DecodeError::Truncated, "the RLE data ends at line " + std::to_string(line));
            // A nonzero count repeats the value. In RLE4 its two nibbles alternate, high first:
            // count 5 with 0x12 gives indices 1, 2, 1, 2, 1.
            if (count > 0) {
                for (unsigned i = 0; i < count; ++i)
                    put(rle4 ? ((i % 2 == 0) ? value >> 4 : value & 0x0F) : value);
                continue;
            }
            // A zero count is an escape, and the second byte selects the command.
            switch (value) {
            case 0: // end of line
                x = 0;
                ++line;
                if (!RowsDone(m_limits, std::min(line, height), height))
                    return false;
                break;
            case 1: // end of bitmap
                // Accepted even when lines remain; they keep the white fill.
                return true;
            case 2: { // move right and down
                std::uint8_t dx = 0, dy = 0;
                if (!in.U8(dx) || !in.U8(dy))
                    return Fail(DecodeError::Truncated, "the RLE data ends inside a move");
                // Both steps are unsigned, so the cursor only moves forward. A step past the last
                // line ends the loop at its next test.
                x += dx;
                line += dy;
                break;
            }
            default: { // a literal run of `value` pixels, padded to 16 bits
                // The value is at least 3 here, since 0 to 2 are commands. Five RLE4 pixels take
                // (5 + 1) / 2 = 3 bytes and one byte of padding, which must be present too.
                const std::size_t bytes = rle4 ? (value + 1u) / 2 : value;
                const std::uint8_t* literal = nullptr;
                if (!in.Bytes(bytes, literal) || !in.Skip(bytes % 2))
                    return Fail(DecodeError::Truncated, "the RLE data ends inside a literal run");
                for (unsigned i = 0; i < value; ++i)
                    put(rle4 ? ((i % 2 == 0) ? literal[i / 2] >> 4 : literal[i / 2] & 0x0F) : literal[i]);
                break;
            }
            }
        }
        return true;
    }

    std::span<const std::uint8_t> m_file;
    const DecodeLimits& m_limits;
    BmpHeader m_header;
    std::size_t m_paletteOffset = 0;
    // Stays 4 unless ReadHeaders finds the 12-byte header.
    std::size_t m_paletteEntrySize = 4;
    // Always 256 entries, so an index of up to 8 bits can be looked up without a check.
    std::array<std::uint32_t, 256> m_palette{};
    Channel m_redChannel, m_greenChannel, m_blueChannel, m_alphaChannel;
    bool m_topDown = false;
    // The row count without its sign, set by CheckFormat; the direction is kept in m_topDown.
    std::int64_t m_height = 0;
    // Bytes from one stored row to the next, padding included; stays 0 for RLE, which has no fixed
    // row length.
    std::uint64_t m_stride = 0;
};

} // namespace

DecodeOutcome DecodeBmp(std::span<const std::uint8_t> file, const DecodeLimits& limits)
{
    return BmpDecoder(file, limits).Run();
}

} // namespace quorvel::imagekit
