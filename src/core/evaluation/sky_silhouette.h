#pragma once

#include <optional>
#include <span>
#include <vector>

#include "core/evaluation/pinhole_camera.h"

namespace quorvel {

// A face in photograph pixels: x from the photograph's left edge, y down from its top edge. It
// covers from left to right and from top to bottom; a face with right <= left or bottom <= top
// covers nothing.
struct PixelRect {
    double left = 0.0;
    double top = 0.0;
    double right = 0.0;
    double bottom = 0.0;
};

// A point of the image plane: u pixels to the right of the photograph's centre, v above it.
struct ImagePoint {
    double u = 0.0;
    double v = 0.0;
};

// The sky a building takes, as the photograph shows it: the union of its faces inside the
// photograph and above the horizon, as the rings that bound it. Outer rings run clockwise and
// holes counter-clockwise (v pointing up); a ring does not repeat its first point, and no two
// rings cross.
struct Silhouette {
    std::vector<std::vector<ImagePoint>> rings;
};

// The row of the image plane where the horizon lies: the directions level with the eye have
// v cos(pitch) + f sin(pitch) = 0. Below it lies the ground, which takes no sky.
double HorizonV(const PinholeCamera& camera);

// Whether `face` covers part of the photograph and reaches its top edge (or beyond): then the
// photograph has cut the building off, and what it shows is less than what stands there.
bool TouchesTop(const PixelRect& face, const PinholeCamera& camera);

// Unites `faces`, each clipped to the photograph and to the part above the horizon first:
// overlapping faces count once, a window inside a face adds nothing, and a hole the faces
// surround stays sky. `camera` must pass CheckCamera. Nothing when the polygon library cannot
// unite them (faces of finite coordinates are not known to make it fail).
std::optional<Silhouette> UniteFaces(std::span<const PixelRect> faces, const PinholeCamera& camera);

} // namespace quorvel
