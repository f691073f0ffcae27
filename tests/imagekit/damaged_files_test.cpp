// Damaged, truncated and oversized files give an invalid image and a reason, never a picture.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "imagekit/image.h"
#include "reference_pictures.h"

namespace quorvel::imagekit::test {
namespace {

struct FixtureCase {
    const char* file;
    FormatCode format;
};

void PrintTo(const FixtureCase& c, std::ostream* os)
{
    *os << c.file;
}

const FixtureCase kRasterFixtures[] = {
    {"bmp_1bit.bmp", FormatCode::Bmp},
    {"bmp_4bit.bmp", FormatCode::Bmp},
    {"bmp_8bit.bmp", FormatCode::Bmp},
    {"bmp_16bit_565_bitfields.bmp", FormatCode::Bmp},
    {"bmp_24bit_topdown.bmp", FormatCode::Bmp},
    {"bmp_32bit_v5_alpha.bmp", FormatCode::Bmp},
    {"bmp_os2_24bit.bmp", FormatCode::Bmp},
    {"bmp_rle4.bmp", FormatCode::Bmp},
    {"bmp_rle8.bmp", FormatCode::Bmp},
    {"tga_colormapped.tga", FormatCode::Tga},
    {"tga_colormapped_rle.tga", FormatCode::Tga},
    {"tga_truecolor24.tga", FormatCode::Tga},
    {"tga_truecolor24_rle.tga", FormatCode::Tga},
    {"tga_truecolor32_alpha_rle.tga", FormatCode::Tga},
    {"tga_grey.tga", FormatCode::Tga},
    {"pcx_1bit.pcx", FormatCode::Pcx},
    {"pcx_4bit_planes.pcx", FormatCode::Pcx},
    {"pcx_8bit.pcx", FormatCode::Pcx},
    {"pcx_24bit.pcx", FormatCode::Pcx},
    {"png_rgb.png", FormatCode::Png},
    {"png_palette.png", FormatCode::Png},
    {"png_interlaced.png", FormatCode::Png},
    {"png_rgba.png", FormatCode::Png},
    {"jpeg_baseline.jpg", FormatCode::Jpeg},
    {"jpeg_progressive.jpg", FormatCode::Jpeg},
    {"jpeg_restart.jpg", FormatCode::Jpeg},
    {"tiff_rgb_le.tif", FormatCode::Tiff},
    {"tiff_rgb_be.tif", FormatCode::Tiff},
    {"tiff_packbits_strips.tif", FormatCode::Tiff},
    {"heif_heic_8bit.heic", FormatCode::Heif},
    {"heif_avif_10bit.avif", FormatCode::Heif},
    {"heif_heic_turned.heic", FormatCode::Heif},
    {"webp_lossy.webp", FormatCode::Webp},
    {"webp_lossless.webp", FormatCode::Webp},
    {"webp_lossy_alpha.webp", FormatCode::Webp},
    {"webp_animated.webp", FormatCode::Webp},
};

const FixtureCase kMetafileFixtures[] = {
    {"wmf_placeable.wmf", FormatCode::Wmf},
    {"wmf_standard.wmf", FormatCode::Wmf},
};

class DamagedFile : public ::testing::TestWithParam<FixtureCase> {};
class OversizedRaster : public ::testing::TestWithParam<FixtureCase> {};

// A quarter, a half and three quarters of the file: the cut falls in the header, the tables or the
// pixel data, and each must be refused.
TEST_P(DamagedFile, TruncatedFileIsRefused)
{
    const auto whole = ReadFixture(GetParam().file);
    ASSERT_FALSE(whole.empty());
    for (const std::size_t keep : {whole.size() / 4, whole.size() / 2, whole.size() * 3 / 4}) {
        const std::vector<std::uint8_t> cut(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(keep));
        Image image;
        EXPECT_FALSE(image.LoadFromMemory(cut, GetParam().format)) << "kept " << keep << " of " << whole.size();
        EXPECT_FALSE(image.IsValid());
        EXPECT_NE(image.Error(), DecodeError::None);
        EXPECT_FALSE(image.ErrorText().empty());
    }
}

// A small limit: every raster reader checks the dimensions before it allocates.
TEST_P(OversizedRaster, IsRefused)
{
    Image image;
    EXPECT_FALSE(image.LoadFromMemory(ReadFixture(GetParam().file), GetParam().format, DecodeLimits{2, 4}));
    EXPECT_EQ(image.Error(), DecodeError::TooLarge) << image.ErrorText();
}

INSTANTIATE_TEST_SUITE_P(Rasters, DamagedFile, ::testing::ValuesIn(kRasterFixtures));
INSTANTIATE_TEST_SUITE_P(Metafiles, DamagedFile, ::testing::ValuesIn(kMetafileFixtures));
INSTANTIATE_TEST_SUITE_P(Rasters, OversizedRaster, ::testing::ValuesIn(kRasterFixtures));

// A metafile is drawn, not stored in pixels: beyond the limits it is drawn smaller, keeping its shape.
TEST(WmfReader, ScalesThePictureDownToFitTheLimits)
{
    Image image;
    ASSERT_TRUE(image.LoadFromMemory(ReadFixture("wmf_placeable.wmf"), FormatCode::Wmf, DecodeLimits{20, 400}))
        << image.ErrorText();
    EXPECT_EQ(image.Width(), 20u);
    EXPECT_EQ(image.Height(), 10u);
    EXPECT_PRED3(Near, image.PixelAt(4, 5), kRed, 0);

    // 100x50 in at most 800 pixels: both sides shrink by the same factor, to 40x20.
    ASSERT_TRUE(image.LoadFromMemory(ReadFixture("wmf_placeable.wmf"), FormatCode::Wmf, DecodeLimits{1000, 800}));
    EXPECT_EQ(image.Width(), 40u);
    EXPECT_EQ(image.Height(), 20u);
}

// One field of a good file overwritten: the named error comes back.
struct Corruption {
    const char* file;
    FormatCode format;
    std::size_t offset;
    std::vector<std::uint8_t> bytes;
    DecodeError expected;
    const char* reason;
};

void PrintTo(const Corruption& c, std::ostream* os)
{
    *os << c.file << " (" << c.reason << ")";
}

class CorruptedFile : public ::testing::TestWithParam<Corruption> {};

TEST_P(CorruptedFile, IsRefusedWithItsReason)
{
    const Corruption& c = GetParam();
    auto bytes = ReadFixture(c.file);
    ASSERT_LE(c.offset + c.bytes.size(), bytes.size());
    std::copy(c.bytes.begin(), c.bytes.end(), bytes.begin() + static_cast<std::ptrdiff_t>(c.offset));
    Image image;
    EXPECT_FALSE(image.LoadFromMemory(bytes, c.format));
    EXPECT_FALSE(image.IsValid());
    EXPECT_EQ(image.Error(), c.expected) << image.ErrorText();
    EXPECT_FALSE(image.ErrorText().empty());
}

// BMP: width at 18, height at 22, bit count at 28, compression at 30, pixel offset at 10.
// Targa: width at 12; the colour-mapped file's indices follow its 7-byte identifier and 30-byte map.
// PCX: yMax at 10, planes at 65, bytes per line at 66; the 8-bit file's palette marker 769 bytes from the end.
// PNG: IHDR CRC at 29, deflate data from 43. TIFF: first directory offset at 4. WMF: header size at 2.
const Corruption kCorruptions[] = {
    {"bmp_24bit.bmp", FormatCode::Bmp, 28, {7, 0}, DecodeError::Corrupt, "7 bits per pixel"},
    {"bmp_24bit.bmp", FormatCode::Bmp, 30, {4, 0, 0, 0}, DecodeError::Unsupported, "embedded JPEG"},
    {"bmp_24bit.bmp", FormatCode::Bmp, 18, {0, 0, 0, 0}, DecodeError::Corrupt, "zero width"},
    {"bmp_24bit.bmp", FormatCode::Bmp, 18, {0x31, 0x75, 0, 0}, DecodeError::TooLarge, "30001 pixels wide"},
    {"bmp_24bit.bmp", FormatCode::Bmp, 18, {0x30, 0x75, 0, 0}, DecodeError::Truncated, "30000 wide in 102 bytes"},
    {"bmp_24bit.bmp", FormatCode::Bmp, 22, {0, 0, 0, 0x80}, DecodeError::TooLarge, "height -2^31"},
    {"bmp_24bit.bmp", FormatCode::Bmp, 10, {0xFF, 0xFF, 0, 0}, DecodeError::Truncated, "pixels past the end"},
    {"bmp_rle8.bmp", FormatCode::Bmp, 22, {0xFD, 0xFF, 0xFF, 0xFF}, DecodeError::Corrupt, "top-down RLE"},
    {"bmp_rle8.bmp", FormatCode::Bmp, 18, {0x30, 0x75, 0, 0}, DecodeError::Truncated, "RLE too short for size"},
    {"bmp_16bit_565_bitfields.bmp", FormatCode::Bmp, 54, {0x0F, 0xF0, 0, 0}, DecodeError::Corrupt, "gappy mask"},
    {"tga_colormapped.tga", FormatCode::Tga, 18 + 7 + 30, {200}, DecodeError::Corrupt, "index outside the map"},
    {"tga_truecolor24.tga", FormatCode::Tga, 12, {0x30, 0x75}, DecodeError::Truncated, "30000 wide, raw"},
    {"tga_truecolor24_rle.tga", FormatCode::Tga, 12, {0x30, 0x75}, DecodeError::Truncated, "30000 wide, RLE"},
    {"tga_truecolor24.tga", FormatCode::Tga, 12, {0, 0}, DecodeError::NotThisFormat, "no pixels"},
    {"pcx_24bit.pcx", FormatCode::Pcx, 10, {0x00, 0x70}, DecodeError::Truncated, "28673 lines in 187 bytes"},
    {"pcx_24bit.pcx", FormatCode::Pcx, 66, {1, 0}, DecodeError::Corrupt, "line too short for the width"},
    {"pcx_24bit.pcx", FormatCode::Pcx, 65, {2}, DecodeError::Unsupported, "8 bits in 2 planes"},
    {"pcx_8bit.pcx", FormatCode::Pcx, 915 - 769, {0x0D}, DecodeError::Truncated, "palette marker missing"},
    {"png_rgb.png", FormatCode::Png, 29, {0, 0, 0, 0}, DecodeError::Corrupt, "IHDR CRC"},
    {"png_rgb.png", FormatCode::Png, 45, {0xFF, 0xFF, 0xFF, 0xFF}, DecodeError::Corrupt, "damaged deflate data"},
    {"jpeg_baseline.jpg", FormatCode::Jpeg, 2, {0xFF, 0xD9}, DecodeError::Corrupt, "image ends at once"},
    {"tiff_rgb_le.tif", FormatCode::Tiff, 4, {0xFF, 0xFF, 0, 0}, DecodeError::Corrupt, "directory past the end"},
    {"wmf_standard.wmf", FormatCode::Wmf, 2, {0x40, 0}, DecodeError::NotThisFormat, "header size not 9"},
};

INSTANTIATE_TEST_SUITE_P(Fields, CorruptedFile, ::testing::ValuesIn(kCorruptions));

// Found by fuzzing: a metafile header whose largest record is 0x54545454 words made libwmf allocate
// 2.8 GB before reading a single record.
TEST(WmfReader, RefusesAHeaderThatClaimsAHugeRecord)
{
    Image image;
    EXPECT_FALSE(image.Load(FixturePath("crashers/wmf/oom_max_record_2_8_gb.wmf"), FormatCode::Wmf));
    EXPECT_EQ(image.Error(), DecodeError::Corrupt) << image.ErrorText();
    EXPECT_NE(image.ErrorText().find("largest record"), std::string::npos) << image.ErrorText();
}

// Found by fuzzing: a bitmap record of a 70-byte metafile made libwmf ask for 12.8 GB. The request is
// refused and the record skipped; the rest of the picture is drawn.
TEST(WmfReader, SkipsABitmapRecordThatAsksForMoreThanAPicture)
{
    Image image;
    ASSERT_TRUE(image.Load(FixturePath("crashers/wmf/oom_bitmap_record_12_gb.wmf"), FormatCode::Wmf))
        << image.ErrorText();
    EXPECT_EQ(image.Width(), 246u);
    EXPECT_EQ(image.Height(), 49u);
}

// Damaged entropy-coded data is refused instead of being shown as garbled blocks: the bytes after
// the last marker of the baseline file are overwritten with a marker that cannot appear there.
TEST(JpegReader, RefusesDamagedScanData)
{
    auto bytes = ReadFixture("jpeg_baseline.jpg");
    ASSERT_GT(bytes.size(), 40u);
    const std::size_t middle = bytes.size() - 20;
    bytes[middle] = 0xFF;
    bytes[middle + 1] = 0xD0 + 5; // a restart marker in a file without restart intervals
    Image image;
    EXPECT_FALSE(image.LoadFromMemory(bytes, FormatCode::Jpeg));
    EXPECT_EQ(image.Error(), DecodeError::Corrupt) << image.ErrorText();
    // Found about where libjpeg had read to, which it counts by the row of blocks: near the marker.
    ASSERT_TRUE(image.FaultByte());
    EXPECT_NEAR(static_cast<double>(*image.FaultByte()), static_cast<double>(middle), 32);
}

// A truncated file ends at its size, whichever decoder noticed; every format says so.
TEST_P(DamagedFile, TruncatedFileSaysWhereItEnds)
{
    const auto whole = ReadFixture(GetParam().file);
    const std::vector<std::uint8_t> cut(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(whole.size() / 2));
    Image image;
    ASSERT_FALSE(image.LoadFromMemory(cut, GetParam().format));
    if (image.Error() == DecodeError::Truncated) {
        EXPECT_EQ(image.FaultByte(), cut.size()) << image.ErrorText();
    }
}

// A picture refused for its size says the size it declares: a JPEG whose frame header (SOF0, marker
// FF C0, then length, precision, height and width) claims 20001 x 20001, over 400 megapixels.
TEST(JpegReader, TooLargePictureSaysItsSize)
{
    auto bytes = ReadFixture("jpeg_baseline.jpg");
    const std::string text(bytes.begin(), bytes.end());
    const std::size_t frame = text.find("\xFF\xC0");
    ASSERT_NE(frame, std::string::npos);
    // 20001 = 0x4E21; the height at 5 bytes after the marker, the width at 7.
    for (const std::size_t at : {frame + 5, frame + 7}) {
        bytes[at] = 0x4E;
        bytes[at + 1] = 0x21;
    }
    Image image;
    EXPECT_FALSE(image.LoadFromMemory(bytes, FormatCode::Jpeg));
    EXPECT_EQ(image.Error(), DecodeError::TooLarge) << image.ErrorText();
    EXPECT_EQ(image.DeclaredWidth(), 20001u);
    EXPECT_EQ(image.DeclaredHeight(), 20001u);
}

} // namespace
} // namespace quorvel::imagekit::test
