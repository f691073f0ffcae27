// カメラ設定 in the core: the focal length in the units people know a lens by, and what the settings
// make of the photograph's camera.
#include <cmath>
#include <numbers>

#include <gtest/gtest.h>

#include "core/evaluation/camera_settings.h"
#include "core/evaluation/pinhole_camera.h"
#include "lens/full_frame.h"

using namespace quorvel;

namespace {

double Degrees(double radians)
{
    return radians * 180.0 / std::numbers::pi;
}

} // namespace

// A 4000 x 3000 photograph and the same turned upright, 3000 x 4000: both have the diagonal 5000, so a
// lens is the same number of pixels either way, while the horizontal view narrows with the width.
// The 35 mm frame's diagonal is sqrt(36^2 + 24^2) = sqrt(1872) = 43.26662 mm.
TEST(CameraSettings, FocalLengthInEachUnitOfALandscapeAndAPortraitPhotograph)
{
    const double diagonal = std::sqrt(1872.0);
    const struct {
        int width;
        int height;
        double equivalent; // mm
        double focalPx;
        double horizontalView; // degrees
    } cases[] = {
        // 28 x 5000 / 43.26662 = 3235.751 px; 2 atan(2000 / 3235.751) = 63.440 degrees.
        {4000, 3000, 28.0, 28.0 * 5000.0 / diagonal, Degrees(2.0 * std::atan(2000.0 / (28.0 * 5000.0 / diagonal)))},
        // Upright: the same 3235.751 px; 2 atan(1500 / 3235.751) = 49.742 degrees.
        {3000, 4000, 28.0, 28.0 * 5000.0 / diagonal, Degrees(2.0 * std::atan(1500.0 / (28.0 * 5000.0 / diagonal)))},
        // 90 degrees across 4000 px: 2000 / tan 45 = 2000 px, 2000 x 43.26662 / 5000 = 17.307 mm.
        {4000, 3000, 2000.0 * diagonal / 5000.0, 2000.0, 90.0},
        // 60 degrees across 3000 px: 1500 / tan 30 = 1500 sqrt 3 = 2598.076 px, 22.482 mm.
        {3000, 4000, 1500.0 * std::sqrt(3.0) * diagonal / 5000.0, 1500.0 * std::sqrt(3.0), 60.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << " " << c.focalPx << " px");
        EXPECT_NEAR(FocalPxFromUnit(FocalUnit::Equivalent35mm, c.equivalent, c.width, c.height), c.focalPx, 1e-9);
        EXPECT_NEAR(FocalPxFromUnit(FocalUnit::HorizontalView, c.horizontalView, c.width, c.height), c.focalPx, 1e-9);
        EXPECT_NEAR(FocalInUnit(FocalUnit::Equivalent35mm, c.focalPx, c.width, c.height), c.equivalent, 1e-12);
        EXPECT_NEAR(FocalInUnit(FocalUnit::HorizontalView, c.focalPx, c.width, c.height), c.horizontalView, 1e-12);
    }
    // The worked numbers themselves, to three decimals.
    EXPECT_NEAR(FocalPxFromUnit(FocalUnit::Equivalent35mm, 28, 4000, 3000), 3235.751, 5e-4);
    EXPECT_NEAR(FocalInUnit(FocalUnit::HorizontalView, 3235.751, 4000, 3000), 63.440, 5e-4);
    EXPECT_NEAR(FocalInUnit(FocalUnit::HorizontalView, 3235.751, 3000, 4000), 49.742, 5e-4);
    EXPECT_NEAR(FocalInUnit(FocalUnit::Equivalent35mm, 2000, 4000, 3000), 17.307, 5e-4);
}

// A number shown in one unit and read back in the other is the same lens, over the whole of both
// ranges and for either shape.
TEST(CameraSettings, EveryValueComesBackThroughTheOtherUnit)
{
    for (const auto& [width, height] : {std::pair{4000, 3000}, std::pair{3000, 4000}, std::pair{1, 7}}) {
        for (const FocalUnit unit : {FocalUnit::Equivalent35mm, FocalUnit::HorizontalView}) {
            const SettingRange range = FocalRange(unit);
            for (double value : {range.lowest, (range.lowest + range.highest) / 2, range.highest}) {
                const double px = FocalPxFromUnit(unit, value, width, height);
                const FocalUnit other =
                    unit == FocalUnit::Equivalent35mm ? FocalUnit::HorizontalView : FocalUnit::Equivalent35mm;
                const double there = FocalInUnit(other, px, width, height);
                EXPECT_NEAR(FocalPxFromUnit(other, there, width, height), px, px * 1e-10);
                EXPECT_NEAR(FocalInUnit(unit, px, width, height), value, value * 1e-10);
            }
        }
    }
}

// The file's 35 mm equivalent (the image kit) and a typed one (the core) share one diagonal: the
// frame's own, not a rounded 43.27.
TEST(CameraSettings, TheFullFrameDiagonalIsTheFramesOwn)
{
    EXPECT_DOUBLE_EQ(lens::kFullFrameDiagonalMm, std::hypot(36.0, 24.0));
    EXPECT_DOUBLE_EQ(FocalPxFrom35mm(36.0, 36.0, 24.0), 36.0);
}

TEST(CameraSettings, ATypedFocalLengthIsThePersonsAndTheSameOneKeepsItsSource)
{
    const PhotographCamera fromFile{3000.0, FocalSource::Exif35mm, 0.0};
    const PhotographCamera unknown{std::nullopt, FocalSource::Unknown, 5.0};
    const struct {
        const char* what;
        PhotographCamera before;
        std::optional<double> focalPx;
        double pitch;
        PhotographCamera after;
    } cases[] = {
        {"only the pitch changed", fromFile, 3000.0, 12.5, {3000.0, FocalSource::Exif35mm, 12.5}},
        {"another focal length", fromFile, 2999.5, 0.0, {2999.5, FocalSource::User, 0.0}},
        {"a lens the file does not record", unknown, 1800.0, 5.0, {1800.0, FocalSource::User, 5.0}},
        {"still unknown, pitched", unknown, std::nullopt, -10.0, {std::nullopt, FocalSource::Unknown, -10.0}},
        {"the person's own again", {1800.0, FocalSource::User, 0.0}, 1800.0, 0.0, {1800.0, FocalSource::User, 0.0}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(WithSettings(c.before, c.focalPx, c.pitch), c.after) << c.what;
    // "-0" typed is level, stored as 0.
    EXPECT_FALSE(std::signbit(WithSettings(fromFile, 3000.0, -0.0).pitchDegrees));
}
