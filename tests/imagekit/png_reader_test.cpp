// The PNG reader takes the samples as they are in the file and makes the pixels itself. libpng's own
// expansion (palette, grey, tRNS to alpha), 16-bit scaling and grey-to-RGB transformations, composited
// over white, are the reference: generated pictures of every colour type and depth, interlaced or not,
// and every PNG of the fixtures and the fuzz corpus must decode to exactly the reference's pixels.
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "imagekit/png_direct_reader.h"
#include "imagekit/png_reader.h"
#include "imagekit/png_samples.h"
#include "png_test_files.h"
#include "reference_pictures.h"

namespace quorvel::imagekit::test {
namespace {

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
                const std::optional<DecodeOutcome> direct = DecodePngDirect(file, DecodeLimits{});
                ASSERT_TRUE(direct.has_value() && direct->Ok()) << what << " was left to libpng";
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

// The reason names where the damage was found: libpng checks a chunk's CRC once it has read the whole
// chunk, so an IDAT chunk whose CRC is wrong is found at its end.
TEST(PngReader, TellsWhereItFoundTheDamage)
{
    Bytes file = GoodRgb();
    const std::size_t data = IdatOffset(file);
    const std::uint32_t length = (std::uint32_t{file[data - 8]} << 24) | (std::uint32_t{file[data - 7]} << 16) |
        (std::uint32_t{file[data - 6]} << 8) | file[data - 5];
    file[data + length] ^= 0x40; // the CRC's first byte
    const DecodeOutcome outcome = DecodePng(file, DecodeLimits{});
    ASSERT_EQ(outcome.error, DecodeError::Corrupt) << outcome.detail;
    const std::string end = "byte " + std::to_string(data + length + 4);
    EXPECT_NE(outcome.detail.find("CRC"), std::string::npos) << outcome.detail;
    EXPECT_NE(outcome.detail.find(end), std::string::npos) << outcome.detail << " should name " << end;
}

} // namespace
} // namespace quorvel::imagekit::test
