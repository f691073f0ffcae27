/*
 * Decodes a Targa image held in memory into a top-down raster. Run checks the header, steps over
 * the identifier and the colour map, allocates the raster and then decodes the pixels. One
 * ByteReader is handed from step to step, so each must leave it at the start of the next block.
 * The steps return false on failure, and Run then returns m_outcome. LooksLikeTga shares the
 * header checks with the decoder, so recognition and decoding agree on what a valid header is.
 */
#include "imagekit/tga_reader.h"

#include <array>
#include <string>
#include <vector>

#include "imagekit/alpha_resolution.h"
#include "imagekit/byte_reader.h"

namespace quorvel::imagekit {
namespace {

constexpr std::size_t kHeaderSize = 18;

// An RLE type is its raw type plus 8, which is why the header can split the byte: 10 & 0x07 gives
// kTrueColor, and bit 0x08 says RLE.
enum ImageType : std::uint8_t {
    kColorMapped = 1,
    kTrueColor = 2,
    kGrey = 3,
    kRleColorMapped = 9,
    kRleTrueColor = 10,
    kRleGrey = 11,
};

struct TgaHeader {
    std::uint8_t idLength = 0;
    std::uint8_t colorMapType = 0;
    std::uint8_t imageType = 0;
    std::uint16_t mapFirst = 0;
    std::uint16_t mapLength = 0;
    std::uint8_t mapEntryBits = 0;
    std::uint16_t width = 0;
    std::uint16_t height = 0;
    std::uint8_t pixelBits = 0;
    std::uint8_t descriptor = 0;

    std::uint8_t BaseType() const { return imageType & 0x07; }
    bool Rle() const { return (imageType & 0x08) != 0; }
    unsigned AlphaBits() const { return descriptor & 0x0F; }
    bool RightToLeft() const { return (descriptor & 0x10) != 0; }
    bool TopDown() const { return (descriptor & 0x20) != 0; }
};

bool ReadHeader(std::span<const std::uint8_t> file, TgaHeader& h)
{
    ByteReader in(file);
    // Both origin words are read only to move past them; the descriptor bits alone decide where
    // the first pixel goes.
    std::uint16_t origin = 0;
    return in.U8(h.idLength) && in.U8(h.colorMapType) && in.U8(h.imageType) && in.U16le(h.mapFirst) &&
        in.U16le(h.mapLength) && in.U8(h.mapEntryBits) && in.U16le(origin) && in.U16le(origin) && in.U16le(h.width) &&
        in.U16le(h.height) && in.U8(h.pixelBits) && in.U8(h.descriptor);
}

bool ValidMapEntryBits(std::uint8_t bits)
{
    return bits == 15 || bits == 16 || bits == 24 || bits == 32;
}

// Returns an empty string when the header is consistent, otherwise what is wrong with it.
std::string CheckHeader(const TgaHeader& h)
{
    if (h.colorMapType > 1)
        return "colour map type " + std::to_string(h.colorMapType);
    // The whole type byte is compared here, so BaseType() can be relied on later: 17 also has 1 in
    // its low three bits, but is refused by the default case.
    switch (h.imageType) {
    case kColorMapped:
    case kRleColorMapped:
        if (h.colorMapType != 1 || h.mapLength == 0 || !ValidMapEntryBits(h.mapEntryBits))
            return "a colour-mapped image without a valid colour map";
        if (h.pixelBits != 8 && h.pixelBits != 16)
            return std::to_string(h.pixelBits) + "-bit colour indices";
        break;
    case kTrueColor:
    case kRleTrueColor:
        if (h.pixelBits != 15 && h.pixelBits != 16 && h.pixelBits != 24 && h.pixelBits != 32)
            return std::to_string(h.pixelBits) + "-bit true colour";
        break;
    case kGrey:
    case kRleGrey:
        if (h.pixelBits != 8 && h.pixelBits != 16)
            return std::to_string(h.pixelBits) + "-bit grey";
        break;
    default:
        return "image type " + std::to_string(h.imageType);
    }
    // Applies to images that do not use their map too, because ReadColorMap needs the entry size
    // to find where the pixels start.
    if (h.colorMapType == 1 && !ValidMapEntryBits(h.mapEntryBits))
        return std::to_string(h.mapEntryBits) + "-bit colour map entries";
    if (h.width == 0 || h.height == 0)
        return "no pixels (" + std::to_string(h.width) + "x" + std::to_string(h.height) + ")";
    return {};
}

// Converts one stored value (colour, grey or map entry) of `bits` bits to straight ARGB.
std::uint32_t ColorOf(const std::uint8_t* p, unsigned bits, bool grey, bool useAlpha)
{
    if (grey) {
        const std::uint32_t alpha = bits == 16 && useAlpha ? p[1] : 0xFF;
        // The multiplication copies the grey byte into red, green and blue: 0x80 becomes 0x808080.
        return (alpha << 24) | (std::uint32_t{p[0]} * 0x010101u);
    }
    switch (bits) {
    case 15:
    case 16: {
        const unsigned v = p[0] | (p[1] << 8);
        // Repeats the top bits at the bottom so that the full range is reached: 31 becomes 248 | 7
        // = 255, and 16 becomes 128 | 4 = 132.
        const auto widen = [](unsigned five) { return static_cast<std::uint32_t>((five << 3) | (five >> 2)); };
        const std::uint32_t alpha = bits == 16 && useAlpha ? ((v & 0x8000) ? 0xFF : 0) : 0xFF;
        return (alpha << 24) | (widen((v >> 10) & 31) << 16) | (widen((v >> 5) & 31) << 8) | widen(v & 31);
    }
    case 24:
        return OpaquePixel(p[2], p[1], p[0]);
    // Only 32 bits get here, since CheckHeader refuses other sizes. The bytes are stored as blue,
    // green, red, alpha.
    default:
        return (std::uint32_t{useAlpha ? p[3] : std::uint8_t{0xFF}} << 24) | (std::uint32_t{p[2]} << 16) |
            (std::uint32_t{p[1]} << 8) | p[0];
    }
}

// Serves one Run, which moves the outcome away. The file bytes and the limits are referred to, not
// copied, so both must outlive the decoder.
class TgaDecoder : private StepwiseDecoder {
public:
    TgaDecoder(std::span<const std::uint8_t> file, const DecodeLimits& limits) : m_file(file), m_limits(limits) {}

    DecodeOutcome Run()
    {
        if (m_file.size() < kHeaderSize || !ReadHeader(m_file, m_header))
            return Failure(DecodeError::Truncated, "the file is shorter than a Targa header");
        if (const std::string problem = CheckHeader(m_header); !problem.empty())
            return Failure(DecodeError::NotThisFormat, "not a Targa file: " + problem);
        // ReadHeader used a reader of its own, so this one has to be moved past the header first.
        ByteReader in(m_file);
        in.Seek(kHeaderSize);
        if (!in.Skip(m_header.idLength))
            return Failure(DecodeError::Truncated, "the file ends inside the image identifier");
        if (m_header.colorMapType == 1 && !ReadColorMap(in))
            return std::move(m_outcome);

        // Rounds up to whole bytes, so 15-bit pixels take 2.
        const std::size_t bytesPerPixel = (m_header.pixelBits + 7) / 8;
        const std::uint64_t pixels = std::uint64_t{m_header.width} * m_header.height;
        // A raw file holds every pixel; an RLE packet repeats one pixel up to 128 times.
        const std::uint64_t pixelsPerByte = m_header.Rle() ? 128 / (bytesPerPixel + 1) + 1 : 0;
        // For RLE at 24 bits, a 4-byte packet yields up to 128 pixels, 32 per byte; the formula
        // gives 128 / 4 + 1 = 33, the extra one covering divisions that round down. Raw files pass
        // 0 and have their exact length checked next.
        if (!AllocateRaster(m_header.width, m_header.height, m_limits, in.Remaining(), pixelsPerByte, m_outcome))
            return std::move(m_outcome);
        if (!m_header.Rle() && in.Remaining() < pixels * bytesPerPixel)
            return Failure(DecodeError::Truncated, "the file ends inside the pixel data");
        if (!DecodePixels(in, bytesPerPixel))
            return std::move(m_outcome);
        // Until now the top byte holds the straight alpha from ColorOf, so this must follow the
        // last Store.
        ResolveStraightAlpha(m_outcome.raster);
        return std::move(m_outcome);
    }

private:
    bool ReadColorMap(ByteReader& in)
    {
        const std::size_t entryBytes = (m_header.mapEntryBits + 7) / 8;
        const std::uint8_t* entries = nullptr;
        // The bytes are consumed even if the map is not used, as the pixel data begins right after
        // them.
        if (!in.Bytes(std::size_t{m_header.mapLength} * entryBytes, entries))
            return Fail(DecodeError::Truncated, "the file ends inside the colour map");
        if (m_header.BaseType() != kColorMapped)
            return true; // a true-colour file may carry a map it does not use
        const bool useAlpha = m_header.AlphaBits() > 0;
        m_colorMap.resize(m_header.mapLength);
        for (std::size_t i = 0; i < m_colorMap.size(); ++i)
            m_colorMap[i] = ColorOf(entries + i * entryBytes, m_header.mapEntryBits, false, useAlpha);
        return true;
    }

    bool PixelValue(const std::uint8_t* p, std::uint32_t& out)
    {
        if (m_header.BaseType() == kColorMapped) {
            // Indices count from mapFirst, while m_colorMap starts at 0. With mapFirst 16 and 32
            // entries, 16 to 47 are valid. The lower bound is tested first, because the unsigned
            // subtraction would wrap for a smaller index.
            const unsigned index = m_header.pixelBits == 8 ? p[0] : (p[0] | (p[1] << 8));
            if (index < m_header.mapFirst || index - m_header.mapFirst >= m_colorMap.size())
                return Fail(DecodeError::Corrupt, "colour index " + std::to_string(index) + " lies outside the map");
            out = m_colorMap[index - m_header.mapFirst];
            return true;
        }
        out = ColorOf(p, m_header.pixelBits, m_header.BaseType() == kGrey, m_header.AlphaBits() > 0);
        return true;
    }

    void Store(std::uint64_t index, std::uint32_t value)
    {
        const std::uint32_t width = m_header.width;
        const std::uint32_t line = static_cast<std::uint32_t>(index / width);
        std::uint32_t x = static_cast<std::uint32_t>(index % width);
        const std::uint32_t y = m_header.TopDown() ? line : m_header.height - 1u - line;
        if (m_header.RightToLeft())
            x = width - 1 - x;
        m_outcome.raster.Row(y)[x] = value;
    }

    bool DecodePixels(ByteReader& in, std::size_t bytesPerPixel)
    {
        const std::uint64_t total = std::uint64_t{m_header.width} * m_header.height;
        std::uint64_t index = 0;
        // Progress is told once per row, when a packet reaches past this pixel.
        std::uint64_t rowEnd = m_header.width;
        while (index < total) {
            // These defaults make a raw file a series of single literal pixels, so both encodings
            // share the loop below.
            std::uint64_t count = 1;
            bool run = false;
            if (m_header.Rle()) {
                std::uint8_t packet = 0;
                if (!in.U8(packet))
                    return Fail(DecodeError::Truncated, "the RLE data ends at pixel " + std::to_string(index));
                // The top bit marks a run and the low seven bits hold the count less one: 0x83
                // repeats one pixel 4 times, 0x03 is followed by 4 separate pixels.
                run = (packet & 0x80) != 0;
                count = (packet & 0x7F) + 1u;
                if (count > total - index)
                    count = total - index; // a packet running past the last pixel is cut
            }
            for (std::uint64_t i = 0; i < count; ++i) {
                const std::uint8_t* p = nullptr;
                // A run has its pixel stored once, so bytes are taken only at i == 0; afterwards p
                // stays null and m_value is stored again.
                if ((i == 0 || !run) && !in.Bytes(bytesPerPixel, p))
                    return Fail(DecodeError::Truncated, "the pixel data ends at pixel " + std::to_string(index));
                if (p != nullptr && !PixelValue(p, m_value))
                    return false;
                Store(index++, m_value);
            }
            // A packet may cross several rows. With width 10, one that ends at index 35 reports 3
            // rows at once and moves rowEnd to 40.
            if (index >= rowEnd) {
                if (!RowsDone(m_limits, index / m_header.width, m_header.height))
                    return false;
                rowEnd = (index / m_header.width + 1) * m_header.width;
            }
        }
        return true;
    }

    std::span<const std::uint8_t> m_file;
    const DecodeLimits& m_limits;
    TgaHeader m_header;
    // Filled only for colour-mapped images; entry i belongs to colour index mapFirst + i.
    std::vector<std::uint32_t> m_colorMap;
    std::uint32_t m_value = 0;
};

} // namespace

// Looks at nothing beyond the header, so a file accepted here can still fail in DecodeTga as
// truncated or corrupt.
bool LooksLikeTga(std::span<const std::uint8_t> file)
{
    TgaHeader header;
    return file.size() >= kHeaderSize && ReadHeader(file, header) && CheckHeader(header).empty();
}

DecodeOutcome DecodeTga(std::span<const std::uint8_t> file, const DecodeLimits& limits)
{
    return TgaDecoder(file, limits).Run();
}

} // namespace quorvel::imagekit
