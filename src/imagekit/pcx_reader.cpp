/*
 * Decodes a PCX picture held in memory into a raster of 32-bit pixels, one scan line at a time.
 * Run checks the header, refuses layouts that the row loops cannot handle, and settles the palette
 * before it allocates the raster, because that choice also fixes where the pixel data ends.
 * ReadLine then expands the bytes of a whole scan line, its planes one after another, and
 * DecodeLines turns them into pixels. A run left over from one line stays in the decoder and opens
 * the next. Past the header check, a failure travels as a false return, with the reason in
 * m_outcome.
 */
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
// A run takes two bytes, so RLE tops out at 63 * 8 / 2 = 252 pixels per byte, within the 256
// above; raw data reaches 8.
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

// Low byte first: 0x80 0x02 gives 0x0280, or 640. Reads two bytes unchecked, so the caller must
// have made sure of the header's length.
std::uint16_t Le16(const std::uint8_t* p)
{
    return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}

// Looks at the first four bytes only, once the file is long enough for a header. Passing does not
// mean the layout can be decoded: CheckLayout decides that.
bool StartsLikePcx(std::span<const std::uint8_t> file)
{
    if (file.size() < kHeaderSize || file[0] != kManufacturer)
        return false;
    const std::uint8_t version = file[1], encoding = file[2], bits = file[3];
    return (version == 0 || version == 2 || version == 3 || version == 4 || version == 5) && encoding <= 1 &&
        (bits == 1 || bits == 2 || bits == 4 || bits == 8);
}

// Serves one file and one call of Run, which moves the outcome out and leaves the run state used
// up. The file is a view and the limits a reference, so both must outlive the decoder.
class PcxDecoder : private StepwiseDecoder {
public:
    PcxDecoder(std::span<const std::uint8_t> file, const DecodeLimits& limits) : m_file(file), m_limits(limits) {}

    DecodeOutcome Run()
    {
        // A short file that begins with the right byte counts as a PCX cut off; an empty one, or
        // one with another first byte, as a different format.
        if (m_file.size() < kHeaderSize)
            return Failure(
                m_file.empty() || m_file[0] != kManufacturer ? DecodeError::NotThisFormat : DecodeError::Truncated,
                "the file is shorter than a PCX header");
        if (!StartsLikePcx(m_file))
            return Failure(DecodeError::NotThisFormat, "the file does not start with a PCX header");
        ReadHeader();
        // CheckLayout goes first: the subtractions below would wrap round if a maximum lay under
        // its minimum. ChoosePalette sets m_dataEnd, which the data size needs.
        if (!CheckLayout() || !ChoosePalette())
            return std::move(m_outcome);
        const std::uint64_t width = std::uint64_t{m_header.xMax} - m_header.xMin + 1;
        const std::uint64_t height = std::uint64_t{m_header.yMax} - m_header.yMin + 1;
        const std::uint64_t dataSize = m_dataEnd - kHeaderSize;
        if (!AllocateRaster(width, height, m_limits, dataSize,
                m_header.encoding == 1 ? kRlePixelsPerByte : kRawPixelsPerByte, m_outcome))
            return std::move(m_outcome);
        if (!DecodeLines())
            return std::move(m_outcome);
        // Waits until the rows are all written, since it works on the whole raster.
        if (m_hasAlpha)
            ResolveStraightAlpha(m_outcome.raster);
        return std::move(m_outcome);
    }

private:
    void ReadHeader()
    {
        const std::uint8_t* h = m_file.data();
        m_header.version = h[1];
        m_header.encoding = h[2];
        m_header.bitsPerPixel = h[3];
        m_header.xMin = Le16(h + 4);
        m_header.yMin = Le16(h + 6);
        m_header.xMax = Le16(h + 8);
        m_header.yMax = Le16(h + 10);
        // Points into the file rather than copying.
        m_header.egaPalette = h + 16;
        m_header.planes = h[65];
        m_header.bytesPerLine = Le16(h + 66);
        m_header.paletteInfo = Le16(h + 68);
    }

    bool CheckLayout()
    {
        if (m_header.xMax < m_header.xMin || m_header.yMax < m_header.yMin)
            return Fail(DecodeError::Corrupt, "the picture window ends before it starts");
        // These combinations are the ones DecodeLines has a branch for; a new one needs a branch
        // there and a palette choice below.
        const unsigned bits = m_header.bitsPerPixel, planes = m_header.planes;
        const bool supported = (bits == 1 && planes >= 1 && planes <= 4) || (bits == 2 && planes == 1) ||
            (bits == 4 && planes == 1) || (bits == 8 && (planes == 1 || planes == 3 || planes == 4));
        if (!supported)
            return Fail(DecodeError::Unsupported,
                std::to_string(bits) + " bits in " + std::to_string(planes) +
                    " planes is not a PCX layout the kit reads");
        const std::uint64_t width = std::uint64_t{m_header.xMax} - m_header.xMin + 1;
        // Per plane: 640 pixels of 1 bit need 80 bytes. This keeps the column lookups in
        // DecodeLines inside their own plane.
        if (std::uint64_t{m_header.bytesPerLine} * 8 < width * bits)
            return Fail(DecodeError::Corrupt,
                "the scan line of " + std::to_string(m_header.bytesPerLine) + " bytes cannot hold " +
                    std::to_string(width) + " pixels");
        return true;
    }

    bool ChoosePalette()
    {
        m_dataEnd = m_file.size();
        const unsigned bits = m_header.bitsPerPixel, planes = m_header.planes;
        if (bits == 8 && planes == 1) {
            // The 256-colour palette closes the file; only a file marked grey may go without it.
            if (m_file.size() >= kHeaderSize + kVgaPaletteSize &&
                m_file[m_file.size() - kVgaPaletteSize] == kVgaPaletteMarker) {
                // Pixel data stops at the marker, so a short picture cannot run on into the
                // palette; the + 1 below steps over the marker.
                m_dataEnd = m_file.size() - kVgaPaletteSize;
                const std::uint8_t* rgb = m_file.data() + m_dataEnd + 1;
                for (std::size_t i = 0; i < 256; ++i)
                    m_palette[i] = OpaquePixel(rgb[3 * i], rgb[3 * i + 1], rgb[3 * i + 2]);
            } else if (m_header.paletteInfo == 2) {
                for (std::uint32_t i = 0; i < 256; ++i)
                    m_palette[i] = OpaquePixel(i, i, i);
            } else {
                // Decoding the pixels without it would show the picture in wrong colours.
                return Fail(DecodeError::Truncated, "the 256-colour palette at the end of the file is missing");
            }
        } else if (bits == 1 && planes == 1) {
            // Two colours are fixed here, and the palette in the header is not consulted.
            m_palette[0] = OpaquePixel(0, 0, 0);
            m_palette[1] = kWhite;
        } else if (bits * planes <= 4) {
            // Covers 2 to 4 one-bit planes and single planes of 2 or 4 bits, whose index is at
            // most 15.
            for (std::size_t i = 0; i < 16; ++i) {
                const std::uint8_t* rgb = m_header.egaPalette + 3 * i;
                m_palette[i] = OpaquePixel(rgb[0], rgb[1], rgb[2]);
            }
        }
        m_hasAlpha = bits == 8 && planes == 4;
        return true;
    }

    // Fills `line` with the next scan line of all planes; RLE runs may cross scan lines.
    bool ReadLine(ByteReader& in, std::vector<std::uint8_t>& line, std::uint32_t y)
    {
        std::size_t filled = 0;
        while (filled < line.size()) {
            if (m_pendingRun > 0) {
                // A run of 63 with 10 bytes left in the line fills those 10 and keeps 53 for the
                // next call.
                const std::size_t n = std::min<std::size_t>(m_pendingRun, line.size() - filled);
                std::fill_n(line.begin() + static_cast<std::ptrdiff_t>(filled), n, m_pendingValue);
                filled += n;
                m_pendingRun -= n;
                continue;
            }
            std::uint8_t byte = 0;
            if (in.Offset() >= m_dataEnd || !in.U8(byte))
                return Fail(DecodeError::Truncated, "the pixel data ends at line " + std::to_string(y));
            // With RLE, two set top bits mark a run: 0xC5 0x07 stands for five bytes of 0x07. 0xC0
            // has a count of 0, so its value byte is consumed and nothing is written. Raw files
            // take each byte as it is.
            if (m_header.encoding == 1 && (byte & 0xC0) == 0xC0) {
                if (in.Offset() >= m_dataEnd || !in.U8(m_pendingValue))
                    return Fail(
                        DecodeError::Truncated, "the pixel data ends inside a run at line " + std::to_string(y));
                m_pendingRun = byte & 0x3F;
            } else {
                line[filled++] = byte;
            }
        }
        return true;
    }

    bool DecodeLines()
    {
        Raster& raster = m_outcome.raster;
        const std::uint32_t width = raster.Width();
        const std::size_t stride = m_header.bytesPerLine;
        // Holds every plane of one line, each `stride` bytes long. The stride may exceed what the
        // width needs; the loops below never look at that padding.
        std::vector<std::uint8_t> line(stride * m_header.planes);
        ByteReader in(m_file);
        in.Seek(kHeaderSize);
        const unsigned bits = m_header.bitsPerPixel, planes = m_header.planes;
        for (std::uint32_t y = 0; y < raster.Height(); ++y) {
            if (!ReadLine(in, line, y))
                return false;
            std::uint32_t* dst = raster.Row(y);
            if (bits == 8 && planes >= 3) {
                const std::uint8_t* r = line.data();
                const std::uint8_t* g = r + stride;
                const std::uint8_t* b = g + stride;
                for (std::uint32_t x = 0; x < width; ++x) {
                    // The fourth plane starts one stride after blue.
                    const std::uint32_t a = planes == 4 ? b[stride + x] : 0xFF;
                    dst[x] = (a << 24) | (std::uint32_t{r[x]} << 16) | (std::uint32_t{g[x]} << 8) | b[x];
                }
            } else if (planes == 1) {
                const unsigned perByte = 8 / bits, mask = (1u << bits) - 1;
                for (std::uint32_t x = 0; x < width; ++x) {
                    // The leftmost pixel sits in the highest bits. With 2 bits, x = 5 is the
                    // second pixel of byte 1, so the shift is 8 - 2 * 2 = 4; with 8 bits it is 0.
                    const unsigned shift = 8 - bits * (x % perByte + 1);
                    dst[x] = m_palette[(line[x / perByte] >> shift) & mask];
                }
            } else { // 1-bit planes: plane p gives bit p of the colour index
                // For x = 10 the bit is bit 5 of byte 1 in each plane; bits 1, 0, 1, 0 from planes
                // 0 to 3 make index 5.
                for (std::uint32_t x = 0; x < width; ++x) {
                    unsigned index = 0;
                    for (unsigned p = 0; p < planes; ++p)
                        index |= ((line[p * stride + x / 8] >> (7 - x % 8)) & 1u) << p;
                    dst[x] = m_palette[index];
                }
            }
            if (!RowsDone(m_limits, y + 1u, raster.Height()))
                return false;
        }
        return true;
    }

    std::span<const std::uint8_t> m_file;
    const DecodeLimits& m_limits;
    PcxHeader m_header;
    std::array<std::uint32_t, 256> m_palette{};
    // Offset in the file just past the pixel data, set by ChoosePalette.
    std::size_t m_dataEnd = 0;
    bool m_hasAlpha = false;
    // Bytes of the current run still to be written, kept between calls of ReadLine.
    std::size_t m_pendingRun = 0;
    std::uint8_t m_pendingValue = 0;
};

} // namespace

bool LooksLikePcx(std::span<const std::uint8_t> file)
{
    return StartsLikePcx(file);
}

DecodeOutcome DecodePcx(std::span<const std::uint8_t> file, const DecodeLimits& limits)
{
    return PcxDecoder(file, limits).Run();
}

} // namespace quorvel::imagekit
