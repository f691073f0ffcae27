#include "core/evaluation/sky_disc.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace quorvel {

namespace {

// Halving deeper than this splits an edge into 2^kDeepestHalving pieces at most: far finer than any
// tolerance needs, and a bound should a tolerance of 0 be asked for.
constexpr int kDeepestHalving = 16;

double Radians(double degrees)
{
    return degrees * std::numbers::pi / 180.0;
}

double DistanceToChord(const DiscPoint& p, const DiscPoint& a, const DiscPoint& b)
{
    const double dx = b.x - a.x;
    const double dy = b.y - a.y;
    const double length = std::hypot(dx, dy);
    if (length == 0.0)
        return std::hypot(p.x - a.x, p.y - a.y);
    return std::abs((p.x - a.x) * dy - (p.y - a.y) * dx) / length;
}

// Appends the curve `at` runs along from parameter t0 (whose point `a` is) towards t1 (whose point
// `b` is), without `b` itself: the pieces are halved until each midpoint lies within `tolerance` of
// its chord.
template <class Curve>
void AppendCurve(DiscRing& out, const Curve& at, double t0, const DiscPoint& a, double t1, const DiscPoint& b,
    double tolerance, int depth)
{
    const double tm = (t0 + t1) / 2.0;
    const DiscPoint m = at(tm);
    if (depth >= kDeepestHalving || DistanceToChord(m, a, b) <= tolerance) {
        out.push_back(a);
        return;
    }
    AppendCurve(out, at, t0, a, tm, m, tolerance, depth + 1);
    AppendCurve(out, at, tm, m, t1, b, tolerance, depth + 1);
}

// A closed ring of image points, each edge drawn as the arc it is on the sphere.
DiscRing ProjectRing(const std::vector<ImagePoint>& ring, const PinholeCamera& camera, double tolerance)
{
    DiscRing out;
    for (std::size_t i = 0; i < ring.size(); ++i) {
        const ImagePoint& p = ring[i];
        const ImagePoint& q = ring[(i + 1) % ring.size()];
        const auto along = [&](double t) {
            return SkyDiscPoint({p.u + (q.u - p.u) * t, p.v + (q.v - p.v) * t}, camera);
        };
        AppendCurve(out, along, 0.0, along(0.0), 1.0, along(1.0), tolerance, 0);
    }
    return out;
}

} // namespace

DiscPoint SkyDiscPoint(const ImagePoint& p, const PinholeCamera& camera)
{
    const double pitch = Radians(camera.pitchDegrees);
    const double x = p.u;
    const double y = p.v * std::cos(pitch) + camera.focalPx * std::sin(pitch);
    const double z = camera.focalPx * std::cos(pitch) - p.v * std::sin(pitch);
    const double length = std::sqrt(x * x + y * y + z * z);
    return {x / length, z / length};
}

DiscPoint CameraDirection(const PinholeCamera& camera)
{
    return {0.0, std::cos(Radians(camera.pitchDegrees))};
}

std::vector<DiscRing> ProjectSilhouette(const Silhouette& silhouette, const PinholeCamera& camera, double tolerance)
{
    std::vector<DiscRing> rings;
    rings.reserve(silhouette.rings.size());
    for (const std::vector<ImagePoint>& ring : silhouette.rings)
        rings.push_back(ProjectRing(ring, camera, tolerance));
    return rings;
}

DiscRing PhotographOutline(const PinholeCamera& camera, double tolerance)
{
    const double halfWidth = camera.imageWidth / 2.0;
    const double top = camera.imageHeight / 2.0;
    const double bottom = std::max(-camera.imageHeight / 2.0, HorizonV(camera));
    if (!(top > bottom))
        return {};
    // Clockwise with v pointing up, as the silhouette's outer rings run.
    const std::vector<ImagePoint> frame{{-halfWidth, bottom}, {-halfWidth, top}, {halfWidth, top}, {halfWidth, bottom}};
    return ProjectRing(frame, camera, tolerance);
}

double WallElevationDegrees(double formFactor)
{
    return std::acos(1.0 - 2.0 * formFactor) * 180.0 / std::numbers::pi;
}

DiscRing WallTopEdge(double formFactor, double tolerance)
{
    // The great circle through the camera's right and the wall's top straight ahead, (cos t,
    // sin t sin a, sin t cos a) for t from pi (left) to 0 (right), seen from above.
    const double height = std::cos(Radians(WallElevationDegrees(formFactor)));
    const auto along = [height](double t) { return DiscPoint{std::cos(t), std::sin(t) * height}; };
    DiscRing edge;
    AppendCurve(edge, along, std::numbers::pi, along(std::numbers::pi), 0.0, along(0.0), tolerance, 0);
    edge.push_back(along(0.0));
    return edge;
}

} // namespace quorvel
