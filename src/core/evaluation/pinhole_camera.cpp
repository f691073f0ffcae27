/*
 * Checks camera values and converts focal lengths between pixels, 35 mm equivalents and horizontal
 * view angles. The conversions check nothing themselves; CheckCamera does that for a complete
 * camera.
 */
#include "core/evaluation/pinhole_camera.h"

#include <cmath>
#include <numbers>

#include "lens/full_frame.h"

namespace quorvel {

namespace {

bool IsPositive(double value)
{
    return std::isfinite(value) && value > 0.0;
}

} // namespace

CameraFault CheckCamera(const PinholeCamera& camera)
{
    if (!IsPositive(camera.imageWidth) || !IsPositive(camera.imageHeight))
        return CameraFault::ImageSize;
    if (!IsPositive(camera.focalPx))
        return CameraFault::FocalLength;
    // Written as a negated range test so that NaN, which fails both comparisons, is rejected too.
    if (!(camera.pitchDegrees > -90.0 && camera.pitchDegrees < 90.0))
        return CameraFault::Pitch;
    return CameraFault::None;
}

double FocalPxFrom35mm(double focal35mm, double imageWidth, double imageHeight)
{
    // Scales by the image diagonal: 3000 by 4000 pixels gives 5000.
    return focal35mm * std::hypot(imageWidth, imageHeight) / lens::kFullFrameDiagonalMm;
}

double Focal35mmFromPx(double focalPx, double imageWidth, double imageHeight)
{
    return focalPx * lens::kFullFrameDiagonalMm / std::hypot(imageWidth, imageHeight);
}

double FocalPxFromHorizontalView(double degrees, double imageWidth)
{
    // Dividing by 360 yields half the angle in radians: 90 degrees across 4000 pixels gives 2000 /
    // tan 45° = 2000.
    return imageWidth / 2.0 / std::tan(degrees * std::numbers::pi / 360.0);
}

double HorizontalViewFromPx(double focalPx, double imageWidth)
{
    return 2.0 * std::atan2(imageWidth / 2.0, focalPx) * 180.0 / std::numbers::pi;
}

std::optional<PinholeCamera> CameraOf(const PlacedPhotograph& placed)
{
    // Without a focal length there is no camera; other values are left for CheckCamera.
    if (!placed.camera.focalPx)
        return std::nullopt;
    return PinholeCamera{static_cast<double>(placed.width), static_cast<double>(placed.height), *placed.camera.focalPx,
        placed.camera.pitchDegrees};
}

} // namespace quorvel
