// HEIF (HEIC and AVIF, 8 and 10 bits) and WebP (lossy, lossless, with alpha, animated) decode to the
// pictures they were made from; what the kit cannot show is refused with its reason.
#include <string>

#include <gtest/gtest.h>

#include "imagekit/image.h"
#include "photo_files.h"
#include "reference_pictures.h"
#include "turned_pictures.h"

namespace quorvel::imagekit::test {
namespace {

// The fixtures' upright picture in blocks of 16 (32 x 48): the middle of each block keeps its colour.
void ExpectBlocks(const Image& image, const Pixels& picture, int tolerance)
{
    ASSERT_TRUE(image.IsValid()) << image.ErrorText();
    ASSERT_EQ(image.Width(), picture.width * 16);
    ASSERT_EQ(image.Height(), picture.height * 16);
    for (std::uint32_t y = 0; y < picture.height; ++y)
        for (std::uint32_t x = 0; x < picture.width; ++x)
            EXPECT_PRED3(Near, image.PixelAt(x * 16 + 8, y * 16 + 8), picture.argb[std::size_t{y} * picture.width + x],
                tolerance)
                << "block (" << x << ", " << y << ")";
}

// The upright picture as the alpha fixtures show it over white: green was fully transparent (white), yellow
// half: (255, 255, 0) at alpha 128 over white gives (255, 255, (255 * 127 + 127) / 255 = 127).
const Pixels kUprightOverWhite{2, 3, {kA, 0xFFFFFFFF, kC, 0xFFFFFF7F, kE, kF}};

struct LossyCase {
    const char* file;
    FormatCode format;
    const Pixels* picture;
    int tolerance;
};

void PrintTo(const LossyCase& c, std::ostream* os)
{
    *os << c.file;
}

class LossyPicture : public ::testing::TestWithParam<LossyCase> {};

TEST_P(LossyPicture, KeepsTheBlockColours)
{
    Image image;
    ASSERT_TRUE(image.Load(FixturePath(GetParam().file), GetParam().format)) << image.ErrorText();
    EXPECT_EQ(image.Format(), GetParam().format);
    ExpectBlocks(image, *GetParam().picture, GetParam().tolerance);
}

// 10- and 12-bit samples are reduced to 8 bits: the same colours as the 8-bit files.
const LossyCase kLossyCases[] = {
    {"heif_heic_8bit.heic", FormatCode::Heif, &kUprightPicture, 10},
    {"heif_heic_10bit.heic", FormatCode::Heif, &kUprightPicture, 10},
    {"heif_avif_8bit.avif", FormatCode::Heif, &kUprightPicture, 10},
    {"heif_avif_10bit.avif", FormatCode::Heif, &kUprightPicture, 10},
    {"heif_heic_12bit.heic", FormatCode::Heif, &kUprightPicture, 10},
    {"heif_avif_12bit.avif", FormatCode::Heif, &kUprightPicture, 10},
    {"heif_avif_alpha.avif", FormatCode::Heif, &kUprightOverWhite, 10},
    {"webp_lossy.webp", FormatCode::Webp, &kUprightPicture, 10},
    {"webp_lossy_alpha.webp", FormatCode::Webp, &kUprightOverWhite, 10},
};
INSTANTIATE_TEST_SUITE_P(HeifAndWebp, LossyPicture, ::testing::ValuesIn(kLossyCases));

// Lossless WebP is exact; an animation shows its first frame (the second is all black).
TEST(WebpReader, LosslessPicturesAreExact)
{
    const struct {
        const char* file;
        const Picture* picture;
    } cases[] = {
        {"webp_lossless.webp", &kColorPicture},
        {"webp_lossless_alpha.webp", &kAlphaPicture},
        {"webp_animated.webp", &kColorPicture},
    };
    for (const auto& c : cases) {
        Image image;
        ASSERT_TRUE(image.Load(FixturePath(c.file), FormatCode::Webp)) << c.file << ": " << image.ErrorText();
        ExpectPicture(image, *c.picture);
    }
}

// A lossless bitstream whose header says it uses no alpha (its hint bit cleared) still carries the alpha of
// each pixel, which libwebp hands over: the picture comes out as the same file with the hint set, laid over
// white, every pixel opaque. (The hint is bit 28 of the four bytes after the 0x2F signature at byte 20: byte
// 24, bit 4.)
TEST(WebpReader, AlphaIsLaidOverWhiteWhateverTheLosslessHeaderSays)
{
    const Pixels picture{2, 1, {0x80FF0000, 0xFF0000FF}};
    const Bytes hinted = EncodeWebpLossless(picture);
    ASSERT_EQ(Bytes(hinted.begin() + 12, hinted.begin() + 16), (Bytes{'V', 'P', '8', 'L'}));
    ASSERT_EQ(hinted[20], 0x2F);
    ASSERT_NE(hinted[24] & 0x10, 0);
    Bytes unhinted = hinted;
    unhinted[24] &= 0xEF;

    const std::pair<const char*, Bytes> files[] = {{"hint set", hinted}, {"hint cleared", unhinted}};
    for (const auto& [what, file] : files) {
        Image image;
        ASSERT_TRUE(image.LoadFromMemory(file, FormatCode::Webp)) << what << ": " << image.ErrorText();
        ASSERT_EQ(image.Width(), 2u) << what;
        // Red at alpha 128 over white: (255, (255 * 127 + 127) / 255 = 127, 127).
        EXPECT_EQ(image.PixelAt(0, 0), 0xFFFF7F7Fu) << what;
        EXPECT_EQ(image.PixelAt(1, 0), 0xFF0000FFu) << what;
    }
}

struct Refusal {
    const char* name;
    Bytes file;
    DecodeError expected;
};

void PrintTo(const Refusal& c, std::ostream* os)
{
    *os << c.name;
}

// A HEIF image sequence: a file-type box of the sequence brand and its track ('moov'), no still picture.
Bytes HeifSequence()
{
    return {0, 0, 0, 20, 'f', 't', 'y', 'p', 'm', 's', 'f', '1', 0, 0, 0, 0, 'm', 's', 'f', '1', //
        0, 0, 0, 8, 'm', 'o', 'o', 'v', 0, 0, 0, 8, 'm', 'd', 'a', 't'};
}

// The HEIC fixture with its picture item's type changed from HEVC ('hvc1') to VVC ('vvc1'), a codec
// libheif 1.15 has no decoder for.
Bytes HeicOfAnotherCodec()
{
    Bytes file = ReadFixture("heif_heic_8bit.heic");
    const std::string bytes(file.begin(), file.end());
    const std::size_t at = bytes.find("hvc1", bytes.find("iinf"));
    if (at != std::string::npos)
        std::copy_n("vvc1", 4, file.begin() + static_cast<std::ptrdiff_t>(at));
    return file;
}

// The lossless fixture's VP8L signature byte (after the 12 bytes of RIFF header and the chunk's 8) broken.
Bytes WebpWithBrokenSignature()
{
    Bytes file = ReadFixture("webp_lossless.webp");
    file[20] = 0x00;
    return file;
}

class RefusedFile : public ::testing::TestWithParam<Refusal> {};

TEST_P(RefusedFile, SaysWhy)
{
    Image image;
    EXPECT_FALSE(image.LoadFromMemory(GetParam().file, FormatCode::None));
    EXPECT_FALSE(image.IsValid());
    EXPECT_EQ(image.Error(), GetParam().expected) << image.ErrorText();
}

INSTANTIATE_TEST_SUITE_P(HeifAndWebp, RefusedFile,
    ::testing::Values(Refusal{"HEIF sequence", HeifSequence(), DecodeError::ImageSequence},
        Refusal{"HEIF of an unknown codec", HeicOfAnotherCodec(), DecodeError::UnsupportedCodec},
        Refusal{"WebP bitstream broken", WebpWithBrokenSignature(), DecodeError::Corrupt}));

// The limits hold for the new formats too, and a picture refused for its size says the size.
TEST(HeifAndWebpLimits, TooLargeIsRefusedBeforeDecoding)
{
    Image image;
    // 32 x 48 against at most 40 a side: the longer side is over.
    EXPECT_FALSE(image.Load(FixturePath("webp_lossy.webp"), FormatCode::Webp, DecodeLimits{40, 10000}));
    EXPECT_EQ(image.Error(), DecodeError::TooLarge) << image.ErrorText();
    EXPECT_EQ(image.DeclaredWidth(), 32u);
    EXPECT_EQ(image.DeclaredHeight(), 48u);
    // 32 * 48 = 1536 pixels against at most 1000.
    EXPECT_FALSE(image.Load(FixturePath("heif_heic_8bit.heic"), FormatCode::Heif, DecodeLimits{100, 1000}));
    EXPECT_EQ(image.Error(), DecodeError::TooLarge) << image.ErrorText();
    EXPECT_EQ(image.DeclaredWidth(), 32u);
    EXPECT_EQ(image.DeclaredHeight(), 48u);
    // libheif's own limit, set to ours, refuses the file before it reads further.
    EXPECT_FALSE(image.Load(FixturePath("heif_avif_8bit.avif"), FormatCode::Heif, DecodeLimits{40, 10000}));
    EXPECT_EQ(image.Error(), DecodeError::TooLarge) << image.ErrorText();
    // Exactly at the limits is no refusal.
    EXPECT_TRUE(image.Load(FixturePath("heif_avif_8bit.avif"), FormatCode::Heif, DecodeLimits{48, 1536}))
        << image.ErrorText();
    EXPECT_TRUE(image.Load(FixturePath("webp_lossy.webp"), FormatCode::Webp, DecodeLimits{48, 1536}))
        << image.ErrorText();
}

} // namespace
} // namespace quorvel::imagekit::test
