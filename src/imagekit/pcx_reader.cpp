#include "imagekit/pcx_reader.h"

#include <array>
#include <string>
#include <vector>

#include "imagekit/alpha_resolution.h"
#include "imagekit/byte_reader.h"

namespace quorvel::imagekit {
namespace {

constexpr std::size_t kHeaderSize = 128;
constexpr std::uint8_t kManufacturer = 0x0A;
constexpr std::size_t kVgaPaletteSize = 769; // the marker byte 0x0C and 256 RGB triples
constexpr std::uint8_t kVgaPaletteMarker = 0x0C;
// One RLE pair gives at most 63 bytes, and one byte of a 1-bit plane holds 8 pixels.
constexpr std::uint64_t kRlePixelsPerByte = 256;
constexpr std::uint64_t kRawPixelsPerByte = 8;

struct PcxHeader {
    std::uint8_t version = 0;
    std::uint8_t encoding = 0;
    std::uint8_t bitsPerPixel = 0;
    std::uint16_t xMin = 0, yMin = 0, xMax = 0, yMax = 0;
    const std::uint8_t* egaPalette = nullptr; // 16 RGB triples
    std::uint8_t planes = 0;
    std::uint16_t bytesPerLine = 0;
    std::uint16_t paletteInfo = 0;
};

std::uint16_t Le16(const std::uint8_t* p)
{
    return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}

bool StartsLikePcx(std::span<const std::uint8_t> file)
{
    if (file.size() < kHeaderSize || file[0] != kManufacturer)
        return false;
    const std::uint8_t version = file[1], encoding = file[2], bits = file[3];
    return (version == 0 || version == 2 || version == 3 || version == 4 || version == 5) && encoding <= 1 &&
        (bits == 1 || bits == 2 || bits == 4 || bits == 8);
}

class PcxDecoder {
public:
    PcxDecoder(std::span<const std::uint8_t> file, const DecodeLimits& limits) : file_(file), limits_(limits) {}

    DecodeOutcome run()
    {
        if (file_.size() < kHeaderSize)
            return Failure(
                file_.empty() || file_[0] != kManufacturer ? DecodeError::NotThisFormat : DecodeError::Truncated,
                "the file is shorter than a PCX header");
        if (!StartsLikePcx(file_))
            return Failure(DecodeError::NotThisFormat, "the file does not start with a PCX header");
        readHeader();
        if (!checkLayout() || !choosePalette())
            return std::move(outcome_);
        const std::uint64_t width = std::uint64_t{header_.xMax} - header_.xMin + 1;
        const std::uint64_t height = std::uint64_t{header_.yMax} - header_.yMin + 1;
        const std::uint64_t dataSize = dataEnd_ - kHeaderSize;
        if (!AllocateRaster(width, height, limits_, dataSize,
                header_.encoding == 1 ? kRlePixelsPerByte : kRawPixelsPerByte, outcome_))
            return std::move(outcome_);
        if (!decodeLines())
            return std::move(outcome_);
        if (hasAlpha_)
            ResolveStraightAlpha(outcome_.raster);
        return std::move(outcome_);
    }

private:
    bool fail(DecodeError error, std::string detail)
    {
        outcome_ = Failure(error, std::move(detail));
        return false;
    }

    void readHeader()
    {
        const std::uint8_t* h = file_.data();
        header_.version = h[1];
        header_.encoding = h[2];
        header_.bitsPerPixel = h[3];
        header_.xMin = Le16(h + 4);
        header_.yMin = Le16(h + 6);
        header_.xMax = Le16(h + 8);
        header_.yMax = Le16(h + 10);
        header_.egaPalette = h + 16;
        header_.planes = h[65];
        header_.bytesPerLine = Le16(h + 66);
        header_.paletteInfo = Le16(h + 68);
    }

    bool checkLayout()
    {
        if (header_.xMax < header_.xMin || header_.yMax < header_.yMin)
            return fail(DecodeError::Corrupt, "the picture window ends before it starts");
        const unsigned bits = header_.bitsPerPixel, planes = header_.planes;
        const bool supported = (bits == 1 && planes >= 1 && planes <= 4) || (bits == 2 && planes == 1) ||
            (bits == 4 && planes == 1) || (bits == 8 && (planes == 1 || planes == 3 || planes == 4));
        if (!supported)
            return fail(DecodeError::Unsupported,
                std::to_string(bits) + " bits in " + std::to_string(planes) +
                    " planes is not a PCX layout the kit reads");
        const std::uint64_t width = std::uint64_t{header_.xMax} - header_.xMin + 1;
        if (std::uint64_t{header_.bytesPerLine} * 8 < width * bits)
            return fail(DecodeError::Corrupt,
                "the scan line of " + std::to_string(header_.bytesPerLine) + " bytes cannot hold " +
                    std::to_string(width) + " pixels");
        return true;
    }

    bool choosePalette()
    {
        dataEnd_ = file_.size();
        const unsigned bits = header_.bitsPerPixel, planes = header_.planes;
        if (bits == 8 && planes == 1) {
            // The 256-colour palette closes the file; only a file marked grey may go without it.
            if (file_.size() >= kHeaderSize + kVgaPaletteSize &&
                file_[file_.size() - kVgaPaletteSize] == kVgaPaletteMarker) {
                dataEnd_ = file_.size() - kVgaPaletteSize;
                const std::uint8_t* rgb = file_.data() + dataEnd_ + 1;
                for (std::size_t i = 0; i < 256; ++i)
                    palette_[i] = OpaquePixel(rgb[3 * i], rgb[3 * i + 1], rgb[3 * i + 2]);
            } else if (header_.paletteInfo == 2) {
                for (std::uint32_t i = 0; i < 256; ++i)
                    palette_[i] = OpaquePixel(i, i, i);
            } else {
                // Decoding the pixels without it would show the picture in wrong colours.
                return fail(DecodeError::Truncated, "the 256-colour palette at the end of the file is missing");
            }
        } else if (bits == 1 && planes == 1) {
            palette_[0] = OpaquePixel(0, 0, 0);
            palette_[1] = kWhite;
        } else if (bits * planes <= 4) {
            for (std::size_t i = 0; i < 16; ++i) {
                const std::uint8_t* rgb = header_.egaPalette + 3 * i;
                palette_[i] = OpaquePixel(rgb[0], rgb[1], rgb[2]);
            }
        }
        hasAlpha_ = bits == 8 && planes == 4;
        return true;
    }

    // Fills `line` with the next scan line of all planes; RLE runs may cross scan lines.
    bool readLine(ByteReader& in, std::vector<std::uint8_t>& line, std::uint32_t y)
    {
        std::size_t filled = 0;
        while (filled < line.size()) {
            if (pendingRun_ > 0) {
                const std::size_t n = std::min<std::size_t>(pendingRun_, line.size() - filled);
                std::fill_n(line.begin() + static_cast<std::ptrdiff_t>(filled), n, pendingValue_);
                filled += n;
                pendingRun_ -= n;
                continue;
            }
            std::uint8_t byte = 0;
            if (in.offset() >= dataEnd_ || !in.u8(byte))
                return fail(DecodeError::Truncated, "the pixel data ends at line " + std::to_string(y));
            if (header_.encoding == 1 && (byte & 0xC0) == 0xC0) {
                if (in.offset() >= dataEnd_ || !in.u8(pendingValue_))
                    return fail(
                        DecodeError::Truncated, "the pixel data ends inside a run at line " + std::to_string(y));
                pendingRun_ = byte & 0x3F;
            } else {
                line[filled++] = byte;
            }
        }
        return true;
    }

    bool decodeLines()
    {
        Raster& raster = outcome_.raster;
        const std::uint32_t width = raster.width();
        const std::size_t stride = header_.bytesPerLine;
        std::vector<std::uint8_t> line(stride * header_.planes);
        ByteReader in(file_);
        in.seek(kHeaderSize);
        const unsigned bits = header_.bitsPerPixel, planes = header_.planes;
        for (std::uint32_t y = 0; y < raster.height(); ++y) {
            if (!readLine(in, line, y))
                return false;
            std::uint32_t* dst = raster.row(y);
            if (bits == 8 && planes >= 3) {
                const std::uint8_t* r = line.data();
                const std::uint8_t* g = r + stride;
                const std::uint8_t* b = g + stride;
                for (std::uint32_t x = 0; x < width; ++x) {
                    const std::uint32_t a = planes == 4 ? b[stride + x] : 0xFF;
                    dst[x] = (a << 24) | (std::uint32_t{r[x]} << 16) | (std::uint32_t{g[x]} << 8) | b[x];
                }
            } else if (planes == 1) {
                const unsigned perByte = 8 / bits, mask = (1u << bits) - 1;
                for (std::uint32_t x = 0; x < width; ++x) {
                    const unsigned shift = 8 - bits * (x % perByte + 1);
                    dst[x] = palette_[(line[x / perByte] >> shift) & mask];
                }
            } else { // 1-bit planes: plane p gives bit p of the colour index
                for (std::uint32_t x = 0; x < width; ++x) {
                    unsigned index = 0;
                    for (unsigned p = 0; p < planes; ++p)
                        index |= ((line[p * stride + x / 8] >> (7 - x % 8)) & 1u) << p;
                    dst[x] = palette_[index];
                }
            }
        }
        return true;
    }

    std::span<const std::uint8_t> file_;
    const DecodeLimits& limits_;
    DecodeOutcome outcome_;
    PcxHeader header_;
    std::array<std::uint32_t, 256> palette_{};
    std::size_t dataEnd_ = 0;
    bool hasAlpha_ = false;
    std::size_t pendingRun_ = 0;
    std::uint8_t pendingValue_ = 0;
};

} // namespace

bool LooksLikePcx(std::span<const std::uint8_t> file)
{
    return StartsLikePcx(file);
}

DecodeOutcome DecodePcx(std::span<const std::uint8_t> file, const DecodeLimits& limits)
{
    return PcxDecoder(file, limits).run();
}

} // namespace quorvel::imagekit
