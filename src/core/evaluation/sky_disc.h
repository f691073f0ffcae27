#pragma once

#include <vector>

#include "core/evaluation/pinhole_camera.h"
#include "core/evaluation/sky_silhouette.h"

// The sky disc the 形態率 is read on: the hemisphere over the observer projected straight down onto
// the horizontal plane, drawn as a plan seen from above with the camera looking up the page. A
// direction of elevation h lands at distance cos h from the centre: the zenith at the centre, the
// horizon on the unit circle. The 形態率 of a silhouette is the share of the disc its projection
// covers, so the picture and the number say the same thing.
namespace quorvel {

// A point of the unit disc: x to the camera's right, y ahead of it (up the page).
struct DiscPoint {
    double x = 0.0;
    double y = 0.0;
};

using DiscRing = std::vector<DiscPoint>;

// The largest distance, in disc radii, between a drawn polyline and the exact curve it stands for:
// a quarter of a pixel on a disc 800 pixels across.
inline constexpr double kDiscTolerance = 0.25 / 400.0;

// Where the direction through image point `p` lands. `camera` must pass CheckCamera; points below
// the horizon land where their mirror image above it would (the disc cannot tell them apart), so
// callers keep to the part above it, as UniteFaces does.
DiscPoint SkyDiscPoint(const ImagePoint& p, const PinholeCamera& camera);

// Where the camera looks: straight ahead, as high as it is pitched, at distance cos(pitch) up the page.
DiscPoint CameraDirection(const PinholeCamera& camera);

// The silhouette's rings on the disc. A straight edge of the photograph is an arc of a great circle,
// whose projection is an arc of an ellipse; each edge becomes a polyline that keeps within
// `tolerance` of it, with as few points as that takes (the edge is halved until the midpoint of each
// piece lies that close to its chord). A ring does not repeat its first point.
std::vector<DiscRing> ProjectSilhouette(
    const Silhouette& silhouette, const PinholeCamera& camera, double tolerance = kDiscTolerance);

// The outline of the part of the photograph above the horizon (empty when it shows only ground).
DiscRing PhotographOutline(const PinholeCamera& camera, double tolerance = kDiscTolerance);

// The elevation, in degrees, of the top of an endlessly wide level wall straight ahead whose 形態率
// is `formFactor` (0..0.5): its projection is the half disc ahead less a half ellipse of semi-axes 1
// and cos(a), so the 形態率 is (1 - cos a) / 2 and a = acos(1 - 2 F). 8 % is 32.86 degrees.
double WallElevationDegrees(double formFactor);

// The top edge of that wall on the disc: the half ellipse from the horizon on the left (-1, 0) over
// (0, cos a) to the horizon on the right (1, 0), as a polyline within `tolerance`. The wall spans the
// whole half of the sky ahead, not only the photograph's view: it is the wall the reference value
// was set for, and a building that rises above this line somewhere takes that much more there.
DiscRing WallTopEdge(double formFactor, double tolerance = kDiscTolerance);

// The reference value of the 形態率 the wall is drawn for.
inline constexpr double kReferenceFormFactor = 0.08;

} // namespace quorvel
