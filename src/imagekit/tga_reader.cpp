#include "imagekit/tga_reader.h"

#include <array>
#include <string>
#include <vector>

#include "imagekit/alpha_resolution.h"
#include "imagekit/byte_reader.h"

namespace quorvel::imagekit {
namespace {

constexpr std::size_t kHeaderSize = 18;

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

    std::uint8_t baseType() const { return imageType & 0x07; }
    bool rle() const { return (imageType & 0x08) != 0; }
    unsigned alphaBits() const { return descriptor & 0x0F; }
    bool rightToLeft() const { return (descriptor & 0x10) != 0; }
    bool topDown() const { return (descriptor & 0x20) != 0; }
};

bool ReadHeader(std::span<const std::uint8_t> file, TgaHeader& h)
{
    ByteReader in(file);
    std::uint16_t origin = 0;
    return in.u8(h.idLength) && in.u8(h.colorMapType) && in.u8(h.imageType) && in.u16le(h.mapFirst) &&
        in.u16le(h.mapLength) && in.u8(h.mapEntryBits) && in.u16le(origin) && in.u16le(origin) && in.u16le(h.width) &&
        in.u16le(h.height) && in.u8(h.pixelBits) && in.u8(h.descriptor);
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
        return (alpha << 24) | (std::uint32_t{p[0]} * 0x010101u);
    }
    switch (bits) {
    case 15:
    case 16: {
        const unsigned v = p[0] | (p[1] << 8);
        const auto widen = [](unsigned five) { return static_cast<std::uint32_t>((five << 3) | (five >> 2)); };
        const std::uint32_t alpha = bits == 16 && useAlpha ? ((v & 0x8000) ? 0xFF : 0) : 0xFF;
        return (alpha << 24) | (widen((v >> 10) & 31) << 16) | (widen((v >> 5) & 31) << 8) | widen(v & 31);
    }
    case 24:
        return OpaquePixel(p[2], p[1], p[0]);
    default:
        return (std::uint32_t{useAlpha ? p[3] : std::uint8_t{0xFF}} << 24) | (std::uint32_t{p[2]} << 16) |
            (std::uint32_t{p[1]} << 8) | p[0];
    }
}

class TgaDecoder {
public:
    TgaDecoder(std::span<const std::uint8_t> file, const DecodeLimits& limits) : file_(file), limits_(limits) {}

    DecodeOutcome run()
    {
        if (file_.size() < kHeaderSize || !ReadHeader(file_, header_))
            return Failure(DecodeError::Truncated, "the file is shorter than a Targa header");
        if (const std::string problem = CheckHeader(header_); !problem.empty())
            return Failure(DecodeError::NotThisFormat, "not a Targa file: " + problem);
        ByteReader in(file_);
        in.seek(kHeaderSize);
        if (!in.skip(header_.idLength))
            return Failure(DecodeError::Truncated, "the file ends inside the image identifier");
        if (header_.colorMapType == 1 && !readColorMap(in))
            return std::move(outcome_);

        const std::size_t bytesPerPixel = (header_.pixelBits + 7) / 8;
        const std::uint64_t pixels = std::uint64_t{header_.width} * header_.height;
        // A raw file holds every pixel; an RLE packet repeats one pixel up to 128 times.
        const std::uint64_t pixelsPerByte = header_.rle() ? 128 / (bytesPerPixel + 1) + 1 : 0;
        if (!AllocateRaster(header_.width, header_.height, limits_, in.remaining(), pixelsPerByte, outcome_))
            return std::move(outcome_);
        if (!header_.rle() && in.remaining() < pixels * bytesPerPixel)
            return Failure(DecodeError::Truncated, "the file ends inside the pixel data");
        if (!decodePixels(in, bytesPerPixel))
            return std::move(outcome_);
        ResolveStraightAlpha(outcome_.raster);
        return std::move(outcome_);
    }

private:
    bool fail(DecodeError error, std::string detail)
    {
        outcome_ = Failure(error, std::move(detail));
        return false;
    }

    bool readColorMap(ByteReader& in)
    {
        const std::size_t entryBytes = (header_.mapEntryBits + 7) / 8;
        const std::uint8_t* entries = nullptr;
        if (!in.bytes(std::size_t{header_.mapLength} * entryBytes, entries))
            return fail(DecodeError::Truncated, "the file ends inside the colour map");
        if (header_.baseType() != kColorMapped)
            return true; // a true-colour file may carry a map it does not use
        const bool useAlpha = header_.alphaBits() > 0;
        colorMap_.resize(header_.mapLength);
        for (std::size_t i = 0; i < colorMap_.size(); ++i)
            colorMap_[i] = ColorOf(entries + i * entryBytes, header_.mapEntryBits, false, useAlpha);
        return true;
    }

    bool pixelValue(const std::uint8_t* p, std::uint32_t& out)
    {
        if (header_.baseType() == kColorMapped) {
            const unsigned index = header_.pixelBits == 8 ? p[0] : (p[0] | (p[1] << 8));
            if (index < header_.mapFirst || index - header_.mapFirst >= colorMap_.size())
                return fail(DecodeError::Corrupt, "colour index " + std::to_string(index) + " lies outside the map");
            out = colorMap_[index - header_.mapFirst];
            return true;
        }
        out = ColorOf(p, header_.pixelBits, header_.baseType() == kGrey, header_.alphaBits() > 0);
        return true;
    }

    void store(std::uint64_t index, std::uint32_t value)
    {
        const std::uint32_t width = header_.width;
        const std::uint32_t line = static_cast<std::uint32_t>(index / width);
        std::uint32_t x = static_cast<std::uint32_t>(index % width);
        const std::uint32_t y = header_.topDown() ? line : header_.height - 1u - line;
        if (header_.rightToLeft())
            x = width - 1 - x;
        outcome_.raster.row(y)[x] = value;
    }

    bool decodePixels(ByteReader& in, std::size_t bytesPerPixel)
    {
        const std::uint64_t total = std::uint64_t{header_.width} * header_.height;
        std::uint64_t index = 0;
        while (index < total) {
            std::uint64_t count = 1;
            bool run = false;
            if (header_.rle()) {
                std::uint8_t packet = 0;
                if (!in.u8(packet))
                    return fail(DecodeError::Truncated, "the RLE data ends at pixel " + std::to_string(index));
                run = (packet & 0x80) != 0;
                count = (packet & 0x7F) + 1u;
                if (count > total - index)
                    count = total - index; // a packet running past the last pixel is cut
            }
            for (std::uint64_t i = 0; i < count; ++i) {
                const std::uint8_t* p = nullptr;
                if ((i == 0 || !run) && !in.bytes(bytesPerPixel, p))
                    return fail(DecodeError::Truncated, "the pixel data ends at pixel " + std::to_string(index));
                if (p != nullptr && !pixelValue(p, value_))
                    return false;
                store(index++, value_);
            }
        }
        return true;
    }

    std::span<const std::uint8_t> file_;
    const DecodeLimits& limits_;
    DecodeOutcome outcome_;
    TgaHeader header_;
    std::vector<std::uint32_t> colorMap_;
    std::uint32_t value_ = 0;
};

} // namespace

bool LooksLikeTga(std::span<const std::uint8_t> file)
{
    TgaHeader header;
    return file.size() >= kHeaderSize && ReadHeader(file, header) && CheckHeader(header).empty();
}

DecodeOutcome DecodeTga(std::span<const std::uint8_t> file, const DecodeLimits& limits)
{
    return TgaDecoder(file, limits).run();
}

} // namespace quorvel::imagekit
