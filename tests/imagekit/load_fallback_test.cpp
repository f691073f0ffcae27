// How a load chooses its decoder: the named one first, then the one the contents name.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "imagekit/image.h"
#include "reference_pictures.h"
#include "support/scratch_dir.h"

namespace quorvel::imagekit::test {
namespace {

// Loads pictures whose name, code or contents disagree and checks which format the image reports,
// which error a refusal leaves, and what state the image is in afterwards. Tests that need real
// files run on the fixture below, through two aliases that give them separate suite names; the
// others hand bytes straight to LoadFromMemory. Checks run in order: the load's result first, then
// the format or error, then the pixels where they matter.
class TempDir : public ::testing::Test {
protected:
    // Copies a fixture under another name.
    std::string CopyAs(const std::string& fixture, const std::string& name)
    {
        const auto target = m_dir / name;
        // Overwriting is needed because one test may reuse a name: the table of misnamed files
        // writes a.png twice, first from a BMP and later from a WebP, and the second copy would
        // otherwise fail.
        std::filesystem::copy_file(FixturePath(fixture), target, std::filesystem::copy_options::overwrite_existing);
        return target.string();
    }

    // googletest builds a new fixture object for each test, so no test shares this object with
    // another.
    const quorvel::test::ScratchDir m_dir;
};

using LoadByExtension = TempDir;

TEST_F(LoadByExtension, LoadsAPngNamedJpgThroughItsContents)
{
    const std::string path = CopyAs("png_rgb.png", "photo.jpg");
    Image image;
    ASSERT_TRUE(image.LoadByExtension(path)) << image.ErrorText();
    // The reported format is that of the decoder that succeeded, not the one the extension
    // suggests.
    EXPECT_EQ(image.Format(), FormatCode::Png);
    ExpectPicture(image, kColorPicture);
}

// Misnamed files of every format, including Targa, which has no signature.
TEST_F(LoadByExtension, LoadsEveryFormatUnderAnotherFormatsName)
{
    // The last column follows the contents, never the name. The AVIF named a.heic is the one row
    // where both lead to the same code, since HEIC and AVIF share FormatCode::Heif.
    const struct {
        const char* fixture;
        const char* name;
        FormatCode decoded;
    } cases[] = {
        {"bmp_24bit.bmp", "a.png", FormatCode::Bmp},
        {"tga_truecolor24.tga", "a.pcx", FormatCode::Tga},
        {"pcx_24bit.pcx", "a.tga", FormatCode::Pcx},
        {"tiff_rgb_le.tif", "a.bmp", FormatCode::Tiff},
        {"jpeg_baseline.jpg", "a.tif", FormatCode::Jpeg},
        {"wmf_placeable.wmf", "a.jpeg", FormatCode::Wmf},
        {"png_rgb.png", "a.wmf", FormatCode::Png},
        {"heif_heic_8bit.heic", "IMG_0001.JPG", FormatCode::Heif},
        {"heif_avif_8bit.avif", "a.heic", FormatCode::Heif},
        {"webp_lossless.webp", "a.png", FormatCode::Webp},
        {"jpeg_baseline.jpg", "a.webp", FormatCode::Jpeg},
        {"png_rgb.png", "a.avif", FormatCode::Png},
    };
    for (const auto& c : cases) {
        // A new image for each row, so a format left by an earlier row cannot satisfy the check.
        Image image;
        EXPECT_TRUE(image.LoadByExtension(CopyAs(c.fixture, c.name))) << c.fixture << ": " << image.ErrorText();
        EXPECT_EQ(image.Format(), c.decoded) << c.fixture;
    }
}

TEST_F(LoadByExtension, LoadsNothingForAnExtensionOutsideTheTable)
{
    // The contents are a PNG that loads under other names, so the refusal can only come from the
    // extension.
    const std::string path = CopyAs("png_rgb.png", "photo.gif");
    Image image;
    EXPECT_FALSE(image.LoadByExtension(path));
    EXPECT_EQ(image.Error(), DecodeError::UnknownExtension);
    EXPECT_NE(image.ErrorText().find("photo.gif"), std::string::npos) << image.ErrorText();
}

TEST_F(LoadByExtension, LoadsUpperAndMixedCaseExtensions)
{
    for (const char* name : {"photo.JPG", "photo.JPEG", "photo.Jpe", "house.tiff", "house.TIF"}) {
        // Contents match the name here, so only the letter case is on trial: an extension not
        // recognised would fail as photo.gif does above.
        const bool tiff = std::string(name).find("house") == 0;
        Image image;
        EXPECT_TRUE(image.LoadByExtension(CopyAs(tiff ? "tiff_rgb_le.tif" : "jpeg_baseline.jpg", name)))
            << name << ": " << image.ErrorText();
        EXPECT_EQ(image.Format(), tiff ? FormatCode::Tiff : FormatCode::Jpeg) << name;
    }
}

using ImageLoad = TempDir;

TEST_F(ImageLoad, ReportsAMissingFileAndAFolder)
{
    Image image;
    EXPECT_FALSE(image.Load((m_dir / "absent.png").string(), FormatCode::Png));
    EXPECT_EQ(image.Error(), DecodeError::CannotRead);
    // A folder exists but cannot be read as a file, so it shares the error of the absent one.
    EXPECT_FALSE(image.Load(m_dir.Path().string(), FormatCode::Png));
    EXPECT_EQ(image.Error(), DecodeError::CannotRead);
}

TEST_F(ImageLoad, RefusesAnEmptyFile)
{
    const auto path = m_dir / "empty.bmp";
    // Opening for writing creates the file, and closing it at once leaves it with zero bytes.
    std::ofstream(path).close();
    Image image;
    EXPECT_FALSE(image.Load(path.string(), FormatCode::Bmp));
    EXPECT_EQ(image.Error(), DecodeError::EmptyFile);
    EXPECT_FALSE(image.IsValid());
}

TEST(ImageLoadFromMemory, FormatNoneDecodesByContentAlone)
{
    const auto bytes = ReadFixture("tga_colormapped.tga");
    Image image;
    ASSERT_TRUE(image.LoadFromMemory(bytes, FormatCode::None)) << image.ErrorText();
    EXPECT_EQ(image.Format(), FormatCode::Tga);
    ExpectPicture(image, kColorPicture);
}

// Codes 2, 5 and 9 and numbers past the list have no decoder; the contents still decide.
TEST(ImageLoadFromMemory, ACodeWithoutDecoderFallsBackToTheContents)
{
    const auto png = ReadFixture("png_rgb.png");
    Image image;
    EXPECT_TRUE(image.LoadFromMemory(png, static_cast<FormatCode>(2))) << image.ErrorText();
    EXPECT_EQ(image.Format(), FormatCode::Png);

    const std::vector<std::uint8_t> noise{'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd'};
    EXPECT_FALSE(image.LoadFromMemory(noise, static_cast<FormatCode>(9)));
    // With neither a decoder for the code nor a known format in the contents, no decoder's reason
    // exists to report; compare the next test, where the JPEG decoder supplies one.
    EXPECT_EQ(image.Error(), DecodeError::UnknownFormat);
    EXPECT_FALSE(image.IsValid());
}

TEST(ImageLoadFromMemory, ContentsOfNoKnownFormatKeepTheNamedDecodersReason)
{
    const std::vector<std::uint8_t> text{'n', 'o', 't', ' ', 'a', 'n', ' ', 'i', 'm', 'a', 'g', 'e', '\n'};
    Image image;
    EXPECT_FALSE(image.LoadFromMemory(text, FormatCode::Jpeg));
    EXPECT_EQ(image.Error(), DecodeError::NotThisFormat);
    // rfind with position 0 can match only at the start, so this checks a prefix.
    EXPECT_EQ(image.ErrorText().rfind("JPEG: ", 0), 0u) << image.ErrorText();
}

// A damaged PNG named as a BMP: the BMP decoder refuses it, the contents say PNG, and the PNG decoder's
// reason is the one reported.
TEST(ImageLoadFromMemory, ReportsTheReasonOfTheFormatTheContentsName)
{
    auto png = ReadFixture("png_rgb.png");
    // The first half keeps the PNG signature, so the contents are still recognised while the data
    // ends early.
    png.resize(png.size() / 2);
    Image image;
    EXPECT_FALSE(image.LoadFromMemory(png, FormatCode::Bmp));
    EXPECT_EQ(image.Error(), DecodeError::Truncated);
    EXPECT_EQ(image.ErrorText().rfind("PNG: truncated file", 0), 0u) << image.ErrorText();
}

TEST(ImageLoadFromMemory, AFailedLoadEmptiesAnImageThatHeldAPicture)
{
    Image image;
    ASSERT_TRUE(image.LoadFromMemory(ReadFixture("bmp_24bit.bmp"), FormatCode::Bmp));
    auto broken = ReadFixture("bmp_24bit.bmp");
    // 40 bytes hold the 14-byte file header but end before byte 54, where the usual 40-byte info
    // header would stop.
    broken.resize(40);
    EXPECT_FALSE(image.LoadFromMemory(broken, FormatCode::Bmp));
    EXPECT_FALSE(image.IsValid());
    EXPECT_EQ(image.Width(), 0u);
    EXPECT_EQ(image.Pixels(), nullptr);
    EXPECT_EQ(image.Format(), FormatCode::None);
}

TEST(ImageLoadFromMemory, ReleasesItsPixelsWithoutCopying)
{
    Image image;
    ASSERT_TRUE(image.LoadFromMemory(ReadFixture("png_rgb.png"), FormatCode::Png));
    // Taken before the release, since the image gives up its buffer there; an equal address
    // afterwards shows that the same memory changed owner.
    const std::uint32_t* before = image.Pixels();
    const auto pixels = image.ReleasePixels();
    EXPECT_EQ(pixels.get(), before);
    EXPECT_EQ(pixels[0], kRed);
    EXPECT_FALSE(image.IsValid());
}

} // namespace
} // namespace quorvel::imagekit::test
