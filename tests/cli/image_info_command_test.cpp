// The CLI's image-info command, run as the program's decoding would run.
#include <filesystem>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "cli/image_info_command.h"
#include "imagekit/image.h"
#include "reference_pictures.h"
#include "support/scratch_dir.h"

namespace quorvel::cli {
namespace {

using imagekit::test::FixturePath;

class ImageInfo : public ::testing::Test {
protected:
    int Run(const std::string& photo, const std::string& png = {})
    {
        m_out.str({});
        m_err.str({});
        return RunImageInfo(photo, png, ImageInfoFormat::Text, m_out, m_err);
    }

    const test::ScratchDir m_dir;
    std::ostringstream m_out, m_err;
};

TEST_F(ImageInfo, PrintsTheDecoderAndSizeOfEveryFormat)
{
    const struct {
        const char* file;
        const char* line;
    } cases[] = {
        {"bmp_24bit.bmp", "BMP 5x3\n"},
        {"jpeg_baseline.jpg", "JPEG 16x16\n"},
        {"png_rgb.png", "PNG 5x3\n"},
        {"tiff_rgb_le.tif", "TIFF 5x3\n"},
        {"tga_truecolor24.tga", "TGA 5x3\n"},
        {"pcx_24bit.pcx", "PCX 5x3\n"},
        {"wmf_placeable.wmf", "WMF 100x50\n"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Run(FixturePath(c.file)), 0) << m_err.str();
        EXPECT_EQ(m_out.str(), c.line);
        EXPECT_EQ(m_err.str(), "");
    }
}

TEST_F(ImageInfo, NamesTheDecoderThatSucceededForAMisnamedFile)
{
    const auto photo = m_dir / "photo.JPG";
    std::filesystem::copy_file(FixturePath("png_rgb.png"), photo);
    EXPECT_EQ(Run(photo.string()), 0) << m_err.str();
    EXPECT_EQ(m_out.str(), "PNG 5x3\n");
}

TEST_F(ImageInfo, WritesTheDecodedPixelsAsPng)
{
    const auto png = m_dir / "out.png";
    ASSERT_EQ(Run(FixturePath("tga_colormapped_rle.tga"), png.string()), 0) << m_err.str();
    imagekit::Image written;
    ASSERT_TRUE(written.Load(png.string(), imagekit::FormatCode::Png)) << written.ErrorText();
    imagekit::test::ExpectPicture(written, imagekit::test::kColorPicture);
}

TEST_F(ImageInfo, FailsWithTheReasonAndExitCode1)
{
    const auto truncated = m_dir / "cut.png";
    {
        const auto bytes = imagekit::test::ReadFixture("png_rgb.png");
        std::ofstream(truncated, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), 50);
    }
    const auto png = m_dir / "never.png";
    EXPECT_EQ(Run(truncated.string(), png.string()), 1);
    EXPECT_EQ(m_out.str(), "");
    EXPECT_NE(m_err.str().find("truncated"), std::string::npos) << m_err.str();
    EXPECT_FALSE(std::filesystem::exists(png));

    EXPECT_EQ(Run((m_dir / "absent.bmp").string()), 1);
    EXPECT_NE(m_err.str().find("absent.bmp"), std::string::npos) << m_err.str();
}

TEST_F(ImageInfo, RefusesAnExtensionOutsideTheTableEvenForAGoodPicture)
{
    const auto photo = m_dir / "photo.gif";
    std::filesystem::copy_file(FixturePath("png_rgb.png"), photo);
    EXPECT_EQ(Run(photo.string()), 1);
    EXPECT_EQ(m_out.str(), "");
    EXPECT_NE(m_err.str().find("extension"), std::string::npos) << m_err.str();
}

TEST_F(ImageInfo, ReportsAPngThatCannotBeWritten)
{
    EXPECT_EQ(Run(FixturePath("png_rgb.png"), (m_dir.Path() / "no" / "such" / "folder.png").string()), 1);
    EXPECT_EQ(m_out.str(), "PNG 5x3\n");
    EXPECT_NE(m_err.str().find("folder.png"), std::string::npos) << m_err.str();
}

} // namespace
} // namespace quorvel::cli
