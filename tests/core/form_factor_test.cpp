// The 形態率 and the solid angle of a silhouette: hand-worked cases, each also against the
// definition integrated numerically, and the figures' way into the photograph.
#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/evaluation/form_factor.h"
#include "core/model/ns_kyomei_rect.h"
#include "core/model/ns_rect.h"

using namespace quorvel;

namespace {

constexpr double kPi = std::numbers::pi;
// Every case: a lens of 1000 pixels on a 6000 x 5000 photograph, unless it says otherwise.
constexpr double kF = 1000.0;
constexpr double kWidth = 6000.0;
constexpr double kHeight = 5000.0;

double Radians(double degrees)
{
    return degrees * kPi / 180.0;
}

PinholeCamera Camera(double pitchDegrees = 0.0, double width = kWidth)
{
    return {width, kHeight, kF, pitchDegrees};
}

// A face given in the image plane (u right of the centre, v above it) as photograph pixels.
PixelRect Face(double uLeft, double vBottom, double uRight, double vTop, double width = kWidth)
{
    return {width / 2 + uLeft, kHeight / 2 - vTop, width / 2 + uRight, kHeight / 2 - vBottom};
}

// ---- By hand ----------------------------------------------------------------------------------
// A level camera sees (u, v) in the direction (u, v, f); the density of the 形態率 over the image
// plane is (1/pi) cos(zenith) dOmega = (1/pi) (v / r) (f / r^3) du dv, r^2 = u^2 + v^2 + f^2.
// Over v from 0 to b: integral of v / (A + v^2)^2 dv = 1/2 (1/A - 1/(A + b^2)), A = u^2 + f^2.
// Over u from 0 to a: integral of du / (u^2 + k^2) = atan(a / k) / k. Together, for the corner
// rectangle [0, a] x [0, b] (both >= 0):
//     G(a, b) = 1/(2 pi) (atan(a / f) - (f / c) atan(a / c)),   c = sqrt(f^2 + b^2),
// odd in a, so a rectangle [u0, u1] x [v0, v1] above the horizon is G(u1, v1) - G(u0, v1)
// - G(u1, v0) + G(u0, v0).
double CornerFormFactor(double a, double b)
{
    const double c = std::sqrt(kF * kF + b * b);
    return (std::atan(a / kF) - kF / c * std::atan(a / c)) / (2 * kPi);
}

// The solid angle of [0, a] x [0, b] seen from f in front of its corner: atan(a b / (f r)),
// r = sqrt(a^2 + b^2 + f^2), odd in a and in b; it does not depend on the pitch.
double CornerSolidAngle(double a, double b)
{
    return std::atan(a * b / (kF * std::sqrt(a * a + b * b + kF * kF)));
}

double LevelFormFactor(double u0, double v0, double u1, double v1)
{
    return CornerFormFactor(u1, v1) - CornerFormFactor(u0, v1) - CornerFormFactor(u1, v0) + CornerFormFactor(u0, v0);
}

double SolidAngle(double u0, double v0, double u1, double v1)
{
    return CornerSolidAngle(u1, v1) - CornerSolidAngle(u0, v1) - CornerSolidAngle(u1, v0) + CornerSolidAngle(u0, v0);
}

// Edge by edge under a pitch t: an edge adds 1/2 n_y D to the projected area, D the angle it
// spans and n_y the height of its great circle's unit normal, which the pitch turns from the
// camera's (n_y, n_z) into n_y cos t + n_z sin t. For [0, a] x [v0, v1] counter-clockwise:
//   bottom v = v0: normal (0, f, -v0) / sqrt(f^2 + v0^2), D = atan(a / sqrt(f^2 + v0^2));
//   right u = a:   normal (-f, 0, a) / sqrt(f^2 + a^2), D = atan(v1 / s) - atan(v0 / s), s = sqrt(f^2 + a^2);
//   top v = v1:    normal (0, -f, v1) / sqrt(f^2 + v1^2), D = atan(a / sqrt(f^2 + v1^2));
//   left u = 0:    normal (1, 0, 0), nothing.
double PitchedFormFactor(double a, double v0, double v1, double pitchDegrees)
{
    const double cosT = std::cos(Radians(pitchDegrees));
    const double sinT = std::sin(Radians(pitchDegrees));
    const double bottomR = std::hypot(kF, v0);
    const double side = std::hypot(kF, a);
    const double topR = std::hypot(kF, v1);
    const double bottom = (kF * cosT - v0 * sinT) / bottomR * std::atan(a / bottomR);
    const double right = a * sinT / side * (std::atan(v1 / side) - std::atan(v0 / side));
    const double top = (v1 * sinT - kF * cosT) / topR * std::atan(a / topR);
    return (bottom + right + top) / 2 / kPi;
}

// ---- The definition, integrated numerically ---------------------------------------------------

// Faces clipped to the photograph, in the image plane.
struct PlaneRect {
    double u0, v0, u1, v1;
};

std::vector<PlaneRect> InPlane(const std::vector<PixelRect>& faces, const PinholeCamera& camera)
{
    std::vector<PlaneRect> rects;
    for (const PixelRect& f : faces) {
        const PlaneRect r{std::max(f.left, 0.0) - camera.imageWidth / 2,
            camera.imageHeight / 2 - std::min(f.bottom, camera.imageHeight),
            std::min(f.right, camera.imageWidth) - camera.imageWidth / 2,
            camera.imageHeight / 2 - std::max(f.top, 0.0)};
        if (r.u1 > r.u0 && r.v1 > r.v0)
            rects.push_back(r);
    }
    return rects;
}

bool Covered(const std::vector<PlaneRect>& rects, double u, double v)
{
    for (const PlaneRect& r : rects)
        if (u > r.u0 && u < r.u1 && v > r.v0 && v < r.v1)
            return true;
    return false;
}

// The direction of (u, v) as the camera is defined: (u, v cos t + f sin t, f cos t - v sin t).
double Up(const PinholeCamera& camera, double v)
{
    const double t = Radians(camera.pitchDegrees);
    return v * std::cos(t) + camera.focalPx * std::sin(t);
}

// Over the image plane in small steps: dOmega = f du dv / r^3 (a pixel's solid angle), cos(zenith)
// = d_y / r. The steps are even in angle (u = f tan s, v = f tan t), at most `step` radians, so that
// a very wide face is integrated as finely as a narrow one; the cells between all edges, the
// photograph's and the horizon's lie wholly inside or outside, and within one the midpoint rule
// needs only small steps.
SkyShare IntegrateOverImage(const std::vector<PixelRect>& faces, const PinholeCamera& camera, double step = 1e-3)
{
    const std::vector<PlaneRect> rects = InPlane(faces, camera);
    std::vector<double> us{-camera.imageWidth / 2, camera.imageWidth / 2};
    std::vector<double> vs{-camera.imageHeight / 2, camera.imageHeight / 2};
    const double horizon = -camera.focalPx * std::tan(Radians(camera.pitchDegrees));
    if (std::abs(horizon) < camera.imageHeight / 2)
        vs.push_back(horizon);
    for (const PlaneRect& r : rects) {
        us.insert(us.end(), {r.u0, r.u1});
        vs.insert(vs.end(), {r.v0, r.v1});
    }
    std::sort(us.begin(), us.end());
    std::sort(vs.begin(), vs.end());
    const double f = camera.focalPx;
    // Midpoints in angle from atan(low / f) to atan(high / f): their position and width in pixels.
    struct Sample {
        double at;
        double width;
    };
    const auto samples = [&](double low, double high) {
        const double from = std::atan(low / f);
        const double to = std::atan(high / f);
        const int count = std::max(8, static_cast<int>(std::ceil((to - from) / step)));
        const double d = (to - from) / count;
        std::vector<Sample> points;
        for (int k = 0; k < count; ++k) {
            const double a = from + (k + 0.5) * d;
            points.push_back({f * std::tan(a), f / (std::cos(a) * std::cos(a)) * d});
        }
        return points;
    };
    SkyShare sum;
    for (std::size_t i = 0; i + 1 < us.size(); ++i) {
        for (std::size_t j = 0; j + 1 < vs.size(); ++j) {
            const double uMid = (us[i] + us[i + 1]) / 2;
            const double vMid = (vs[j] + vs[j + 1]) / 2;
            if (us[i + 1] <= us[i] || vs[j + 1] <= vs[j] || !Covered(rects, uMid, vMid) || Up(camera, vMid) <= 0)
                continue;
            const std::vector<Sample> across = samples(us[i], us[i + 1]);
            for (const Sample& v : samples(vs[j], vs[j + 1])) {
                for (const Sample& u : across) {
                    const double r = std::sqrt(u.at * u.at + v.at * v.at + f * f);
                    const double omega = f / (r * r * r) * u.width * v.width;
                    sum.solidAngle += omega;
                    sum.formFactor += Up(camera, v.at) / r * omega / kPi;
                }
            }
        }
    }
    return sum;
}

// Straight on the sphere, without the image plane's calculus: directions on a grid of azimuth and
// elevation e (dOmega = cos e de da, cos(zenith) = sin e), each turned into the camera's frame and
// looked up in the photograph. Coarser (a cell on an edge counts whole or not at all), so it
// checks the other to about a part in ten thousand.
SkyShare IntegrateOverSphere(const std::vector<PixelRect>& faces, const PinholeCamera& camera)
{
    const std::vector<PlaneRect> rects = InPlane(faces, camera);
    const int elevations = 1500;
    const int azimuths = 6000;
    const double de = kPi / 2 / elevations;
    const double da = 2 * kPi / azimuths;
    const double t = Radians(camera.pitchDegrees);
    std::vector<double> sinA(azimuths);
    std::vector<double> cosA(azimuths);
    for (int k = 0; k < azimuths; ++k) {
        sinA[k] = std::sin(-kPi + (k + 0.5) * da);
        cosA[k] = std::cos(-kPi + (k + 0.5) * da);
    }
    SkyShare sum;
    for (int i = 0; i < elevations; ++i) {
        const double e = (i + 0.5) * de;
        for (int k = 0; k < azimuths; ++k) {
            const double x = std::cos(e) * sinA[k];
            const double y = std::sin(e);
            const double z = std::cos(e) * cosA[k];
            // The camera's frame: the pitch turned back.
            const double yc = y * std::cos(t) - z * std::sin(t);
            const double zc = y * std::sin(t) + z * std::cos(t);
            if (zc <= 0 || !Covered(rects, camera.focalPx * x / zc, camera.focalPx * yc / zc))
                continue;
            sum.solidAngle += std::cos(e) * de * da;
            sum.formFactor += std::sin(e) * std::cos(e) * de * da / kPi;
        }
    }
    return sum;
}

struct Case {
    std::string name;
    PinholeCamera camera;
    std::vector<PixelRect> faces;
    double formFactor;
    double solidAngle;
};

// The wall that takes 8 %: (1 - cos a) / 2 = 0.08 at cos a = 0.84, a = 32.86 degrees.
const double kWallElevation = std::acos(0.84);

std::vector<Case> HandWorkedCases()
{
    const double wide = 2e8; // a photograph 200 million pixels wide: 0.0006 degrees short of 180
    const double reach = wide / 2;
    return {
        // Only the upper half lies above the horizon: 2 G(500, 1000) = (1/pi) (atan 0.5 - (1000 /
        // 1414.21) atan(500 / 1414.21)) = (0.463648 - 0.707107 x 0.339837) / pi = 0.071093.
        // Solid angle 2 atan(500 x 1000 / (1000 x 1500)) = 2 atan(1/3) = 0.643501.
        {"centred rectangle", Camera(), {Face(-500, -1000, 500, 1000)}, 2 * CornerFormFactor(500, 1000),
            2 * std::atan(1.0 / 3.0)},
        // G(2000, 2000) = (atan 2 - atan(2 / sqrt 5) / sqrt 5) / (2 pi) = (1.107149 - 0.729728 /
        // 2.236068) / (2 pi) = 0.124269; solid angle atan(4e6 / (1000 x 3000)) = atan(4/3) = 0.927295.
        {"rectangle cornered on the axis", Camera(), {Face(0, 0, 2000, 2000)}, CornerFormFactor(2000, 2000),
            std::atan(4.0 / 3.0)},
        // Pitched up 30 degrees, the edges add (cos 30 x atan 2 = 0.958819) + (2000 sin 30 /
        // sqrt 5e6 x atan(2000 / sqrt 5e6) = 0.326344) + ((2000 sin 30 - 1000 cos 30) / sqrt 5e6 x
        // 0.729728 = 0.043722) = 1.328885, half of it over pi: 0.211499. The same solid angle.
        {"the same pitched up 30 degrees", Camera(30), {Face(0, 0, 2000, 2000)}, PitchedFormFactor(2000, 0, 2000, 30),
            std::atan(4.0 / 3.0)},
        // [0, 1500] x [0, 1000] and [1000, 2500] x [500, 2000] share [1000, 1500] x [500, 1000]:
        // 0.088534 and 0.771885 sr, counted once.
        {"two overlapping rectangles", Camera(), {Face(0, 0, 1500, 1000), Face(1000, 500, 2500, 2000)},
            LevelFormFactor(0, 0, 1500, 1000) + LevelFormFactor(1000, 500, 2500, 2000) -
                LevelFormFactor(1000, 500, 1500, 1000),
            SolidAngle(0, 0, 1500, 1000) + SolidAngle(1000, 500, 2500, 2000) - SolidAngle(1000, 500, 1500, 1000)},
        // Pitched down by asin 0.6 (36.87 degrees: cos 0.8, sin -0.6) the horizon lies at v = 1000 x
        // 0.75 = 750. On it n_y is 1 and D = atan(1000 x 0.8 / 1000) = 0.674741; the right edge adds
        // -0.6 x 1000 / sqrt 2e6 x (atan(2000 / 1414.21) - atan(750 / 1414.21)) = -0.198428, the top
        // (-800 - 1200) / sqrt 5e6 x atan(1000 / 2236.07) = -0.376137: F = 0.100176 / 2 / pi =
        // 0.015943. The solid angle of [0, 1000] x [750, 2000]: 0.246570.
        {"a face crossing the horizon", Camera(-std::asin(0.6) * 180 / kPi), {Face(0, -1000, 1000, 2000)},
            PitchedFormFactor(1000, 750, 2000, -std::asin(0.6) * 180 / kPi), SolidAngle(0, 750, 1000, 2000)},
        {"a face wholly below the horizon", Camera(), {Face(-1000, -1500, 1000, -1)}, 0.0, 0.0},
        // Four faces, overlapping at the corners, around [-500, 500] x [1000, 1500]: the outer
        // rectangle less the hole, 0.119173 and 0.606888 sr.
        {"a ring of four faces around a hole", Camera(),
            {Face(-1000, 1500, 1000, 2000), Face(-1000, 500, 1000, 1000), Face(-1000, 800, -500, 1700),
                Face(500, 800, 1000, 1700)},
            LevelFormFactor(-1000, 500, 1000, 2000) - LevelFormFactor(-500, 1000, 500, 1500),
            SolidAngle(-1000, 500, 1000, 2000) - SolidAngle(-500, 1000, 500, 1500)},
        // Up to elevation a = acos 0.84 at its middle (v = 1000 tan a = 645.94): 2 G(1e8, 645.94)
        // = 0.080000 (see the limit test); solid angle 2 atan(1e8 x 645.94 / (1000 x 1e8)) = 1.147026.
        {"a very wide face", Camera(0, wide), {Face(-reach, 0, reach, kF * std::tan(kWallElevation), wide)},
            2 * CornerFormFactor(reach, kF * std::tan(kWallElevation)),
            2 * CornerSolidAngle(reach, kF * std::tan(kWallElevation))},
    };
}

} // namespace

TEST(FormFactorTest, HandWorkedCases)
{
    for (const Case& c : HandWorkedCases()) {
        const FormFactor result = FormFactorOfFaces(c.faces, c.camera);
        ASSERT_EQ(result.fault, FormFactorFault::None) << c.name;
        EXPECT_NEAR(result.share.formFactor, c.formFactor, 1e-12) << c.name;
        EXPECT_NEAR(result.share.solidAngle, c.solidAngle, 1e-12) << c.name;
        EXPECT_FALSE(result.touchesTop) << c.name;
    }
}

TEST(FormFactorTest, AgreesWithTheDefinitionIntegratedOverTheImage)
{
    for (const Case& c : HandWorkedCases()) {
        const SkyShare exact = FormFactorOfFaces(c.faces, c.camera).share;
        const SkyShare integrated = IntegrateOverImage(c.faces, c.camera);
        EXPECT_NEAR(exact.formFactor, integrated.formFactor, 2e-7) << c.name;
        EXPECT_NEAR(exact.solidAngle, integrated.solidAngle, 2e-7) << c.name;
    }
}

TEST(FormFactorTest, AgreesWithTheDefinitionIntegratedOverTheSphere)
{
    for (const Case& c : HandWorkedCases()) {
        const SkyShare exact = FormFactorOfFaces(c.faces, c.camera).share;
        const SkyShare integrated = IntegrateOverSphere(c.faces, c.camera);
        EXPECT_NEAR(exact.formFactor, integrated.formFactor, 1e-4) << c.name;
        EXPECT_NEAR(exact.solidAngle, integrated.solidAngle, 1e-3) << c.name;
    }
}

// The top of an infinitely wide wall in front of a level observer is a horizontal line, so a
// great circle through the horizon's left and right points, tilted up by the elevation a it
// reaches straight ahead. Straight down onto the ground that half circle is a half ellipse of
// half-axes 1 and cos a, and the wall's share of the disc is the half disc less it:
//     (pi/2 - (pi/2) cos a) / pi = (1 - cos a) / 2,
// 8 % at a = acos 0.84 = 32.86 degrees. (A band of constant elevation a would take sin^2 a / 2,
// 14.8 % at the same a: the wall dips towards the horizon at its sides.) Its solid angle tends to 2a.
// A pitched camera sees the same wall from its horizon up to v = f tan(a - pitch).
TEST(FormFactorTest, AVeryWideFaceTendsToTheInfiniteWall)
{
    const double wide = 2e8;
    for (double pitch : {0.0, 20.0, -10.0}) {
        const double horizon = -kF * std::tan(Radians(pitch));
        const double top = kF * std::tan(kWallElevation - Radians(pitch));
        // From below the horizon, which clips it.
        const std::vector<PixelRect> faces{Face(-wide / 2, horizon - 300, wide / 2, top, wide)};
        const FormFactor result = FormFactorOfFaces(faces, Camera(pitch, wide));
        EXPECT_NEAR(result.share.formFactor, 0.08, 1e-9) << pitch;
        EXPECT_NEAR(result.share.solidAngle, 2 * kWallElevation, 1e-9) << pitch;
    }
}

TEST(FormFactorTest, OverlappingFacesCountOnceAsTheirPieces)
{
    const PinholeCamera camera = Camera(12);
    const auto measure = [&](std::vector<PixelRect> faces) { return FormFactorOfFaces(faces, camera).share; };
    const PixelRect first = Face(0, 0, 1500, 1000);
    const PixelRect second = Face(1000, 500, 2500, 2000);
    const SkyShare united = measure({first, second});
    // The second without the first is [1000, 2500] x [1000, 2000] and [1500, 2500] x [500, 1000].
    const SkyShare pieces = measure({first});
    const SkyShare top = measure({Face(1000, 1000, 2500, 2000)});
    const SkyShare side = measure({Face(1500, 500, 2500, 1000)});
    EXPECT_NEAR(united.formFactor, pieces.formFactor + top.formFactor + side.formFactor, 1e-12);
    EXPECT_NEAR(united.solidAngle, pieces.solidAngle + top.solidAngle + side.solidAngle, 1e-12);
    const SkyShare shared = measure({Face(1000, 500, 1500, 1000)});
    EXPECT_NEAR(united.formFactor, pieces.formFactor + measure({second}).formFactor - shared.formFactor, 1e-12);
    // Faces side by side are one face; faces apart add up.
    EXPECT_NEAR(measure({Face(0, 0, 1000, 1000), Face(1000, 0, 2000, 1000)}).formFactor,
        measure({Face(0, 0, 2000, 1000)}).formFactor, 1e-15);
    EXPECT_NEAR(measure({first, Face(-2000, 100, -1000, 900)}).formFactor,
        pieces.formFactor + measure({Face(-2000, 100, -1000, 900)}).formFactor, 1e-15);
    // A face twice, or a window inside a face, adds nothing.
    EXPECT_NEAR(measure({first, first}).formFactor, pieces.formFactor, 1e-15);
    EXPECT_NEAR(measure({first, Face(100, 100, 400, 600)}).formFactor, pieces.formFactor, 1e-15);
}

// Sixty faces thrown over one another, some inside others, some apart, some crossing the horizon
// or the photograph's edges: however they unite, the value is the definition's.
TEST(FormFactorTest, ATangleOfFacesAgreesWithTheDefinition)
{
    std::mt19937 random(27);
    const auto between = [&](int low, int high) { return low + static_cast<int>(random() % (high - low + 1)); };
    std::vector<PixelRect> faces;
    for (int i = 0; i < 60; ++i) {
        const double left = between(-200, 5800);
        const double top = between(-200, 4000);
        faces.push_back({left, top, left + between(20, 1500), top + between(20, 1500)});
    }
    for (double pitch : {0.0, 15.0}) {
        const SkyShare exact = FormFactorOfFaces(faces, Camera(pitch)).share;
        const SkyShare integrated = IntegrateOverImage(faces, Camera(pitch), 2e-3);
        EXPECT_GT(exact.formFactor, 0.1) << pitch;
        EXPECT_NEAR(exact.formFactor, integrated.formFactor, 1e-6) << pitch;
        EXPECT_NEAR(exact.solidAngle, integrated.solidAngle, 1e-6) << pitch;
    }
}

TEST(FormFactorTest, AFaceAtThePhotographsTopEdgeMakesTheValueALowerBound)
{
    struct Edge {
        PixelRect face;
        bool touches;
    };
    const Edge edges[] = {
        {{3000, 0, 4000, 2000}, true}, // at the edge
        {{3000, -700, 4000, 2000}, true}, // beyond it: counted up to the edge
        {{3000, 1, 4000, 2000}, false}, {{-900, -700, -100, 2000}, false}, // beyond the left edge
        {{3000, -700, 4000, 0}, false}, // wholly above the photograph
    };
    for (const Edge& e : edges) {
        const FormFactor result = FormFactorOfFaces(std::vector<PixelRect>{e.face}, Camera());
        EXPECT_EQ(result.touchesTop, e.touches) << e.face.left << "," << e.face.top;
    }
    // What lies beyond the photograph counts nothing.
    EXPECT_DOUBLE_EQ(FormFactorOfFaces(std::vector<PixelRect>{{3000, -700, 4000, 2000}}, Camera()).share.formFactor,
        FormFactorOfFaces(std::vector<PixelRect>{{3000, 0, 4000, 2000}}, Camera()).share.formFactor);
    EXPECT_EQ(FormFactorOfFaces(std::vector<PixelRect>{{-900, -700, -100, 2000}}, Camera()).share.formFactor, 0.0);
}

TEST(FormFactorTest, CamerasThatCannotBeUsedAreNamed)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    struct Bad {
        PinholeCamera camera;
        CameraFault fault;
    };
    const Bad cases[] = {
        {{0, kHeight, kF, 0}, CameraFault::ImageSize},
        {{kWidth, -1, kF, 0}, CameraFault::ImageSize},
        {{inf, kHeight, kF, 0}, CameraFault::ImageSize},
        {{kWidth, kHeight, 0, 0}, CameraFault::FocalLength},
        {{kWidth, kHeight, nan, 0}, CameraFault::FocalLength},
        {{kWidth, kHeight, kF, 90}, CameraFault::Pitch},
        {{kWidth, kHeight, kF, -90}, CameraFault::Pitch},
        {{kWidth, kHeight, kF, nan}, CameraFault::Pitch},
    };
    const std::vector<PixelRect> faces{Face(0, 0, 100, 100)};
    for (const Bad& c : cases) {
        const FormFactor result = FormFactorOfFaces(faces, c.camera);
        EXPECT_EQ(result.fault, FormFactorFault::Camera);
        EXPECT_EQ(result.camera, c.fault);
        EXPECT_EQ(result.share.formFactor, 0.0);
    }
    // Nearly straight up still has a horizon, far below the picture: the face counts whole.
    const FormFactor steep = FormFactorOfFaces(faces, Camera(89.9));
    EXPECT_EQ(steep.fault, FormFactorFault::None);
    EXPECT_NEAR(steep.share.solidAngle, CornerSolidAngle(100, 100), 1e-12);
}

TEST(FormFactorTest, LensConversions)
{
    // 28 mm on a 4000 x 3000 photograph: 28 x 5000 / 43.2666 = 3235.75 pixels.
    EXPECT_NEAR(FocalPxFrom35mm(28, 4000, 3000), 28.0 * 5000.0 / std::sqrt(36.0 * 36.0 + 24.0 * 24.0), 1e-9);
    EXPECT_NEAR(FocalPxFrom35mm(28, 4000, 3000), 3235.75, 0.01);
    // 90 degrees across 4000 pixels: 2000 / tan 45 = 2000.
    EXPECT_NEAR(FocalPxFromHorizontalView(90, 4000), 2000.0, 1e-9);
    EXPECT_NEAR(FocalPxFromHorizontalView(60, 4000), 2000.0 * std::sqrt(3.0), 1e-9);
}

// ---- From the figures -------------------------------------------------------------------------

namespace {

// Drawing space [100, 700] x [50, 450] holds the photograph: a drawing unit is 10 pixels across
// and 12.5 down, so drawing (X, Y) is pixel (10 (X - 100), 12.5 (Y - 50)) and image-plane point
// (10 X - 4000, 3125 - 12.5 Y).
const PhotographBox kBox{100, 50, 700, 450};

std::unique_ptr<NSobject> Rectangle(int32_t left, int32_t top, int32_t right, int32_t bottom)
{
    auto figure = std::make_unique<NSRect>();
    figure->RestoreBounds({left, top, right, bottom});
    return figure;
}

std::unique_ptr<NSobject> Row(Rect first, int32_t count, float spacing)
{
    auto row = std::make_unique<NSKyomeiRect>();
    row->RestoreBounds(first);
    row->RestoreLayout(count, {0, 0, first.Width(), first.Height()}, spacing);
    return row;
}

template <typename... Figure> FigureList Figures(Figure... list)
{
    FigureList figures;
    (figures.push_back(std::move(list)), ...);
    return figures;
}

} // namespace

TEST(FormFactorTest, FiguresMapThroughThePhotographsBox)
{
    // Drawing [400, 600] x [90, 250] is pixels [3000, 5000] x [500, 2500]: the corner rectangle
    // [0, 2000] x [0, 2000] of the table.
    const FormFactor face = FormFactorOf(Figures(), kBox, Camera());
    EXPECT_EQ(face.fault, FormFactorFault::None);
    EXPECT_EQ(face.share.formFactor, 0.0);
    const FigureList one = Figures(Rectangle(400, 90, 600, 250));
    EXPECT_NEAR(FormFactorOf(one, kBox, Camera()).share.formFactor, CornerFormFactor(2000, 2000), 1e-12);

    // A row of two 50-unit elements 50 apart: [400, 450] and [500, 550] over [90, 170], that is
    // u in [0, 500] and [1000, 1500] over v in [1000, 2000].
    const FigureList row = Figures(Row({400, 90, 450, 170}, 2, 50.0f));
    EXPECT_NEAR(FormFactorOf(row, kBox, Camera()).share.formFactor,
        LevelFormFactor(0, 1000, 500, 2000) + LevelFormFactor(1000, 1000, 1500, 2000), 1e-12);
    // Inside a face, the row adds nothing.
    const FigureList windows = Figures(Rectangle(400, 90, 600, 250), Row({400, 90, 450, 170}, 2, 50.0f));
    EXPECT_NEAR(FormFactorOf(windows, kBox, Camera()).share.formFactor, CornerFormFactor(2000, 2000), 1e-12);
    // A rectangle stored right to left covers nothing, as it draws nothing.
    const FigureList reversed = Figures(Rectangle(600, 90, 400, 250));
    EXPECT_EQ(FormFactorOf(reversed, kBox, Camera()).share.formFactor, 0.0);
    // Reaching the box's top is reaching the photograph's.
    EXPECT_TRUE(FormFactorOf(Figures(Rectangle(400, 50, 600, 250)), kBox, Camera()).touchesTop);
    EXPECT_FALSE(FormFactorOf(Figures(Rectangle(400, 51, 600, 250)), kBox, Camera()).touchesTop);
}

TEST(FormFactorTest, ARowOfBillionsCostsWhatThePhotographShows)
{
    // Elements 2 units wide, one unit apart (a gap of -1), 2^31 - 1 of them: only the few hundred
    // over the photograph are faces, and they close into one band [400, 701) over [90, 250].
    const FigureList row = Figures(Row({400, 90, 402, 250}, std::numeric_limits<int32_t>::max(), -1.0f));
    const FormFactor result = FormFactorOf(row, kBox, Camera());
    ASSERT_EQ(result.fault, FormFactorFault::None);
    EXPECT_NEAR(result.share.formFactor, LevelFormFactor(0, 0, 3000, 2000), 1e-12);
    // Spread over a box of two billion units, all of them reach the photograph: refused, after the
    // first million.
    const PhotographBox vast{0, 0, 2e9, 400};
    EXPECT_EQ(FormFactorOf(row, vast, Camera()).fault, FormFactorFault::TooManyFaces);
    // Measurements share a buffer of faces: the next one starts from none of the refused million.
    const FormFactor after = FormFactorOf(Figures(Rectangle(400, 90, 600, 250)), kBox, Camera());
    ASSERT_EQ(after.fault, FormFactorFault::None);
    EXPECT_NEAR(after.share.formFactor, CornerFormFactor(2000, 2000), 1e-12);
}

TEST(FormFactorTest, BoxesThatDoNotMapAreRefused)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const FigureList one = Figures(Rectangle(400, 90, 600, 250));
    for (const PhotographBox& box : {PhotographBox{100, 50, 100, 450}, PhotographBox{700, 50, 100, 450},
             PhotographBox{100, 450, 700, 50}, PhotographBox{nan, 50, 700, 450}, PhotographBox{0, 0, 1e-320, 1}}) {
        EXPECT_EQ(FormFactorOf(one, box, Camera()).fault, FormFactorFault::Box) << box.left << " " << box.right;
    }
}
