#pragma once

#include <span>

#include "core/evaluation/pinhole_camera.h"
#include "core/evaluation/sky_silhouette.h"
#include "core/evaluation/traced_faces.h"

// The 形態率 (the horizontal-plane solid-angle projection ratio) and the solid angle of a building
// as seen from where its photograph was taken. Every direction of the silhouette is projected onto
// the unit hemisphere over the observer's horizontal plane and from there straight down onto that
// plane; the 形態率 is the area of the projection divided by the area of the disc, pi:
//     F = (1/pi) * integral of cos(zenith angle) dOmega,
// over the silhouette's directions above the horizon. Both are exact: a straight line of the
// photograph is an arc of a great circle, and each edge of the silhouette adds a closed form.
namespace quorvel {

struct SkyShare {
    double formFactor = 0.0; // a fraction of the sky disc, 0..1
    double solidAngle = 0.0; // steradians, 0..2 pi
};

// Measures a silhouette exactly, edge by edge. `camera` must pass CheckCamera.
SkyShare MeasureSilhouette(const Silhouette& silhouette, const PinholeCamera& camera);

enum class FormFactorFault {
    None,
    Camera, // see `camera` for what
    Box, // the photograph's box does not map drawing space onto the photograph
    TooManyFaces, // more than kMostSilhouetteFaces faces inside the photograph
    Geometry, // the polygon library could not unite the faces
};

struct FormFactor {
    FormFactorFault fault = FormFactorFault::None;
    CameraFault camera = CameraFault::None;
    SkyShare share;
    // A face reaches the photograph's top edge: the building goes on above it, so the values are
    // lower bounds.
    bool touchesTop = false;
};

// The values with the silhouette they were measured on (no rings when `value` has a fault), for
// whoever draws it too.
struct MeasuredSilhouette {
    FormFactor value;
    Silhouette silhouette;
};

// Of faces already in photograph pixels.
FormFactor FormFactorOfFaces(std::span<const PixelRect> faces, const PinholeCamera& camera);
MeasuredSilhouette MeasureFaces(std::span<const PixelRect> faces, const PinholeCamera& camera);
// Of traced figures (a row counts as its elements), through the photograph's box in drawing space.
FormFactor FormFactorOf(const FigureList& figures, const PhotographBox& box, const PinholeCamera& camera);
MeasuredSilhouette MeasureFigures(const FigureList& figures, const PhotographBox& box, const PinholeCamera& camera);

} // namespace quorvel
