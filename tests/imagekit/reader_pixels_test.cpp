// Every fixture decodes, with the decoder its format names, to the picture it was written from.
#include <string>

#include <gtest/gtest.h>

#include "imagekit/image.h"
#include "reference_pictures.h"

namespace quorvel::imagekit::test {
namespace {

struct PixelCase {
    const char* file;
    FormatCode format;
    const Picture* picture;
    int tolerance; // 5-bit channels widen to within 8 of the original
};

void PrintTo(const PixelCase& c, std::ostream* os)
{
    *os << c.file;
}

class ReaderPixels : public ::testing::TestWithParam<PixelCase> {};

TEST_P(ReaderPixels, DecodesToTheReferencePicture)
{
    const PixelCase& c = GetParam();
    Image image;
    ASSERT_TRUE(image.Load(FixturePath(c.file), c.format)) << image.ErrorText();
    EXPECT_EQ(image.Format(), c.format);
    EXPECT_EQ(image.Error(), DecodeError::None);
    ExpectPicture(image, *c.picture, c.tolerance);
}

const PixelCase kBmpCases[] = {
    {"bmp_1bit.bmp", FormatCode::Bmp, &kMonoPicture, 0},
    {"bmp_4bit.bmp", FormatCode::Bmp, &kColorPicture, 0},
    {"bmp_8bit.bmp", FormatCode::Bmp, &kColorPicture, 0},
    {"bmp_8bit_topdown.bmp", FormatCode::Bmp, &kColorPicture, 0},
    {"bmp_16bit_555.bmp", FormatCode::Bmp, &kColorPicture, 8},
    {"bmp_16bit_565_bitfields.bmp", FormatCode::Bmp, &kColorPicture, 8},
    {"bmp_24bit.bmp", FormatCode::Bmp, &kColorPicture, 0},
    {"bmp_24bit_topdown.bmp", FormatCode::Bmp, &kColorPicture, 0},
    // The unused top byte is zero: it must not make the picture transparent.
    {"bmp_32bit.bmp", FormatCode::Bmp, &kColorPicture, 0},
    {"bmp_32bit_v5_alpha.bmp", FormatCode::Bmp, &kAlphaPicture, 0},
    {"bmp_os2_24bit.bmp", FormatCode::Bmp, &kColorPicture, 0},
    {"bmp_rle8.bmp", FormatCode::Bmp, &kColorPicture, 0},
};
INSTANTIATE_TEST_SUITE_P(Bmp, ReaderPixels, ::testing::ValuesIn(kBmpCases));

const PixelCase kTgaCases[] = {
    {"tga_colormapped.tga", FormatCode::Tga, &kColorPicture, 0},
    {"tga_colormapped_rle.tga", FormatCode::Tga, &kColorPicture, 0},
    {"tga_truecolor24.tga", FormatCode::Tga, &kColorPicture, 0},
    {"tga_truecolor24_topdown.tga", FormatCode::Tga, &kColorPicture, 0},
    {"tga_truecolor24_rle.tga", FormatCode::Tga, &kColorPicture, 0},
    {"tga_truecolor24_right_to_left.tga", FormatCode::Tga, &kColorPicture, 0},
    {"tga_truecolor16.tga", FormatCode::Tga, &kColorPicture, 8},
    {"tga_truecolor32_alpha_rle.tga", FormatCode::Tga, &kAlphaPicture, 0},
    {"tga_grey.tga", FormatCode::Tga, &kGreyPicture, 0},
    {"tga_grey_rle.tga", FormatCode::Tga, &kGreyPicture, 0},
};
INSTANTIATE_TEST_SUITE_P(Tga, ReaderPixels, ::testing::ValuesIn(kTgaCases));

const PixelCase kPcxCases[] = {
    {"pcx_1bit.pcx", FormatCode::Pcx, &kMonoPicture, 0},
    {"pcx_4bit_planes.pcx", FormatCode::Pcx, &kColorPicture, 0},
    {"pcx_4bit_packed.pcx", FormatCode::Pcx, &kColorPicture, 0},
    {"pcx_8bit.pcx", FormatCode::Pcx, &kColorPicture, 0},
    {"pcx_8bit_grey.pcx", FormatCode::Pcx, &kGreyPicture, 0},
    {"pcx_24bit.pcx", FormatCode::Pcx, &kColorPicture, 0},
    {"pcx_32bit_alpha.pcx", FormatCode::Pcx, &kAlphaPicture, 0},
};
INSTANTIATE_TEST_SUITE_P(Pcx, ReaderPixels, ::testing::ValuesIn(kPcxCases));

const PixelCase kPngCases[] = {
    {"png_rgb.png", FormatCode::Png, &kColorPicture, 0},
    // 16-bit samples are v * 257, which scale back to v exactly.
    {"png_rgb16.png", FormatCode::Png, &kColorPicture, 0},
    {"png_palette.png", FormatCode::Png, &kColorPicture, 0},
    {"png_interlaced.png", FormatCode::Png, &kColorPicture, 0},
    {"png_grey.png", FormatCode::Png, &kGreyPicture, 0},
    {"png_grey_1bit.png", FormatCode::Png, &kMonoPicture, 0},
    {"png_rgba.png", FormatCode::Png, &kAlphaPicture, 0},
    {"png_palette_trns.png", FormatCode::Png, &kAlphaPicture, 0},
};
INSTANTIATE_TEST_SUITE_P(Png, ReaderPixels, ::testing::ValuesIn(kPngCases));

const PixelCase kTiffCases[] = {
    {"tiff_rgb_le.tif", FormatCode::Tiff, &kColorPicture, 0},
    {"tiff_rgb_be.tif", FormatCode::Tiff, &kColorPicture, 0},
    {"tiff_packbits_strips.tif", FormatCode::Tiff, &kColorPicture, 0},
    {"tiff_palette4.tif", FormatCode::Tiff, &kColorPicture, 0},
    {"tiff_grey.tif", FormatCode::Tiff, &kGreyPicture, 0},
    // libtiff premultiplies unassociated alpha (rounding), hence the tolerance of 1.
    {"tiff_rgba.tif", FormatCode::Tiff, &kAlphaPicture, 1},
};
INSTANTIATE_TEST_SUITE_P(Tiff, ReaderPixels, ::testing::ValuesIn(kTiffCases));

// The RLE4 fixture is 6x2: its top line is a run of the alternating indices 2 and 3 (red, green)
// followed by the literal nibbles 2 3 4 5 (red, green, blue, yellow); its bottom line six whites.
TEST(BmpReader, DecodesRle4RunsAndLiterals)
{
    Image image;
    ASSERT_TRUE(image.Load(FixturePath("bmp_rle4.bmp"), FormatCode::Bmp)) << image.ErrorText();
    ExpectPicture(image,
        Picture{6, 2,
            {kRed, kGreen, kRed, kGreen, kBlue, kYellow, //
                kWhitePixel, kWhitePixel, kWhitePixel, kWhitePixel, kWhitePixel, kWhitePixel}});
}

// Bottom line: two red pixels, then a delta of (1, 1) moves to x = 3 of the top line, one blue pixel,
// end of bitmap. Every pixel the file skips is white.
TEST(BmpReader, LeavesPixelsSkippedByRleWhite)
{
    Image image;
    ASSERT_TRUE(image.Load(FixturePath("bmp_rle8_delta.bmp"), FormatCode::Bmp)) << image.ErrorText();
    ExpectPicture(image,
        Picture{4, 2,
            {kWhitePixel, kWhitePixel, kWhitePixel, kBlue, //
                kRed, kRed, kWhitePixel, kWhitePixel}});
}

// JPEG is lossy: each fixture is 16x16 in four flat 8x8 quadrants (red, green / blue, white), and the
// centre of each quadrant must come back within a few levels.
struct JpegCase {
    const char* file;
};

class JpegPixels : public ::testing::TestWithParam<const char*> {};

TEST_P(JpegPixels, KeepsTheQuadrantColours)
{
    Image image;
    ASSERT_TRUE(image.Load(FixturePath(GetParam()), FormatCode::Jpeg)) << image.ErrorText();
    EXPECT_EQ(image.Format(), FormatCode::Jpeg);
    ASSERT_EQ(image.Width(), 16u);
    ASSERT_EQ(image.Height(), 16u);
    // 4:2:0 subsampling smears colour across the quadrant edges, but not into the centres.
    EXPECT_PRED3(Near, image.PixelAt(4, 4), kRed, 12);
    EXPECT_PRED3(Near, image.PixelAt(11, 4), kGreen, 12);
    EXPECT_PRED3(Near, image.PixelAt(4, 11), kBlue, 12);
    EXPECT_PRED3(Near, image.PixelAt(11, 11), kWhitePixel, 12);
}

INSTANTIATE_TEST_SUITE_P(Jpeg, JpegPixels,
    ::testing::Values("jpeg_baseline.jpg", "jpeg_subsampled.jpg", "jpeg_progressive.jpg", "jpeg_restart.jpg"));

// 16x8 grey: the left half level 60, the right half 200.
TEST(JpegReader, DecodesGreyToEqualChannels)
{
    Image image;
    ASSERT_TRUE(image.Load(FixturePath("jpeg_grey.jpg"), FormatCode::Jpeg)) << image.ErrorText();
    ASSERT_EQ(image.Width(), 16u);
    ASSERT_EQ(image.Height(), 8u);
    EXPECT_PRED3(Near, image.PixelAt(3, 4), Grey(60), 3);
    EXPECT_PRED3(Near, image.PixelAt(12, 4), Grey(200), 3);
}

// The metafile draws a 100x50 picture: a red rectangle over the left half, a blue one in the top right
// quarter, nothing (white) in the bottom right quarter; no outlines.
TEST(WmfReader, RendersAPlaceableMetafileAtItsOwnSize)
{
    Image image;
    ASSERT_TRUE(image.Load(FixturePath("wmf_placeable.wmf"), FormatCode::Wmf)) << image.ErrorText();
    EXPECT_EQ(image.Format(), FormatCode::Wmf);
    // The placeable header gives 100x50 units at 96 units per inch: 100x50 pixels at 96 dpi.
    ASSERT_EQ(image.Width(), 100u);
    ASSERT_EQ(image.Height(), 50u);
    EXPECT_PRED3(Near, image.PixelAt(20, 25), kRed, 0);
    EXPECT_PRED3(Near, image.PixelAt(80, 10), kBlue, 0);
    EXPECT_PRED3(Near, image.PixelAt(80, 40), kWhitePixel, 0);
}

TEST(WmfReader, RendersAMetafileWithoutPhysicalSizeAtTheDefaultSize)
{
    Image image;
    ASSERT_TRUE(image.Load(FixturePath("wmf_standard.wmf"), FormatCode::Wmf)) << image.ErrorText();
    // The longer side becomes 1024 pixels and the shape of the drawing (about 2:1) is kept.
    EXPECT_EQ(image.Width(), 1024u);
    EXPECT_NEAR(image.Height(), 512u, 12u);
    const std::uint32_t w = image.Width(), h = image.Height();
    EXPECT_PRED3(Near, image.PixelAt(w / 5, h / 2), kRed, 0);
    EXPECT_PRED3(Near, image.PixelAt(w * 4 / 5, h / 5), kBlue, 0);
    EXPECT_PRED3(Near, image.PixelAt(w * 4 / 5, h * 4 / 5), kWhitePixel, 0);
}

} // namespace
} // namespace quorvel::imagekit::test
