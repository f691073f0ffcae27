// What the camera recorded, read from the file's EXIF block: the values themselves, matched to the
// upright picture, and the focal length in the picture's own pixels, worked out by hand on every row.
#include <cmath>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "imagekit/exif_reader.h"
#include "imagekit/image.h"
#include "photo_files.h"
#include "reference_pictures.h"
#include "turned_pictures.h"

namespace quorvel::imagekit::test {
namespace {

Pixels Grey(std::uint32_t width, std::uint32_t height)
{
    return {width, height, std::vector<std::uint32_t>(std::size_t{width} * height, 0xFF808080)};
}

struct FocalCase {
    const char* name;
    std::uint32_t width; // as stored
    std::uint32_t height;
    ExifTags tags;
    std::optional<double> focalPx;
};

void PrintTo(const FocalCase& c, std::ostream* os)
{
    *os << c.name;
}

ExifTags Tags(std::optional<std::uint16_t> focal35, std::optional<std::pair<std::uint32_t, std::uint32_t>> focal,
    std::optional<std::uint32_t> pixelX, std::optional<std::uint32_t> pixelY)
{
    ExifTags tags;
    tags.focalLength35mm = focal35;
    tags.focalLength = focal;
    tags.pixelX = pixelX;
    tags.pixelY = pixelY;
    return tags;
}

ExifTags FocalPlane(std::pair<std::uint32_t, std::uint32_t> focal, std::uint32_t perUnitX, std::uint32_t perUnitY,
    std::optional<std::uint16_t> unit, std::optional<std::uint32_t> pixelX, std::optional<std::uint32_t> pixelY)
{
    ExifTags tags = Tags(std::nullopt, focal, pixelX, pixelY);
    tags.focalPlaneX = {perUnitX, 1};
    tags.focalPlaneY = {perUnitY, 1};
    tags.focalPlaneUnit = unit;
    return tags;
}

ExifTags Turned(ExifTags tags)
{
    tags.orientation = 6;
    return tags;
}

// The 35 mm equivalent refers to the diagonal of a 36 x 24 mm frame, sqrt(36^2 + 24^2) = 43.266615 mm; the
// picture's own diagonal in pixels then gives f_px = f35 * diagonal / 43.266615. The focal-plane resolution gives
// pixels of the recorded picture per millimetre of sensor, scaled to the decoded width.
const FocalCase kFocalCases[] = {
    // sqrt(40^2 + 30^2) = 50; 28 * 50 / 43.266615 = 32.357511
    {"35mm equivalent", 40, 30, Tags(28, std::pair{4u, 1u}, 4000, 3000), 32.357511},
    // Without a recorded size nothing says the picture was cropped: the same.
    {"35mm equivalent without recorded size", 40, 30, Tags(28, std::nullopt, std::nullopt, std::nullopt), 32.357511},
    // A phone held upright: stored 40 x 30 with orientation 6, shown 30 x 40; the recorded 4032 x 3024
    // turns with it to 3024 x 4032, the same shape (30 * 4032 = 40 * 3024). 26 * 50 / 43.266615 = 30.046261
    {"phone portrait", 40, 30, Turned(Tags(26, std::pair{425u, 100u}, 4032, 3024)), 30.046261},
    // A zero 35 mm equivalent means unknown: the focal plane decides. 1000 pixels per cm = 100 per mm;
    // 50 mm * 100 px/mm = 5000 pixels of the 4000-wide recorded picture, * 40 / 4000 = 50.
    {"zero 35mm falls to the focal plane", 40, 30,
        [] {
            ExifTags tags = FocalPlane({50, 1}, 1000, 1000, 3, 4000, 3000);
            tags.focalLength35mm = 0;
            return tags;
        }(),
        50.0},
    // 2540 pixels per inch = 100 per mm; 35 mm * 100 * 40 / 4000 = 35.
    {"focal plane in inches", 40, 30, FocalPlane({35, 1}, 2540, 2540, 2, 4000, 3000), 35.0},
    // No unit: EXIF's default, the inch, as above.
    {"focal plane unit missing", 40, 30, FocalPlane({35, 1}, 2540, 2540, std::nullopt, 4000, 3000), 35.0},
    // Unit 1, "no absolute unit": no millimetres to work with.
    {"focal plane without a unit", 40, 30, FocalPlane({35, 1}, 2540, 2540, 1, 4000, 3000), std::nullopt},
    // Stored 40 x 30, turned (6) to 30 x 40: the upright width runs along the sensor's Y, 500 px/cm =
    // 50 px/mm, and the upright recorded width is 3000: 10 mm * 50 * 30 / 3000 = 5. (Unturned values
    // would give 10 * 100 * 30 / 4000 = 7.5.)
    {"focal plane of a turned picture", 40, 30, Turned(FocalPlane({10, 1}, 1000, 500, 3, 4000, 3000)), 5.0},
    // Cropped square from a 4:3 picture: 40 * 3000 != 40 * 4000 by far; the lens values no longer
    // describe this picture's field of view.
    {"cropped", 40, 40, Tags(28, std::pair{4u, 1u}, 4000, 3000), std::nullopt},
    // Scaled to 1/100 and rounded: 40.6 -> 41 and 30.45 -> 30 come from one scale, so not a crop
    // (41 * 3000 - 30 * 4000 = 3000, within (4000 + 3000) / 2). sqrt(41^2 + 30^2) = 50.803543;
    // 28 * 50.803543 / 43.266615 = 32.877524
    {"scaled and rounded", 41, 30, Tags(28, std::nullopt, 4000, 3000), 32.877524},
    // One pixel further: 42 * 3000 - 30 * 4000 = 6000, beyond 3500: a crop.
    {"cropped by a pixel", 42, 30, Tags(28, std::nullopt, 4000, 3000), std::nullopt},
    {"focal length alone", 40, 30, Tags(std::nullopt, std::pair{425u, 100u}, 4000, 3000), std::nullopt},
    {"zero 35mm without focal plane", 40, 30, Tags(0, std::pair{425u, 100u}, 4000, 3000), std::nullopt},
    // The focal plane scales from the recorded width, which is missing.
    {"focal plane without recorded size", 40, 30, FocalPlane({50, 1}, 1000, 1000, 3, std::nullopt, std::nullopt),
        std::nullopt},
};

class FocalLength : public ::testing::TestWithParam<FocalCase> {};

TEST_P(FocalLength, InThePicturesPixels)
{
    const FocalCase& c = GetParam();
    Image image;
    ASSERT_TRUE(
        image.LoadFromMemory(WithJpegExif(EncodeJpeg(Grey(c.width, c.height)), ExifBlock(c.tags)), FormatCode::Jpeg))
        << image.ErrorText();
    const std::optional<double> focal = image.FocalLengthPixels();
    ASSERT_EQ(focal.has_value(), c.focalPx.has_value()) << (focal ? *focal : -1.0);
    if (focal) {
        EXPECT_NEAR(*focal, *c.focalPx, 1e-5);
    }
}

INSTANTIATE_TEST_SUITE_P(Table, FocalLength, ::testing::ValuesIn(kFocalCases));

// Found by fuzzing: sizes near 2^32 multiplied beyond a signed 64-bit number. A picture of the recorded
// shape at that scale is still recognised (4,000,000,000 x 3,000,000,000 is 4000 x 3000 scaled by a
// million): 28 * sqrt(4e9^2 + 3e9^2) / 43.266615 = 28 * 5e9 / 43.266615 = 3235751144.65...; one off the shape
// by far more than rounding is not.
TEST(Camera, RecordedShapeOfHugeSizes)
{
    Camera camera;
    camera.focalLength35mm = 28;
    camera.recordedWidth = 4'000'000'000u;
    camera.recordedHeight = 3'000'000'000u;
    ASSERT_TRUE(FocalLengthInPixels(camera, 4'000'000'000u, 3'000'000'000u));
    EXPECT_NEAR(*FocalLengthInPixels(camera, 4'000'000'000u, 3'000'000'000u), 3235751144.65, 0.01);
    camera.recordedWidth = 4160749616u;
    camera.recordedHeight = 3695592992u;
    EXPECT_FALSE(FocalLengthInPixels(camera, 4160749616u, 3000000000u));
    EXPECT_TRUE(HasRecordedShape(camera, 4160749616u, 3695592992u));
}

// The values as recorded, with those that run along a side following the upright picture: stored
// 40 x 30 with orientation 6 shows 30 x 40, so X becomes Y and the recorded width the height.
TEST(Camera, ValuesFollowTheUprightPicture)
{
    ExifTags tags = Turned(FocalPlane({425, 100}, 1000, 500, 3, 4000, 3000));
    tags.focalLength35mm = 26;
    tags.make = "Quorvel";
    tags.model = "Test Phone  ";
    Image image;
    ASSERT_TRUE(image.LoadFromMemory(WithJpegExif(EncodeJpeg(Grey(40, 30)), ExifBlock(tags)), FormatCode::Jpeg));
    EXPECT_EQ(image.Width(), 30u);
    EXPECT_EQ(image.Height(), 40u);
    const Camera& camera = image.CameraValues();
    EXPECT_EQ(camera.orientation, 6);
    EXPECT_DOUBLE_EQ(camera.focalLengthMm.value_or(0), 4.25);
    EXPECT_EQ(camera.focalLength35mm, 26u);
    EXPECT_DOUBLE_EQ(camera.focalPlaneXResolution.value_or(0), 500);
    EXPECT_DOUBLE_EQ(camera.focalPlaneYResolution.value_or(0), 1000);
    EXPECT_EQ(camera.focalPlaneResolutionUnit, 3u);
    EXPECT_EQ(camera.recordedWidth, 3000u);
    EXPECT_EQ(camera.recordedHeight, 4000u);
    EXPECT_EQ(camera.make, "Quorvel");
    // Trailing blanks, as cameras pad the field, are not part of the name.
    EXPECT_EQ(camera.model, "Test Phone");
}

// Nothing is invented: a block without lens values gives none, and no block gives the defaults.
TEST(Camera, MissingValuesStayMissing)
{
    ExifTags tags;
    tags.make = "Quorvel";
    Image image;
    ASSERT_TRUE(image.LoadFromMemory(WithJpegExif(EncodeJpeg(Grey(8, 8)), ExifBlock(tags)), FormatCode::Jpeg));
    Camera expected;
    expected.make = "Quorvel";
    EXPECT_EQ(image.CameraValues(), expected);
    ASSERT_TRUE(image.LoadFromMemory(EncodeJpeg(Grey(8, 8)), FormatCode::Jpeg));
    EXPECT_EQ(image.CameraValues(), Camera{});
    EXPECT_FALSE(image.FocalLengthPixels());
}

// Texts are shown and printed as they are: a byte outside printable ASCII becomes '?'.
TEST(Camera, TextsKeepToPrintableAscii)
{
    ExifTags tags;
    tags.make = "Caf\xC3\xA9\tX";
    const Camera camera = ReadExif(ExifBlock(tags));
    EXPECT_EQ(camera.make, "Caf???X");
}

// A damaged block gives what can be read, never a crash: the block of the table's first row, cut at
// every length.
TEST(Camera, ReadsWhatADamagedBlockHolds)
{
    ExifTags tags = Tags(28, std::pair{4u, 1u}, 4000, 3000);
    tags.orientation = 3;
    tags.make = "Quorvel";
    const Bytes whole = ExifBlock(tags);
    for (std::size_t keep = 0; keep < whole.size(); ++keep) {
        const Camera camera = ReadExif(std::span<const std::uint8_t>(whole.data(), keep));
        EXPECT_GE(camera.orientation, 1);
        EXPECT_LE(camera.orientation, 8);
        if (camera.focalLength35mm) {
            EXPECT_EQ(*camera.focalLength35mm, 28u);
        }
    }
    EXPECT_EQ(ReadExif(whole).orientation, 3);
}

// Every container that carries an EXIF block gives the same camera: the phone's record of make, model
// and lens in a JPEG's APP1 segment, a PNG's eXIf chunk, a WebP's EXIF chunk and a HEIF Exif item.
TEST(Camera, EveryContainerGivesTheSameRecord)
{
    ExifTags phone;
    phone.orientation = 6;
    phone.make = "Quorvel";
    phone.model = "Test Phone";
    phone.focalLength = {425, 100};
    phone.focalLength35mm = 26;
    const Bytes block = ExifBlock(phone);
    const struct {
        const char* name;
        Bytes file;
        FormatCode format;
    } files[] = {
        {"JPEG", WithJpegExif(EncodeJpeg(kStoredPictures[6]), block), FormatCode::Jpeg},
        {"PNG", EncodePng(kStoredPictures[6], block), FormatCode::Png},
        {"WebP", EncodeWebpLossless(kStoredPictures[6], block), FormatCode::Webp},
        {"HEIF", ReadFixture("heif_heic_turned.heic"), FormatCode::Heif},
    };
    for (const auto& file : files) {
        Image image;
        ASSERT_TRUE(image.LoadFromMemory(file.file, file.format)) << file.name << ": " << image.ErrorText();
        const Camera& camera = image.CameraValues();
        EXPECT_EQ(camera.orientation, 6) << file.name;
        EXPECT_EQ(camera.make, "Quorvel") << file.name;
        EXPECT_EQ(camera.model, "Test Phone") << file.name;
        EXPECT_DOUBLE_EQ(camera.focalLengthMm.value_or(0), 4.25) << file.name;
        EXPECT_EQ(camera.focalLength35mm, 26u) << file.name;
    }
}

// The HEIF file was stored 48 x 32 and turned by its container to 32 x 48; its Exif item records
// 48 x 32, which fits the upright picture only turned: the recorded size follows the picture, and the
// focal length is known. 32 x 48 has the 35 mm frame's shape, so its diagonal is 4/3 of the frame's in
// pixels per millimetre: 26 * 57.688820 / 43.266615 = 26 * 4 / 3 = 34.666667
TEST(Camera, HeifRecordedSizeFollowsTheContainersTurn)
{
    Image image;
    ASSERT_TRUE(image.Load(FixturePath("heif_heic_turned.heic"), FormatCode::Heif)) << image.ErrorText();
    EXPECT_EQ(image.CameraValues().recordedWidth, 32u);
    EXPECT_EQ(image.CameraValues().recordedHeight, 48u);
    ASSERT_TRUE(image.FocalLengthPixels());
    EXPECT_NEAR(*image.FocalLengthPixels(), 26.0 * 4.0 / 3.0, 1e-9);
}

} // namespace
} // namespace quorvel::imagekit::test
