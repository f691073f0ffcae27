#include "imagekit/camera.h"

#include <cmath>
#include <utility>

#include "lens/full_frame.h"

namespace quorvel::imagekit {
namespace {

// Millimetres in one unit of the focal-plane resolution; none for "no absolute unit" and unknown numbers.
std::optional<double> MillimetresPerUnit(std::optional<std::uint32_t> unit)
{
    switch (unit.value_or(2)) {
    case 2:
        return 25.4;
    case 3:
        return 10.0;
    // Not in EXIF, but in TIFF/EP, whose numbers some cameras write.
    case 4:
        return 1.0;
    case 5:
        return 0.001;
    default:
        return std::nullopt;
    }
}

} // namespace

Camera WithSidesSwapped(Camera camera)
{
    std::swap(camera.focalPlaneXResolution, camera.focalPlaneYResolution);
    std::swap(camera.recordedWidth, camera.recordedHeight);
    return camera;
}

bool HasRecordedShape(const Camera& camera, std::uint32_t width, std::uint32_t height)
{
    if (!camera.recordedWidth || !camera.recordedHeight || *camera.recordedWidth == 0 || *camera.recordedHeight == 0)
        return true;
    const std::uint64_t recordedWidth = *camera.recordedWidth;
    const std::uint64_t recordedHeight = *camera.recordedHeight;
    // width / height == recordedWidth / recordedHeight, cross-multiplied (two 32-bit numbers multiply
    // within 64 bits without a sign); rounding each side of a scaled picture by up to half a pixel moves
    // the difference by up to (recordedWidth + recordedHeight) / 2.
    const std::uint64_t across = width * recordedHeight;
    const std::uint64_t down = height * recordedWidth;
    const std::uint64_t difference = across > down ? across - down : down - across;
    return difference <= (recordedWidth + recordedHeight) / 2;
}

std::optional<double> FocalLengthInPixels(const Camera& camera, std::uint32_t width, std::uint32_t height)
{
    if (width == 0 || height == 0 || !HasRecordedShape(camera, width, height))
        return std::nullopt;
    if (camera.focalLength35mm && *camera.focalLength35mm > 0)
        return *camera.focalLength35mm * std::hypot(static_cast<double>(width), static_cast<double>(height)) /
            lens::kFullFrameDiagonalMm;
    const std::optional<double> millimetres = MillimetresPerUnit(camera.focalPlaneResolutionUnit);
    if (camera.focalLengthMm && *camera.focalLengthMm > 0 && camera.focalPlaneXResolution &&
        *camera.focalPlaneXResolution > 0 && camera.recordedWidth && *camera.recordedWidth > 0 && millimetres) {
        const double recordedPixelsPerMm = *camera.focalPlaneXResolution / *millimetres;
        return *camera.focalLengthMm * recordedPixelsPerMm * width / *camera.recordedWidth;
    }
    return std::nullopt;
}

} // namespace quorvel::imagekit
