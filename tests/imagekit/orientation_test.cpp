// Every photograph comes out upright: the eight orientations a file can record, in each container that
// records one, turn the stored picture into the picture a viewer shows, pixel for pixel.
#include <random>
#include <string>

#include <gtest/gtest.h>

#include "imagekit/image.h"
#include "photo_files.h"
#include "reference_pictures.h"
#include "turned_pictures.h"

namespace quorvel::imagekit::test {
namespace {

void ExpectPixels(const Image& image, const Pixels& expected, int tolerance = 0)
{
    ASSERT_TRUE(image.IsValid()) << image.ErrorText();
    ASSERT_EQ(image.Width(), expected.width);
    ASSERT_EQ(image.Height(), expected.height);
    for (std::uint32_t y = 0; y < expected.height; ++y)
        for (std::uint32_t x = 0; x < expected.width; ++x)
            EXPECT_PRED3(Near, image.PixelAt(x, y), expected.argb[std::size_t{y} * expected.width + x], tolerance)
                << "pixel (" << x << ", " << y << ")";
}

Bytes OrientationBlock(int orientation)
{
    ExifTags tags;
    tags.orientation = static_cast<std::uint16_t>(orientation);
    return ExifBlock(tags);
}

enum class Container { Png, Webp, Tiff };

// The stored picture of `orientation` in a lossless file whose orientation says so.
Bytes LosslessFile(Container container, const Pixels& stored, int orientation)
{
    switch (container) {
    case Container::Png:
        return EncodePng(stored, OrientationBlock(orientation));
    case Container::Webp:
        return EncodeWebpLossless(stored, OrientationBlock(orientation));
    case Container::Tiff:
        return EncodeTiff(stored, static_cast<std::uint16_t>(orientation));
    }
    return {};
}

struct LosslessCase {
    Container container;
    const char* name;
    FormatCode format;
};

void PrintTo(const LosslessCase& c, std::ostream* os)
{
    *os << c.name;
}

class LosslessOrientation : public ::testing::TestWithParam<std::tuple<LosslessCase, int>> {};

TEST_P(LosslessOrientation, StoredPictureComesOutUpright)
{
    const auto& [container, orientation] = GetParam();
    Image image;
    ASSERT_TRUE(image.LoadFromMemory(
        LosslessFile(container.container, kStoredPictures[orientation], orientation), container.format))
        << image.ErrorText();
    EXPECT_EQ(image.Format(), container.format);
    ExpectPixels(image, kUprightPicture);
    // The orientation is reported as the file records it.
    EXPECT_EQ(image.CameraValues().orientation, orientation);
}

const LosslessCase kLossless[] = {
    {Container::Png, "PngExif", FormatCode::Png},
    {Container::Webp, "WebpExif", FormatCode::Webp},
    {Container::Tiff, "TiffTag", FormatCode::Tiff},
};

INSTANTIATE_TEST_SUITE_P(EightOrientations, LosslessOrientation,
    ::testing::Combine(::testing::ValuesIn(kLossless), ::testing::Range(1, 9)), [](const auto& info) {
        return std::string(std::get<0>(info.param).name) + "_" + std::to_string(std::get<1>(info.param));
    });

// JPEG is lossy: each pixel of the pictures is a block of 8, and the middle of every block must come back
// with its colour where the upright picture has it.
class JpegOrientation : public ::testing::TestWithParam<int> {};

TEST_P(JpegOrientation, StoredPictureComesOutUpright)
{
    const int orientation = GetParam();
    constexpr std::uint32_t kSide = 8;
    const Bytes file =
        WithJpegExif(EncodeJpeg(Enlarged(kStoredPictures[orientation], kSide)), OrientationBlock(orientation));
    Image image;
    ASSERT_TRUE(image.LoadFromMemory(file, FormatCode::Jpeg)) << image.ErrorText();
    ASSERT_EQ(image.Width(), kUprightPicture.width * kSide);
    ASSERT_EQ(image.Height(), kUprightPicture.height * kSide);
    for (std::uint32_t y = 0; y < kUprightPicture.height; ++y)
        for (std::uint32_t x = 0; x < kUprightPicture.width; ++x)
            EXPECT_PRED3(Near, image.PixelAt(x * kSide + kSide / 2, y * kSide + kSide / 2),
                kUprightPicture.argb[std::size_t{y} * kUprightPicture.width + x], 8)
                << "block (" << x << ", " << y << ")";
}

INSTANTIATE_TEST_SUITE_P(EightOrientations, JpegOrientation, ::testing::Range(1, 9));

// A value EXIF does not define (0, 9, a huge one) is no orientation: the picture stays as stored.
TEST(Orientation, UndefinedValuesLeaveThePictureAsStored)
{
    for (const int value : {0, 9, 0xFFFF}) {
        Image image;
        ASSERT_TRUE(image.LoadFromMemory(EncodePng(kStoredPictures[6], OrientationBlock(value)), FormatCode::Png));
        ExpectPixels(image, kStoredPictures[6]);
        EXPECT_EQ(image.CameraValues().orientation, 1) << value;
    }
}

// A larger picture than the kit turns in one tile (64 pixels), with sides that are no multiple of it:
// turning it one way and then back, or twice by half a turn, gives every pixel back where it was.
TEST(Orientation, TurnsLargePicturesAcrossTilesWithoutLosingAPixel)
{
    Pixels original{150, 70, {}};
    std::mt19937 random(26);
    for (std::size_t i = 0; i < std::size_t{150} * 70; ++i)
        original.argb.push_back(0xFF000000u | (random() & 0xFFFFFFu));
    const auto turned = [](const Pixels& picture, int orientation) {
        Image image;
        EXPECT_TRUE(image.LoadFromMemory(EncodePng(picture, OrientationBlock(orientation)), FormatCode::Png));
        Pixels out{image.Width(), image.Height(), {}};
        out.argb.assign(image.Pixels(), image.Pixels() + std::size_t{image.Width()} * image.Height());
        return out;
    };
    // 6 and 8 undo each other; 2, 3, 4, 5 and 7 undo themselves; four quarter turns are none.
    const std::pair<int, int> inverses[] = {{6, 8}, {8, 6}, {2, 2}, {3, 3}, {4, 4}, {5, 5}, {7, 7}};
    for (const auto& [first, second] : inverses) {
        const Pixels once = turned(original, first);
        EXPECT_EQ(once.width, first >= 5 ? 70u : 150u) << first;
        const Pixels back = turned(once, second);
        EXPECT_EQ(back.width, original.width) << first << " then " << second;
        EXPECT_TRUE(back.argb == original.argb) << first << " then " << second;
    }
    EXPECT_TRUE(turned(turned(turned(turned(original, 6), 6), 6), 6).argb == original.argb);
    EXPECT_TRUE(turned(turned(original, 6), 6).argb == turned(original, 3).argb);
}

// A HEIF file turns its picture by its own transformations, which libheif applies; its Exif orientation
// is a note and must not turn the picture a second time. Both files store the turned (landscape)
// picture of the phone in blocks of 16, and both carry an Exif orientation of 6; only the first has the
// container's own quarter turn.
TEST(Orientation, HeifTurnsByItsContainerAndNotByItsExif)
{
    Image image;
    ASSERT_TRUE(image.Load(FixturePath("heif_heic_turned.heic"), FormatCode::Heif)) << image.ErrorText();
    const Pixels upright = Enlarged(kUprightPicture, 16);
    ASSERT_EQ(image.Width(), upright.width);
    ASSERT_EQ(image.Height(), upright.height);
    for (std::uint32_t y = 8; y < upright.height; y += 16)
        for (std::uint32_t x = 8; x < upright.width; x += 16)
            EXPECT_PRED3(Near, image.PixelAt(x, y), upright.argb[std::size_t{y} * upright.width + x], 12);
    EXPECT_EQ(image.CameraValues().orientation, 6);

    ASSERT_TRUE(image.Load(FixturePath("heif_heic_exif_only.heic"), FormatCode::Heif)) << image.ErrorText();
    const Pixels stored = Enlarged(kStoredPictures[6], 16);
    ASSERT_EQ(image.Width(), stored.width);
    ASSERT_EQ(image.Height(), stored.height);
    for (std::uint32_t y = 8; y < stored.height; y += 16)
        for (std::uint32_t x = 8; x < stored.width; x += 16)
            EXPECT_PRED3(Near, image.PixelAt(x, y), stored.argb[std::size_t{y} * stored.width + x], 12);
}

} // namespace
} // namespace quorvel::imagekit::test
