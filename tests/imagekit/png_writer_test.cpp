/*
 * Writes pixel buffers to PNG files and loads them back through Image, so the pixels that return
 * are checked, not the file's bytes. WritePng answers with a string: empty on success, otherwise a
 * reason that contains the path.
 */
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "imagekit/image.h"
#include "imagekit/png_writer.h"
#include "reference_pictures.h"
#include "support/scratch_dir.h"

namespace quorvel::imagekit::test {
namespace {

TEST(PngWriter, WritesPixelsThatDecodeBackExactly)
{
    Image source;
    ASSERT_TRUE(source.Load(FixturePath("bmp_8bit.bmp"), FormatCode::Bmp));
    const quorvel::test::ScratchDir dir;
    const auto out = dir / "roundtrip.png";
    EXPECT_EQ(WritePng(out.string(), source.Pixels(), source.Width(), source.Height(), source.StrideBytes()), "");
    Image back;
    ASSERT_TRUE(back.Load(out.string(), FormatCode::Png)) << back.ErrorText();
    // Compared with the fixed picture, not with `source`, so a wrong BMP load fails here too.
    ExpectPicture(back, kColorPicture);
}

// Rows 12 bytes apart (a stride wider than the 2-pixel width) are read row by row.
TEST(PngWriter, HonoursTheStride)
{
    // The second row starts at index 12 / 4 = 3 (kBlue); were the rows taken as adjacent, the
    // padding at index 2 would become its first pixel.
    const std::uint32_t pixels[] = {kRed, kGreen, 0xDEADBEEF, kBlue, kWhitePixel, 0xDEADBEEF};
    const quorvel::test::ScratchDir dir;
    const auto out = dir / "stride.png";
    ASSERT_EQ(WritePng(out.string(), pixels, 2, 2, 12), "");
    Image back;
    ASSERT_TRUE(back.Load(out.string(), FormatCode::Png)) << back.ErrorText();
    ExpectPicture(back, Picture{2, 2, {kRed, kGreen, kBlue, kWhitePixel}});
}

TEST(PngWriter, ReportsAFolderThatDoesNotExist)
{
    const std::uint32_t pixel = kRed;
    // One pixel with a 4-byte stride is consistent input, which leaves the folder as the cause of
    // failure.
    const std::string reason = WritePng("/nonexistent-folder/out.png", &pixel, 1, 1, 4);
    EXPECT_NE(reason.find("/nonexistent-folder/out.png"), std::string::npos) << reason;
}

} // namespace
} // namespace quorvel::imagekit::test
