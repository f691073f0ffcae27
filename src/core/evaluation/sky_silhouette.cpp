#include "core/evaluation/sky_silhouette.h"

#include <algorithm>
#include <cmath>
#include <numbers>

// Boost 1.74's overlay code, inlined by GCC 12, sets off false "may be used uninitialized"
// warnings (an envelope's first corner, a rescaling factor), each assigned before it is read.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#include <boost/geometry.hpp>
#include <boost/geometry/geometries/point_xy.hpp>

namespace quorvel {

namespace {

namespace bg = boost::geometry;
using BoostPoint = bg::model::d2::point_xy<double>;
// Clockwise and closed, the library's defaults, in (u, v).
using BoostPolygon = bg::model::polygon<BoostPoint>;
using BoostShape = bg::model::multi_polygon<BoostPolygon>;

BoostShape BoxShape(double uLeft, double vBottom, double uRight, double vTop)
{
    BoostPolygon box;
    box.outer() = {{uLeft, vBottom}, {uLeft, vTop}, {uRight, vTop}, {uRight, vBottom}, {uLeft, vBottom}};
    return BoostShape{std::move(box)};
}

std::vector<ImagePoint> RingPoints(const bg::model::ring<BoostPoint>& ring)
{
    std::vector<ImagePoint> points;
    // The library closes its rings with a copy of the first point.
    const std::size_t count = ring.empty() ? 0 : ring.size() - 1;
    points.reserve(count);
    for (std::size_t i = 0; i < count; ++i)
        points.push_back({ring[i].x(), ring[i].y()});
    return points;
}

} // namespace

double HorizonV(const PinholeCamera& camera)
{
    return -camera.focalPx * std::tan(camera.pitchDegrees * std::numbers::pi / 180.0);
}

bool TouchesTop(const PixelRect& face, const PinholeCamera& camera)
{
    const bool inside = std::min(face.right, camera.imageWidth) > std::max(face.left, 0.0) &&
        std::min(face.bottom, camera.imageHeight) > std::max(face.top, 0.0);
    return inside && face.top <= 0.0;
}

std::optional<Silhouette> UniteFaces(std::span<const PixelRect> faces, const PinholeCamera& camera)
{
    const double halfWidth = camera.imageWidth / 2.0;
    const double halfHeight = camera.imageHeight / 2.0;
    const double horizon = HorizonV(camera);
    std::vector<BoostShape> shapes;
    shapes.reserve(faces.size());
    for (const PixelRect& face : faces) {
        const double left = std::max(face.left, 0.0) - halfWidth;
        const double right = std::min(face.right, camera.imageWidth) - halfWidth;
        const double top = halfHeight - std::max(face.top, 0.0);
        const double bottom = std::max(halfHeight - std::min(face.bottom, camera.imageHeight), horizon);
        if (right > left && top > bottom)
            shapes.push_back(BoxShape(left, bottom, right, top));
    }
    try {
        // Neighbours in pairs, round after round: every face takes part in about log2(n) unions
        // of shapes that grow together, instead of n unions with one shape that keeps growing.
        // Figures come in the order they were traced, so neighbours in the list mostly touch.
        while (shapes.size() > 1) {
            std::vector<BoostShape> next;
            next.reserve((shapes.size() + 1) / 2);
            for (std::size_t i = 0; i + 1 < shapes.size(); i += 2) {
                BoostShape united;
                bg::union_(shapes[i], shapes[i + 1], united);
                next.push_back(std::move(united));
            }
            if (shapes.size() % 2 == 1)
                next.push_back(std::move(shapes.back()));
            shapes = std::move(next);
        }
    } catch (const bg::exception&) {
        return std::nullopt;
    }
    Silhouette silhouette;
    if (shapes.empty())
        return silhouette;
    for (const BoostPolygon& polygon : shapes.front()) {
        silhouette.rings.push_back(RingPoints(polygon.outer()));
        for (const auto& hole : polygon.inners())
            silhouette.rings.push_back(RingPoints(hole));
    }
    return silhouette;
}

} // namespace quorvel

#pragma GCC diagnostic pop
