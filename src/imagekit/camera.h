#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace quorvel::imagekit {

// What the camera wrote into the photograph's file about the picture and its lens, as far as the file says;
// a value the file does not hold (or holds as zero, "unknown") is none. Image hands it out with the sides
// already matched to the upright picture: X and width run along the upright picture's width.
struct Camera {
    // The orientation the file records (EXIF's Orientation, or a TIFF file's own tag), 1 when it records
    // none. For HEIF it is a note only: the container turns its pictures itself.
    int orientation = 1;
    std::optional<double> focalLengthMm; // FocalLength
    std::optional<std::uint32_t> focalLength35mm; // FocalLengthIn35mmFilm
    // FocalPlaneXResolution and FocalPlaneYResolution: pixels of the recorded picture per unit of the
    // sensor, in the unit FocalPlaneResolutionUnit names (2 inch, 3 centimetre; EXIF's default is 2).
    std::optional<double> focalPlaneXResolution;
    std::optional<double> focalPlaneYResolution;
    std::optional<std::uint32_t> focalPlaneResolutionUnit;
    // PixelXDimension and PixelYDimension: the size of the picture as the camera recorded it.
    std::optional<std::uint32_t> recordedWidth;
    std::optional<std::uint32_t> recordedHeight;
    // Printable ASCII; any other byte is shown as '?'.
    std::string make;
    std::string model;

    bool operator==(const Camera&) const = default;
};

// The same values for a picture whose sides were swapped (turned a quarter, or transposed).
Camera WithSidesSwapped(Camera camera);

// Whether the picture still has the shape the camera recorded: one scale for both sides, to within half a
// pixel on each (a photograph scaled down keeps its field of view; a cropped one does not). True when no
// size was recorded: nothing says otherwise.
bool HasRecordedShape(const Camera& camera, std::uint32_t width, std::uint32_t height);

// The picture's focal length in its own pixels, for a picture of width x height as decoded and turned
// upright: from the 35 mm equivalent by the diagonal convention (f35 * sqrt(width^2 + height^2) / D, D the
// 36 x 24 mm frame's diagonal of lens/full_frame.h), else from the focal length and the focal-plane
// resolution, scaled from the recorded width to `width`; else none. None also when the recorded size
// does not have the picture's shape: a photograph cropped since it was taken has lost the field of
// view those values describe.
std::optional<double> FocalLengthInPixels(const Camera& camera, std::uint32_t width, std::uint32_t height);

} // namespace quorvel::imagekit
