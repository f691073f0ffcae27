#pragma once

#include <optional>

#include "core/model/placed_photograph.h"

namespace quorvel {

// The camera a photograph was taken with, as far as the sky measures need it: a pinhole whose
// principal point is the photograph's centre, with its focal length in the photograph's pixels,
// pitched up by `pitchDegrees` (0 level, below 0 looking down) and never rolled.
struct PinholeCamera {
    double imageWidth = 0.0; // pixels
    double imageHeight = 0.0;
    double focalPx = 0.0;
    double pitchDegrees = 0.0;
};

// What keeps a camera from being used.
enum class CameraFault {
    None,
    ImageSize, // a width or height that is no positive finite number
    FocalLength, // no positive finite number
    // Not strictly between -90 and 90 degrees: looking straight up or down the picture has no
    // horizon and no up, and beyond that the camera would stand on its head.
    Pitch,
};

CameraFault CheckCamera(const PinholeCamera& camera);

// The focal length in pixels of a lens known by its 35 mm equivalent: the 35 mm frame's diagonal
// (36 x 24 mm, lens::kFullFrameDiagonalMm, the image kit's too) spread over the photograph's
// diagonal. Rotated photographs keep their lens this way whatever their shape.
double FocalPxFrom35mm(double focal35mm, double imageWidth, double imageHeight);
// The 35 mm equivalent of a focal length in pixels: FocalPxFrom35mm the other way.
double Focal35mmFromPx(double focalPx, double imageWidth, double imageHeight);
// The focal length in pixels of a photograph `imageWidth` pixels wide that spans `degrees` from
// its left edge to its right: f = (W / 2) / tan(degrees / 2).
double FocalPxFromHorizontalView(double degrees, double imageWidth);
// The angle from the left edge to the right one, in degrees: FocalPxFromHorizontalView the other way.
double HorizontalViewFromPx(double focalPx, double imageWidth);

// The camera of a placed photograph: its upright size, its focal length and its pitch. None while
// the focal length is unknown.
std::optional<PinholeCamera> CameraOf(const PlacedPhotograph& placed);

} // namespace quorvel
