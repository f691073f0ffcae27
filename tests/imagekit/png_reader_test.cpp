// The PNG reader takes the samples as they are in the file and makes the pixels itself. libpng's own
// expansion (palette, grey, tRNS to alpha), 16-bit scaling and grey-to-RGB transformations, composited
// over white, are the reference: generated pictures of every colour type and depth, interlaced or not,
// and every PNG of the fixtures and the fuzz corpus must decode to exactly the reference's pixels.
#include <algorithm>
#include <csetjmp>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>
#include <zlib.h>

#include <gtest/gtest.h>
#include <png.h>

#include "imagekit/png_reader.h"
#include "imagekit/png_samples.h"
#include "reference_pictures.h"

namespace quorvel::imagekit::test {
namespace {

using Bytes = std::vector<std::uint8_t>;

// ------------------------------------------------------------------ the reference decoder

struct MemoryInput {
    const Bytes* file;
    std::size_t offset;
};

void ReadFromMemory(png_structp png, png_bytep out, png_size_t length)
{
    auto* input = static_cast<MemoryInput*>(png_get_io_ptr(png));
    if (length > input->file->size() - input->offset)
        png_error(png, "truncated");
    std::memcpy(out, input->file->data() + input->offset, length);
    input->offset += length;
}

void IgnoreWarning(png_structp, png_const_charp)
{}

// Expands every pixel to 8-bit RGBA in libpng, in byte order R G B A, interlaced files included.
bool DecodeToRgba(png_structp png, png_infop info, std::vector<png_byte>& rgba, png_uint_32& width, png_uint_32& height)
{
    if (setjmp(png_jmpbuf(png)))
        return false;
    png_set_keep_unknown_chunks(png, PNG_HANDLE_CHUNK_NEVER, nullptr, 0);
    png_read_info(png, info);
    width = png_get_image_width(png, info);
    height = png_get_image_height(png, info);
    png_set_expand(png);
    png_set_scale_16(png);
    png_set_gray_to_rgb(png);
    png_set_add_alpha(png, 0xFF, PNG_FILLER_AFTER);
    const int passes = png_set_interlace_handling(png);
    png_read_update_info(png, info);
    rgba.assign(std::size_t{width} * height * 4, 0);
    for (int pass = 0; pass < passes; ++pass) {
        for (png_uint_32 y = 0; y < height; ++y)
            png_read_row(png, rgba.data() + std::size_t{y} * width * 4, nullptr);
    }
    return true;
}

// The pixels libpng's transformations give, or nothing when libpng refuses the file.
std::optional<std::vector<std::uint32_t>> ReferenceDecode(const Bytes& file)
{
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, IgnoreWarning);
    png_infop info = png_create_info_struct(png);
    MemoryInput input{&file, 0};
    png_set_read_fn(png, &input, ReadFromMemory);
    std::vector<png_byte> rgba;
    png_uint_32 width = 0, height = 0;
    const bool ok =
        file.size() >= 8 && png_sig_cmp(file.data(), 0, 8) == 0 && DecodeToRgba(png, info, rgba, width, height);
    png_destroy_read_struct(&png, &info, nullptr);
    if (!ok)
        return std::nullopt;
    std::vector<std::uint32_t> pixels(std::size_t{width} * height);
    for (std::size_t i = 0; i < pixels.size(); ++i) {
        const png_byte* p = &rgba[4 * i];
        pixels[i] = p[3] == 255 ? OpaquePixel(p[0], p[1], p[2]) : OverWhite(p[0], p[1], p[2], p[3]);
    }
    return pixels;
}

// The reader and the reference agree: both refuse the file, or both give the same pixels.
void ExpectSameAsReference(const Bytes& file, const std::string& what)
{
    const DecodeOutcome outcome = DecodePng(file, DecodeLimits{});
    const auto reference = ReferenceDecode(file);
    ASSERT_EQ(outcome.Ok(), reference.has_value()) << what << ": " << outcome.detail;
    if (!reference)
        return;
    const std::size_t count = std::size_t{outcome.raster.Width()} * outcome.raster.Height();
    ASSERT_EQ(count, reference->size()) << what;
    for (std::size_t i = 0; i < count; ++i) {
        ASSERT_EQ(outcome.raster.Data()[i], (*reference)[i])
            << what << ": pixel " << i % outcome.raster.Width() << "," << i / outcome.raster.Width();
    }
}

// ------------------------------------------------------------------ writing test files by hand

void AppendBigEndian(Bytes& out, std::uint32_t value)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<std::uint8_t>(value >> shift));
}

void AppendChunk(Bytes& out, const char* type, const Bytes& data)
{
    AppendBigEndian(out, static_cast<std::uint32_t>(data.size()));
    const std::size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    AppendBigEndian(out, static_cast<std::uint32_t>(crc32(0, out.data() + start, static_cast<uInt>(data.size() + 4))));
}

Bytes Compress(const Bytes& raw)
{
    uLongf size = compressBound(static_cast<uLong>(raw.size()));
    Bytes out(size);
    EXPECT_EQ(compress(out.data(), &size, raw.data(), static_cast<uLong>(raw.size())), Z_OK);
    out.resize(size);
    return out;
}

constexpr int kChannels[7] = {1, 0, 3, 1, 2, 0, 4};

struct PngLayout {
    std::uint32_t width;
    std::uint32_t height;
    int depth;
    int colorType;
    bool interlaced;
    Bytes extraChunks; // whole chunks between IHDR and IDAT (PLTE, tRNS, gAMA...)
};

Bytes AssemblePng(const PngLayout& layout, const Bytes& raw);

// `samples` holds width * height * channels values; the rows are written without filtering, pass by
// pass when interlaced, sub-byte samples packed from the high bits down.
Bytes WritePng(const PngLayout& layout, const std::vector<std::uint16_t>& samples)
{
    const int channels = kChannels[layout.colorType];
    Bytes raw;
    const auto appendLine = [&](std::uint32_t y, std::uint32_t x0, std::uint32_t dx) {
        if (x0 >= layout.width)
            return;
        raw.push_back(0);
        int bits = 0;
        std::uint32_t pending = 0;
        for (std::uint32_t x = x0; x < layout.width; x += dx) {
            for (int c = 0; c < channels; ++c) {
                const std::uint16_t v = samples[(std::size_t{y} * layout.width + x) * channels + c];
                if (layout.depth == 16) {
                    raw.push_back(static_cast<std::uint8_t>(v >> 8));
                    raw.push_back(static_cast<std::uint8_t>(v));
                } else {
                    pending = (pending << layout.depth) | v;
                    bits += layout.depth;
                    if (bits == 8) {
                        raw.push_back(static_cast<std::uint8_t>(pending));
                        pending = 0;
                        bits = 0;
                    }
                }
            }
        }
        if (bits > 0)
            raw.push_back(static_cast<std::uint8_t>(pending << (8 - bits)));
    };
    if (layout.interlaced) {
        constexpr std::uint32_t kPasses[7][4] = {
            {0, 0, 8, 8}, {4, 0, 8, 8}, {0, 4, 4, 8}, {2, 0, 4, 4}, {0, 2, 2, 4}, {1, 0, 2, 2}, {0, 1, 1, 2}};
        for (const auto& p : kPasses) {
            for (std::uint32_t y = p[1]; y < layout.height; y += p[3])
                appendLine(y, p[0], p[2]);
        }
    } else {
        for (std::uint32_t y = 0; y < layout.height; ++y)
            appendLine(y, 0, 1);
    }
    return AssemblePng(layout, raw);
}

// The file around `raw`, the filtered rows as deflate will hold them.
Bytes AssemblePng(const PngLayout& layout, const Bytes& raw)
{
    Bytes file = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    Bytes header;
    AppendBigEndian(header, layout.width);
    AppendBigEndian(header, layout.height);
    header.insert(header.end(),
        {static_cast<std::uint8_t>(layout.depth), static_cast<std::uint8_t>(layout.colorType), 0, 0,
            static_cast<std::uint8_t>(layout.interlaced ? 1 : 0)});
    AppendChunk(file, "IHDR", header);
    file.insert(file.end(), layout.extraChunks.begin(), layout.extraChunks.end());
    AppendChunk(file, "IDAT", Compress(raw));
    AppendChunk(file, "IEND", {});
    return file;
}

// A small deterministic generator (xorshift), so that every run tests the same pictures.
class Samples {
public:
    std::uint32_t Next()
    {
        m_state ^= m_state << 13;
        m_state ^= m_state >> 17;
        m_state ^= m_state << 5;
        return m_state;
    }

private:
    std::uint32_t m_state = 2463534242u;
};

Bytes TwoByteValues(std::initializer_list<std::uint16_t> values)
{
    Bytes out;
    for (const std::uint16_t v : values) {
        out.push_back(static_cast<std::uint8_t>(v >> 8));
        out.push_back(static_cast<std::uint8_t>(v));
    }
    return out;
}

// One picture per variant: random samples, with a few taken from a small set so that the transparent
// colour of tRNS, the extremes and (for palettes) indices past a short palette all occur.
Bytes MakeVariant(int colorType, int depth, bool interlaced, std::uint32_t width, std::uint32_t height, int variant)
{
    Samples random;
    const std::uint32_t max = (1u << depth) - 1;
    const int channels = kChannels[colorType];
    std::vector<std::uint16_t> samples(std::size_t{width} * height * channels);
    for (std::size_t i = 0; i < samples.size(); ++i) {
        const std::uint32_t r = random.Next();
        const std::uint32_t pick[4] = {0, max, max / 2, r % (max + 1)};
        samples[i] = static_cast<std::uint16_t>((r >> 8) % 3 == 0 ? pick[(r >> 12) % 4] : (r >> 4) % (max + 1));
    }
    PngLayout layout{width, height, depth, colorType, interlaced, {}};
    // Grey and RGB: the first pixel's colour is transparent; variant 2 also sets bits above the depth,
    // which libpng ignores for 8 bits and fewer.
    const std::uint16_t above = variant == 2 && depth < 16 ? 0x100 : 0;
    if (colorType == 0 && variant > 0)
        AppendChunk(layout.extraChunks, "tRNS", TwoByteValues({static_cast<std::uint16_t>(samples[0] | above)}));
    if (colorType == 2 && variant > 0) {
        AppendChunk(layout.extraChunks, "tRNS",
            TwoByteValues({static_cast<std::uint16_t>(samples[0] | above),
                static_cast<std::uint16_t>(samples[1] | above), static_cast<std::uint16_t>(samples[2] | above)}));
    }
    if (colorType == 3) {
        // Variant 1: a palette of a third of the indices (the others are black); both: tRNS for some.
        const std::uint32_t entries = variant == 1 ? (max + 1) / 3 + 1 : max + 1;
        Bytes palette(3 * entries), alpha(entries / 2 + 1);
        for (auto& b : palette)
            b = static_cast<std::uint8_t>(random.Next());
        for (std::size_t i = 0; i < alpha.size(); ++i)
            alpha[i] = static_cast<std::uint8_t>(i % 3 == 0 ? 0 : i % 3 == 1 ? 255 : random.Next());
        AppendChunk(layout.extraChunks, "PLTE", palette);
        AppendChunk(layout.extraChunks, "tRNS", alpha);
    }
    // A gamma and an sRGB chunk change nothing: the reader leaves the samples uncorrected.
    if (variant == 1)
        AppendChunk(layout.extraChunks, "gAMA", {0, 0, 0x86, 0xA0});
    return WritePng(layout, samples);
}

struct ColourCase {
    int colorType;
    int depth;
};

const ColourCase kColourCases[] = {
    {0, 1}, {0, 2}, {0, 4}, {0, 8}, {0, 16}, // grey
    {2, 8}, {2, 16}, // RGB
    {3, 1}, {3, 2}, {3, 4}, {3, 8}, // palette
    {4, 8}, {4, 16}, // grey + alpha
    {6, 8}, {6, 16}, // RGBA
};

std::string Name(const ColourCase& c)
{
    return "type " + std::to_string(c.colorType) + " depth " + std::to_string(c.depth);
}

void PrintTo(const ColourCase& c, std::ostream* os)
{
    *os << Name(c);
}

class PngColourTypes : public ::testing::TestWithParam<ColourCase> {};

// Sizes that leave some Adam7 passes empty (1x1, 3x2), cut each pass's grid (13x9), and give the
// 8-bit RGB shuffle rows both longer and shorter than its 16-byte loads.
TEST_P(PngColourTypes, DecodeAsLibpngExpandsThem)
{
    const ColourCase c = GetParam();
    const std::uint32_t sizes[][2] = {{1, 1}, {3, 2}, {5, 3}, {13, 9}, {37, 4}};
    for (const bool interlaced : {false, true}) {
        for (const auto& size : sizes) {
            for (int variant = 0; variant < 3; ++variant) {
                const std::string what = Name(c) + (interlaced ? " interlaced " : " ") + std::to_string(size[0]) + "x" +
                    std::to_string(size[1]) + " variant " + std::to_string(variant);
                const Bytes file = MakeVariant(c.colorType, c.depth, interlaced, size[0], size[1], variant);
                ASSERT_TRUE(DecodePng(file, DecodeLimits{}).Ok()) << what;
                ExpectSameAsReference(file, what);
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Png, PngColourTypes, ::testing::ValuesIn(kColourCases), [](const ::testing::TestParamInfo<ColourCase>& info) {
        return "Type" + std::to_string(info.param.colorType) + "Depth" + std::to_string(info.param.depth);
    });

// Every 16-bit value, as grey and as grey + alpha, rounds to 8 bits as libpng's scaling does.
TEST(PngReader, RoundsEvery16BitValueAsLibpng)
{
    std::vector<std::uint16_t> grey(65536), greyAlpha(2 * 65536);
    for (std::uint32_t v = 0; v < 65536; ++v) {
        grey[v] = static_cast<std::uint16_t>(v);
        greyAlpha[2 * v] = static_cast<std::uint16_t>(v);
        greyAlpha[2 * v + 1] = static_cast<std::uint16_t>(v * 251); // every alpha, in another order
    }
    ExpectSameAsReference(WritePng({256, 256, 16, 0, false, {}}, grey), "grey");
    ExpectSameAsReference(WritePng({256, 256, 16, 4, false, {}}, greyAlpha), "grey + alpha");
    EXPECT_EQ(ScaleSample16(0x80, 0x7F), 0x80u);
    EXPECT_EQ(ScaleSample16(0x80, 0x80), 0x80u);
    EXPECT_EQ(ScaleSample16(0xFF, 0x7F), 0xFFu);
    EXPECT_EQ(ScaleSample16(0x00, 0x80), 0x00u);
    EXPECT_EQ(ScaleSample16(0x00, 0x81), 0x01u);
}

// ------------------------------------------------------------------ the converter on its own

// Hand-made rows whose pixels are worked out here, not by libpng.
TEST(PngSampleConverter, WidensGreyAndAppliesTheTransparentColour)
{
    PngSampleFormat format;
    format.colorType = 0;
    format.bitDepth = 2;
    format.hasTransparentColour = true;
    format.transparentGrey = 0x0101; // only the low 2 bits count: level 1 is transparent
    const PngSampleConverter converter(format);
    const std::uint8_t row[] = {0b00'01'10'11, 0b11'00'00'00};
    std::uint32_t out[5] = {};
    converter.Convert(row, 5, out);
    EXPECT_EQ(out[0], Grey(0));
    EXPECT_EQ(out[1], kWhitePixel);
    EXPECT_EQ(out[2], Grey(0xAA));
    EXPECT_EQ(out[3], Grey(0xFF));
    EXPECT_EQ(out[4], Grey(0xFF)); // the second byte
}

TEST(PngSampleConverter, CompositesAlphaOverWhite)
{
    PngSampleFormat format;
    format.colorType = 6;
    format.bitDepth = 16;
    const PngSampleConverter converter(format);
    // Red at alpha 0x8000 (128 after scaling), then opaque blue.
    const std::uint8_t row[] = {0xFF, 0xFF, 0, 0, 0, 0, 0x80, 0x00, 0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF};
    std::uint32_t out[2] = {};
    converter.Convert(row, 2, out);
    EXPECT_EQ(out[0], 0xFFFF7F7Fu);
    EXPECT_EQ(out[1], kBlue);
}

// The shuffle takes 16 pixels at a time and the rest go one by one: rows shorter than, equal to and
// longer than a block, each pixel in its place and nothing written past the row.
TEST(PngSampleConverter, ConvertsRgbRowsOfAnyLength)
{
    PngSampleFormat format;
    format.colorType = 2;
    const PngSampleConverter converter(format);
    for (const std::uint32_t length : {1u, 7u, 16u, 37u}) {
        std::vector<std::uint8_t> row;
        for (std::uint32_t i = 0; i < length; ++i)
            row.insert(row.end(),
                {static_cast<std::uint8_t>(i), static_cast<std::uint8_t>(100 + i),
                    static_cast<std::uint8_t>(200 + i / 2)});
        std::vector<std::uint32_t> out(length + 1, 0x12345678u);
        converter.Convert(row.data(), length, out.data());
        for (std::uint32_t i = 0; i < length; ++i)
            EXPECT_EQ(out[i], OpaquePixel(i, 100 + i, 200 + i / 2)) << "pixel " << i << " of " << length;
        EXPECT_EQ(out[length], 0x12345678u) << length;
    }
}

// ------------------------------------------------------------------ the corpora and damaged files

std::vector<std::filesystem::path> PngCorpus()
{
    std::vector<std::filesystem::path> files;
    for (const char* folder :
        {QUORVEL_IMAGE_DATA_DIR, QUORVEL_IMAGE_DATA_DIR "/crashers/png", QUORVEL_PNG_CORPUS_DIR}) {
        std::error_code code;
        for (const auto& entry : std::filesystem::directory_iterator(folder, code)) {
            const std::string name = entry.path().filename().string();
            if (entry.is_regular_file() && name != "MUST_LOAD" &&
                (entry.path().extension() == ".png" || std::string(folder) != QUORVEL_IMAGE_DATA_DIR))
                files.push_back(entry.path());
        }
    }
    return files;
}

Bytes ReadFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Every PNG fixture and fuzz input, whole and cut at every length: the same pixels, or refused by both.
TEST(PngReader, DecodesTheCorporaAsTheReference)
{
    const auto files = PngCorpus();
    ASSERT_GE(files.size(), 20u) << "the fixtures and the fuzz corpus were not found";
    for (const auto& path : files) {
        const Bytes whole = ReadFile(path);
        for (std::size_t keep = 0; keep <= whole.size(); keep += whole.size() > 4096 ? 97 : 1) {
            ExpectSameAsReference(Bytes(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(keep)),
                path.filename().string() + " cut to " + std::to_string(keep));
            if (HasFatalFailure())
                return;
        }
    }
}

// A chunk's data changed after it was written: its CRC is mended, so only the deflate stream's own
// checks (and the header's) can find the fault.
Bytes ChangeByte(Bytes file, std::size_t offset, std::uint8_t mask)
{
    std::size_t chunk = 8;
    while (chunk + 12 <= file.size()) {
        const std::uint32_t length = (std::uint32_t{file[chunk]} << 24) | (std::uint32_t{file[chunk + 1]} << 16) |
            (std::uint32_t{file[chunk + 2]} << 8) | file[chunk + 3];
        if (offset >= chunk + 8 && offset < chunk + 8 + length) {
            file[offset] ^= mask;
            const auto crc = static_cast<std::uint32_t>(crc32(0, file.data() + chunk + 4, length + 4));
            for (int i = 0; i < 4; ++i)
                file[chunk + 8 + length + i] = static_cast<std::uint8_t>(crc >> (24 - 8 * i));
            break;
        }
        chunk += 12 + length;
    }
    return file;
}

// Interlaced and palette files with one bit or byte of their header, palette or data changed.
TEST(PngReader, DecodesChangedFilesAsTheReference)
{
    for (const char* name : {"png_interlaced.png", "png_palette_trns.png", "png_grey_1bit.png", "png_rgb16.png"}) {
        const Bytes whole = ReadFixture(name);
        for (std::size_t offset = 8; offset < whole.size(); ++offset) {
            for (const std::uint8_t mask : {0x01, 0x80, 0xFF}) {
                ExpectSameAsReference(ChangeByte(whole, offset, mask),
                    std::string(name) + " byte " + std::to_string(offset) + " ^ " + std::to_string(mask));
                if (HasFatalFailure())
                    return;
            }
        }
    }
}

struct DamageCase {
    const char* what;
    Bytes (*make)();
    DecodeError expected;
};

void PrintTo(const DamageCase& c, std::ostream* os)
{
    *os << c.what;
}

Bytes GoodRgb()
{
    return MakeVariant(2, 8, false, 13, 9, 0);
}

std::size_t IdatOffset(const Bytes& file)
{
    const char idat[] = "IDAT";
    return static_cast<std::size_t>(std::search(file.begin(), file.end(), idat, idat + 4) - file.begin()) + 4;
}

const DamageCase kDamageCases[] = {
    {"the file ends inside the image data",
        [] {
            Bytes f = GoodRgb();
            f.resize(IdatOffset(f) + 20);
            return f;
        },
        DecodeError::Truncated},
    {"the image data's CRC is wrong",
        [] {
            Bytes f = GoodRgb();
            f[IdatOffset(f) + 10] ^= 0x40;
            return f;
        },
        DecodeError::Corrupt},
    {"the deflate stream's checksum is wrong",
        [] {
            Bytes f = GoodRgb();
            const std::size_t iend = f.size() - 12;
            return ChangeByte(f, iend - 5, 0x01); // the last byte of the Adler-32, before the IDAT CRC
        },
        DecodeError::Corrupt},
    {"a row has filter type 7",
        [] {
            Bytes raw(9 * (1 + 13 * 3), 0);
            raw[4 * (1 + 13 * 3)] = 7;
            return AssemblePng({13, 9, 8, 2, false, {}}, raw);
        },
        DecodeError::Corrupt},
    {"the image data ends two rows early",
        [] {
            return AssemblePng({13, 9, 8, 2, false, {}}, Bytes(7 * (1 + 13 * 3), 0));
        },
        DecodeError::Corrupt},
    {"a palette image has no palette",
        [] {
            return WritePng({4, 4, 8, 3, false, {}}, std::vector<std::uint16_t>(16, 0));
        },
        DecodeError::Corrupt},
    {"a critical chunk is unknown",
        [] {
            PngLayout layout{4, 4, 8, 0, false, {}};
            AppendChunk(layout.extraChunks, "QUUX", {1, 2, 3});
            return WritePng(layout, std::vector<std::uint16_t>(16, 0));
        },
        DecodeError::Corrupt},
    {"the header names bit depth 3", [] { return ChangeByte(GoodRgb(), 24, 8 ^ 3); }, DecodeError::Corrupt},
};

class DamagedPng : public ::testing::TestWithParam<DamageCase> {};

TEST_P(DamagedPng, IsRefusedWithItsCategory)
{
    const DamageCase& c = GetParam();
    const DecodeOutcome outcome = DecodePng(c.make(), DecodeLimits{});
    EXPECT_FALSE(outcome.Ok());
    EXPECT_EQ(outcome.error, c.expected) << outcome.detail;
    EXPECT_FALSE(outcome.detail.empty());
}

INSTANTIATE_TEST_SUITE_P(Png, DamagedPng, ::testing::ValuesIn(kDamageCases));

} // namespace
} // namespace quorvel::imagekit::test
