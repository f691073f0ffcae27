// The CLI's image-info command, run as the program's decoding would run.
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "cli/image_info_command.h"
#include "core/evaluation/pinhole_camera.h"
#include "imagekit/image.h"
#include "photo_files.h"
#include "reference_pictures.h"
#include "support/scratch_dir.h"

namespace quorvel::cli {
namespace {

using imagekit::test::FixturePath;

// Calls RunImageInfo in process and checks three results: the returned code, the text on the
// output stream and the text on the error stream. Run empties both streams before it calls, so
// each expectation concerns the latest run alone. Stored fixtures supply most pictures; Write puts
// generated bytes into the scratch directory where a test needs a picture with its own camera
// tags. The tests cover the size line, the JSON form and the PNG copy, then the failures, which
// return 1.
class ImageInfo : public ::testing::Test {
protected:
    int Run(const std::string& photo, const std::string& png = {}, ImageInfoFormat format = ImageInfoFormat::Text)
    {
        m_out.str({});
        m_err.str({});
        return RunImageInfo(photo, png, format, m_out, m_err);
    }
    // The stream is a temporary, so it is flushed and closed at the end of its statement, before
    // the path is handed to a reader.
    std::string Write(const std::string& name, const imagekit::test::Bytes& bytes)
    {
        const auto path = m_dir / name;
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        return path.string();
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
        {"heif_heic_10bit.heic", "HEIF 32x48\n"},
        {"heif_avif_8bit.avif", "HEIF 32x48\n"},
        {"webp_lossy.webp", "WebP 32x48\n"},
        // Stored 48 x 32, turned upright by the container: the size a gallery shows.
        {"heif_heic_turned.heic", "HEIF 32x48\n"},
    };
    // The whole output is compared, newline included, so an extra line would fail. EXPECT instead
    // of ASSERT lets the remaining formats run after one has failed.
    for (const auto& c : cases) {
        EXPECT_EQ(Run(FixturePath(c.file)), 0) << m_err.str();
        EXPECT_EQ(m_out.str(), c.line);
        EXPECT_EQ(m_err.str(), "");
    }
}

// A phone's portrait photograph: stored 40 x 30 with orientation 6, it prints the upright 30 x 40, and
// as JSON what the camera recorded. The 35 mm equivalent gives the focal length in pixels:
// sqrt(30^2 + 40^2) = 50; 26 * 50 / 43.266615 = 30.046261..., exactly what the core makes of a typed
// 26 mm (form-factor --focal-35mm, カメラ設定): one diagonal for both.
TEST_F(ImageInfo, PrintsTheUprightSizeAndTheCamera)
{
    // The recorded 4032 x 3024 differs from the real picture on purpose of the check below: its
    // diagonal of 5040 would give 26 * 5040 / 43.266615 = 3028.66 pixels, far from the expected
    // 30.046261.
    imagekit::test::ExifTags tags;
    tags.orientation = 6;
    tags.make = "Quorvel";
    tags.model = "Test Phone";
    tags.focalLength = {425, 100};
    tags.focalLength35mm = 26;
    tags.pixelX = 4032;
    tags.pixelY = 3024;
    // One flat colour is enough, as only the size and the tags are checked.
    imagekit::test::Pixels grey{40, 30, std::vector<std::uint32_t>(40 * 30, 0xFF808080)};
    const std::string photo = Write("PHONE_IMG_0001.JPG",
        imagekit::test::WithJpegExif(imagekit::test::EncodeJpeg(grey), imagekit::test::ExifBlock(tags)));
    EXPECT_EQ(Run(photo), 0) << m_err.str();
    EXPECT_EQ(m_out.str(), "JPEG 30x40\n");

    EXPECT_EQ(Run(photo, {}, ImageInfoFormat::Json), 0) << m_err.str();
    // Without further arguments parse throws on malformed text, and at throws on an absent key, so
    // either one fails the test instead of yielding a null value.
    const auto json = nlohmann::json::parse(m_out.str());
    EXPECT_EQ(json.at("format"), "JPEG");
    EXPECT_EQ(json.at("width"), 30);
    EXPECT_EQ(json.at("height"), 40);
    EXPECT_EQ(json.at("orientation"), 6);
    EXPECT_DOUBLE_EQ(json.at("focalLengthMm").get<double>(), 4.25);
    EXPECT_EQ(json.at("focalLength35mm"), 26);
    EXPECT_NEAR(json.at("focalPx").get<double>(), 30.046261, 1e-6);
    EXPECT_DOUBLE_EQ(json.at("focalPx").get<double>(), FocalPxFrom35mm(26, 30, 40));
    EXPECT_EQ(json.at("make"), "Quorvel");
    EXPECT_EQ(json.at("model"), "Test Phone");
}

// What the file does not say is left out, not printed as zero or guessed.
TEST_F(ImageInfo, JsonLeavesOutWhatTheFileDoesNotSay)
{
    EXPECT_EQ(Run(FixturePath("png_rgb.png"), {}, ImageInfoFormat::Json), 0) << m_err.str();
    // Whole objects are compared, so an unexpected key such as focalPx fails as well; the order of
    // the keys does not matter.
    EXPECT_EQ(nlohmann::json::parse(m_out.str()),
        nlohmann::json::parse(R"({"format": "PNG", "width": 5, "height": 3, "orientation": 1})"));
}

TEST_F(ImageInfo, NamesTheDecoderThatSucceededForAMisnamedFile)
{
    // PNG bytes under a JPEG name: the line must name the format found in the contents.
    const auto photo = m_dir / "photo.JPG";
    std::filesystem::copy_file(FixturePath("png_rgb.png"), photo);
    EXPECT_EQ(Run(photo.string()), 0) << m_err.str();
    EXPECT_EQ(m_out.str(), "PNG 5x3\n");
}

TEST_F(ImageInfo, WritesTheDecodedPixelsAsPng)
{
    const auto png = m_dir / "out.png";
    // A TGA goes in and a PNG must come out, so copying the input would not pass. ASSERT, because
    // the rest reads the written file.
    ASSERT_EQ(Run(FixturePath("tga_colormapped_rle.tga"), png.string()), 0) << m_err.str();
    imagekit::Image written;
    ASSERT_TRUE(written.Load(png.string(), imagekit::FormatCode::Png)) << written.ErrorText();
    imagekit::test::ExpectPicture(written, imagekit::test::kColorPicture);
}

TEST_F(ImageInfo, FailsWithTheReasonAndExitCode1)
{
    const auto truncated = m_dir / "cut.png";
    {
        // The PNG signature (8 bytes) and the IHDR chunk (25) end at byte 33, so a cut at 50 keeps
        // the header and breaks off in what follows.
        const auto bytes = imagekit::test::ReadFixture("png_rgb.png");
        std::ofstream(truncated, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), 50);
    }
    const auto png = m_dir / "never.png";
    EXPECT_EQ(Run(truncated.string(), png.string()), 1);
    // The size stands in the intact header, yet nothing may be printed when the pixels cannot be
    // decoded.
    EXPECT_EQ(m_out.str(), "");
    EXPECT_NE(m_err.str().find("truncated"), std::string::npos) << m_err.str();
    EXPECT_FALSE(std::filesystem::exists(png));

    EXPECT_EQ(Run((m_dir / "absent.bmp").string()), 1);
    EXPECT_NE(m_err.str().find("absent.bmp"), std::string::npos) << m_err.str();
}

TEST_F(ImageInfo, RefusesAnExtensionOutsideTheTableEvenForAGoodPicture)
{
    // The same bytes decode under the name photo.JPG in the misnamed-file test, so only the
    // extension can be the cause of this refusal.
    const auto photo = m_dir / "photo.gif";
    std::filesystem::copy_file(FixturePath("png_rgb.png"), photo);
    EXPECT_EQ(Run(photo.string()), 1);
    EXPECT_EQ(m_out.str(), "");
    EXPECT_NE(m_err.str().find("extension"), std::string::npos) << m_err.str();
}

TEST_F(ImageInfo, ReportsAPngThatCannotBeWritten)
{
    EXPECT_EQ(Run(FixturePath("png_rgb.png"), (m_dir.Path() / "no" / "such" / "folder.png").string()), 1);
    // Decoding succeeded, so the size line is expected even though the run returns 1 for the PNG.
    EXPECT_EQ(m_out.str(), "PNG 5x3\n");
    EXPECT_NE(m_err.str().find("folder.png"), std::string::npos) << m_err.str();
}

} // namespace
} // namespace quorvel::cli
