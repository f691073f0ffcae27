#include "core/evaluation/sky_silhouette.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <utility>

// Boost 1.74's overlay code, inlined by GCC 12, sets off false "may be used uninitialized"
// warnings (an envelope's first corner, a rescaling factor), each assigned before it is read.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif
#include <boost/geometry.hpp>
#include <boost/geometry/geometries/point_xy.hpp>
#include <boost/geometry/index/rtree.hpp>

namespace quorvel {

namespace {

namespace bg = boost::geometry;
namespace bgi = boost::geometry::index;
using BoostPoint = bg::model::d2::point_xy<double>;
using BoostBox = bg::model::box<BoostPoint>;
// Clockwise and closed, the library's defaults, in (u, v).
using BoostPolygon = bg::model::polygon<BoostPoint>;
using BoostShape = bg::model::multi_polygon<BoostPolygon>;
using IndexedBox = std::pair<BoostBox, std::size_t>;
using BoxTree = bgi::rtree<IndexedBox, bgi::rstar<16>>;

BoostPolygon BoxPolygon(const BoostBox& box)
{
    const double l = box.min_corner().x();
    const double b = box.min_corner().y();
    const double r = box.max_corner().x();
    const double t = box.max_corner().y();
    BoostPolygon polygon;
    polygon.outer() = {{l, b}, {l, t}, {r, t}, {r, b}, {l, b}};
    return polygon;
}

// Faces that another face covers add nothing (windows traced inside a wall): the indices of the
// others. Of equal faces the first stays.
std::vector<std::size_t> Uncovered(const std::vector<BoostBox>& boxes)
{
    std::vector<IndexedBox> values;
    values.reserve(boxes.size());
    for (std::size_t i = 0; i < boxes.size(); ++i)
        values.emplace_back(boxes[i], i);
    const BoxTree tree(values.begin(), values.end());
    std::vector<std::size_t> kept;
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        const auto covers = [&](const IndexedBox& other) {
            return other.second != i && (other.second < i || !bg::equals(other.first, boxes[i]));
        };
        if (tree.qbegin(bgi::covers(boxes[i]) && bgi::satisfies(covers)) == tree.qend())
            kept.push_back(i);
    }
    return kept;
}

// The faces in groups that touch or overlap among themselves and have no point in common with
// any other group: each group can be united on its own, and the groups' unions put side by side.
std::vector<std::vector<std::size_t>> TouchingGroups(
    const std::vector<BoostBox>& boxes, const std::vector<std::size_t>& faces)
{
    std::vector<IndexedBox> values;
    values.reserve(faces.size());
    for (std::size_t k = 0; k < faces.size(); ++k)
        values.emplace_back(boxes[faces[k]], k);
    const BoxTree tree(values.begin(), values.end());
    // Union-find over positions in `faces`.
    std::vector<std::size_t> parent(faces.size());
    for (std::size_t k = 0; k < parent.size(); ++k)
        parent[k] = k;
    const auto root = [&](std::size_t k) {
        while (parent[k] != k)
            k = parent[k] = parent[parent[k]];
        return k;
    };
    for (std::size_t k = 0; k < faces.size(); ++k) {
        for (auto it = tree.qbegin(bgi::intersects(boxes[faces[k]])); it != tree.qend(); ++it) {
            const std::size_t a = root(k);
            const std::size_t b = root(it->second);
            if (a != b)
                parent[std::max(a, b)] = std::min(a, b);
        }
    }
    std::vector<std::vector<std::size_t>> groups;
    std::vector<std::size_t> groupOf(faces.size(), SIZE_MAX);
    for (std::size_t k = 0; k < faces.size(); ++k) {
        std::size_t& group = groupOf[root(k)];
        if (group == SIZE_MAX) {
            group = groups.size();
            groups.emplace_back();
        }
        groups[group].push_back(faces[k]);
    }
    return groups;
}

// Neighbours in pairs, round after round: every face takes part in about log2(n) unions of shapes
// that grow together, instead of n unions with one shape that keeps growing. Figures come in the
// order they were traced, so neighbours in the list mostly touch.
BoostShape UniteGroup(const std::vector<BoostBox>& boxes, const std::vector<std::size_t>& group)
{
    std::vector<BoostShape> shapes;
    shapes.reserve(group.size());
    for (std::size_t i : group)
        shapes.push_back(BoostShape{BoxPolygon(boxes[i])});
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
    return std::move(shapes.front());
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
    std::vector<BoostBox> boxes;
    boxes.reserve(faces.size());
    for (const PixelRect& face : faces) {
        const double left = std::max(face.left, 0.0) - halfWidth;
        const double right = std::min(face.right, camera.imageWidth) - halfWidth;
        const double top = halfHeight - std::max(face.top, 0.0);
        const double bottom = std::max(halfHeight - std::min(face.bottom, camera.imageHeight), horizon);
        if (right > left && top > bottom)
            boxes.emplace_back(BoostPoint{left, bottom}, BoostPoint{right, top});
    }
    Silhouette silhouette;
    try {
        for (const std::vector<std::size_t>& group : TouchingGroups(boxes, Uncovered(boxes))) {
            const BoostShape united =
                group.size() == 1 ? BoostShape{BoxPolygon(boxes[group.front()])} : UniteGroup(boxes, group);
            for (const BoostPolygon& polygon : united) {
                silhouette.rings.push_back(RingPoints(polygon.outer()));
                for (const auto& hole : polygon.inners())
                    silhouette.rings.push_back(RingPoints(hole));
            }
        }
    } catch (const bg::exception&) {
        return std::nullopt;
    }
    return silhouette;
}

} // namespace quorvel

#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif
