#include "core/evaluation/form_factor.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>

namespace quorvel {

namespace {

struct Vector3 {
    double x;
    double y;
    double z;
};

Vector3 Cross(const Vector3& a, const Vector3& b)
{
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

double Dot(const Vector3& a, const Vector3& b)
{
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

double Length(const Vector3& a)
{
    return std::sqrt(Dot(a, a));
}

} // namespace

// The projected area, edge by edge. Let an edge run from direction a to direction b (unit
// vectors, world axes: x right, y up, z forward). Its image is the arc p(t) = a cos t + c sin t,
// 0 <= t <= D, of the great circle through both, with c the unit vector in the circle's plane
// perpendicular to a and D the angle from a to b (less than pi: both lie in front of the camera).
// Straight down onto the horizontal plane the arc becomes (x(t), z(t)), linear in cos t and sin t,
// so by Green's theorem it adds to the projected area
//     1/2 * integral (x z' - z x') dt = 1/2 * (a_x c_z - a_z c_x) * D = -1/2 * n_y * D,
// since x z' - z x' = a_x c_z - a_z c_x for every t (cos^2 + sin^2 = 1), and that is minus the y
// component of the circle's unit normal n = a x c = (a x b) / |a x b|. Every point of the
// silhouette lies on the upper hemisphere, where the projection is one-to-one, so summed over
// all rings (holes run the other way) this is the projected area, with one sign for every ring
// alike: its absolute value is the area.
//
// The solid angle, edge by edge in the camera's frame: a fan of triangles from the optical axis o
// to each edge (a, b) covers the silhouette with signs, the same way the fan covers its image in
// the image plane, since the central projection maps triangles to triangles. A triangle of unit
// vectors takes (Van Oosterom and Strackee)
//     tan(Omega / 2) = o . (a x b) / (1 + o.a + a.b + b.o),
// here with a = (u0, v0, f), b = (u1, v1, f) not normalised: multiplying through by |a| |b| gives
// o . (a x b) = u0 v1 - v0 u1 over |a| |b| + a.b + f (|a| + |b|). That denominator is positive, so
// each triangle's angle lies in (-pi, pi) and atan2 gives it without a branch.
SkyShare MeasureSilhouette(const Silhouette& silhouette, const PinholeCamera& camera)
{
    const double f = camera.focalPx;
    const double pitch = camera.pitchDegrees * std::numbers::pi / 180.0;
    const double cosPitch = std::cos(pitch);
    const double sinPitch = std::sin(pitch);
    const auto world = [&](const ImagePoint& p) {
        return Vector3{p.u, p.v * cosPitch + f * sinPitch, f * cosPitch - p.v * sinPitch};
    };
    double projected = 0.0; // twice the signed projected area
    double solid = 0.0; // half the signed solid angle
    for (const std::vector<ImagePoint>& ring : silhouette.rings) {
        for (std::size_t i = 0; i < ring.size(); ++i) {
            const ImagePoint& p = ring[i];
            const ImagePoint& q = ring[(i + 1) % ring.size()];
            const Vector3 a = world(p);
            const Vector3 b = world(q);
            const Vector3 normal = Cross(a, b);
            const double sine = Length(normal);
            if (sine > 0.0)
                projected -= normal.y / sine * std::atan2(sine, Dot(a, b));
            const Vector3 camA{p.u, p.v, f};
            const Vector3 camB{q.u, q.v, f};
            const double lengths = Length(camA) * Length(camB);
            const double dot = Dot(camA, camB);
            // |a||b| + a.b cancels for nearly opposite a and b (the ends of a very wide face):
            // then it is taken as |a x b|^2 / (|a||b| - a.b) instead.
            const Vector3 across = Cross(camA, camB);
            const double closing = dot >= 0.0 ? lengths + dot : Dot(across, across) / (lengths - dot);
            solid += std::atan2(across.z, closing + f * (Length(camA) + Length(camB)));
        }
    }
    // Rounding may leave a hair beyond the whole disc or hemisphere of a silhouette that fills it.
    return {std::min(std::abs(projected) / 2.0 / std::numbers::pi, 1.0),
        std::min(2.0 * std::abs(solid), 2.0 * std::numbers::pi)};
}

MeasuredSilhouette MeasureFaces(std::span<const PixelRect> faces, const PinholeCamera& camera)
{
    MeasuredSilhouette measured;
    FormFactor& result = measured.value;
    result.camera = CheckCamera(camera);
    if (result.camera != CameraFault::None) {
        result.fault = FormFactorFault::Camera;
        return measured;
    }
    result.touchesTop =
        std::any_of(faces.begin(), faces.end(), [&](const PixelRect& f) { return TouchesTop(f, camera); });
    std::optional<Silhouette> silhouette = UniteFaces(faces, camera);
    if (!silhouette) {
        result.fault = FormFactorFault::Geometry;
        return measured;
    }
    result.share = MeasureSilhouette(*silhouette, camera);
    measured.silhouette = std::move(*silhouette);
    return measured;
}

FormFactor FormFactorOfFaces(std::span<const PixelRect> faces, const PinholeCamera& camera)
{
    return MeasureFaces(faces, camera).value;
}

MeasuredSilhouette MeasureFigures(const FigureList& figures, const PhotographBox& box, const PinholeCamera& camera)
{
    MeasuredSilhouette measured;
    FormFactor& result = measured.value;
    result.camera = CheckCamera(camera);
    if (result.camera != CameraFault::None) {
        result.fault = FormFactorFault::Camera;
        return measured;
    }
    if (!IsUsableBox(box, camera.imageWidth, camera.imageHeight)) {
        result.fault = FormFactorFault::Box;
        return measured;
    }
    // The faces of a large facade fill a block so big that freeing it makes the allocator give
    // memory back to the system, and the next measurement, at the next edit, faults every page of
    // it in again: that cost as much as uniting the faces. One buffer a thread, kept between
    // measurements, spares it; one that grew beyond a large street's is given back.
    constexpr std::size_t kFacesKept = std::size_t{1} << 17;
    thread_local TracedFaces traced;
    FacesInPhotograph(figures, box, camera.imageWidth, camera.imageHeight, traced);
    if (!traced.tooMany)
        measured = MeasureFaces(traced.faces, camera);
    else
        result.fault = FormFactorFault::TooManyFaces;
    if (traced.faces.capacity() > kFacesKept)
        traced.faces = {};
    return measured;
}

FormFactor FormFactorOf(const FigureList& figures, const PhotographBox& box, const PinholeCamera& camera)
{
    return MeasureFigures(figures, box, camera).value;
}

} // namespace quorvel
