// The sky disc the 形態率 is drawn on: directions worked out by hand, the arcs that stand for straight
// edges, the reference wall, and the diagram's states and texts.
#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/evaluation/fixed_text.h"
#include "core/evaluation/sky_diagram.h"
#include "core/evaluation/sky_disc.h"
#include "core/model/ns_rect.h"

using namespace quorvel;

namespace {

constexpr double kPi = std::numbers::pi;
constexpr double kF = 1000.0;

double Radians(double degrees)
{
    return degrees * kPi / 180.0;
}

PinholeCamera Camera(double pitchDegrees = 0.0)
{
    return {6000.0, 5000.0, kF, pitchDegrees};
}

double Radius(const DiscPoint& p)
{
    return std::hypot(p.x, p.y);
}

// Twice the signed area of a closed polyline (the shoelace formula).
double TwiceArea(const DiscRing& ring)
{
    double sum = 0.0;
    for (std::size_t i = 0; i < ring.size(); ++i) {
        const DiscPoint& a = ring[i];
        const DiscPoint& b = ring[(i + 1) % ring.size()];
        sum += a.x * b.y - b.x * a.y;
    }
    return sum;
}

double DistanceToSegment(const DiscPoint& p, const DiscPoint& a, const DiscPoint& b)
{
    const double dx = b.x - a.x;
    const double dy = b.y - a.y;
    const double squared = dx * dx + dy * dy;
    const double t = squared == 0.0 ? 0.0 : std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / squared, 0.0, 1.0);
    return std::hypot(p.x - (a.x + t * dx), p.y - (a.y + t * dy));
}

double DistanceToPolyline(const DiscPoint& p, const DiscRing& line, bool closed)
{
    double nearest = INFINITY;
    const std::size_t segments = closed ? line.size() : line.size() - 1;
    for (std::size_t i = 0; i < segments; ++i)
        nearest = std::min(nearest, DistanceToSegment(p, line[i], line[(i + 1) % line.size()]));
    return nearest;
}

std::unique_ptr<NSobject> Face(int left, int top, int right, int bottom)
{
    auto face = std::make_unique<NSRect>();
    face->SetBounds(left, top, right, bottom);
    return face;
}

// ---- Directions by hand -----------------------------------------------------------------------
// The camera sees image point (u, v) in the direction (u, v cos t + f sin t, f cos t - v sin t);
// seen from above, the disc keeps its x (to the right) and z (ahead), over its length.
TEST(SkyDisc, PutsHandWorkedDirectionsWhereTheyBelong)
{
    const double s = std::sqrt(0.5);
    const struct {
        const char* what;
        ImagePoint point;
        double pitch;
        DiscPoint expected;
    } cases[] = {
        // (0, 0, f): level and straight ahead, on the horizon at the top of the disc.
        {"straight ahead of a level camera", {0, 0}, 0, {0, 1}},
        // (f, 0, f): 45 degrees to the right on the horizon.
        {"on the horizon to the right", {kF, 0}, 0, {s, s}},
        {"on the horizon to the left", {-kF, 0}, 0, {-s, s}},
        // (0, f tan 30, f): elevation 30 degrees straight ahead lands at cos 30.
        {"30 degrees up", {0, kF * std::tan(Radians(30))}, 0, {0, std::cos(Radians(30))}},
        // Pitched up 60 degrees, v = f cot 60 = 577.35 gives (0, f/2 + 1.5 f, f/2 - f/2) = straight up.
        {"the zenith under a pitch", {0, kF / std::tan(Radians(60))}, 60, {0, 0}},
        // Pitched up 20 degrees, the horizon is at v = -f tan 20: (u, 0, f / cos 20) with u = f / cos 20.
        {"the horizon under a pitch", {kF / std::cos(Radians(20)), -kF * std::tan(Radians(20))}, 20, {s, s}},
    };
    for (const auto& c : cases) {
        const DiscPoint p = SkyDiscPoint(c.point, Camera(c.pitch));
        EXPECT_NEAR(p.x, c.expected.x, 1e-12) << c.what;
        EXPECT_NEAR(p.y, c.expected.y, 1e-12) << c.what;
    }
}

TEST(SkyDisc, MarksWhereTheCameraLooks)
{
    const struct {
        double pitch;
        DiscPoint expected;
    } cases[] = {{0, {0, 1}}, {30, {0, std::cos(Radians(30))}}, {-15, {0, std::cos(Radians(15))}}};
    for (const auto& c : cases) {
        const DiscPoint direction = CameraDirection(Camera(c.pitch));
        EXPECT_NEAR(direction.x, c.expected.x, 1e-12) << c.pitch;
        EXPECT_NEAR(direction.y, c.expected.y, 1e-12) << c.pitch;
        // The photograph's centre is where the camera looks.
        const DiscPoint centre = SkyDiscPoint({0, 0}, Camera(c.pitch));
        EXPECT_NEAR(centre.x, direction.x, 1e-12) << c.pitch;
        EXPECT_NEAR(centre.y, direction.y, 1e-12) << c.pitch;
    }
}

// ---- Edges as arcs ----------------------------------------------------------------------------

// An edge along the horizon is a stretch of the horizon itself: every drawn point on the circle, and
// between them the chords leave it by no more than the tolerance.
TEST(SkyDisc, AnEdgeAlongTheHorizonLiesOnTheCircle)
{
    const PinholeCamera camera = Camera(12);
    const double horizon = HorizonV(camera);
    // A face standing on the horizon across most of the photograph: (-2900, h) .. (2900, h + 400).
    const Silhouette silhouette{{{{-2900, horizon}, {-2900, horizon + 400}, {2900, horizon + 400}, {2900, horizon}}}};
    const std::vector<DiscRing> rings = ProjectSilhouette(silhouette, camera);
    ASSERT_EQ(rings.size(), 1u);
    const DiscPoint left = SkyDiscPoint({-2900, horizon}, camera);
    const DiscPoint right = SkyDiscPoint({2900, horizon}, camera);
    int onCircle = 0;
    for (std::size_t i = 0; i < rings[0].size(); ++i) {
        const DiscPoint& a = rings[0][i];
        const DiscPoint& b = rings[0][(i + 1) % rings[0].size()];
        if (std::abs(Radius(a) - 1.0) > 1e-12 || std::abs(Radius(b) - 1.0) > 1e-12)
            continue;
        ++onCircle;
        const double sagitta = 1.0 - Radius({(a.x + b.x) / 2, (a.y + b.y) / 2});
        EXPECT_LE(sagitta, kDiscTolerance);
    }
    // The bottom edge runs from the right corner to the left one (the ring is clockwise with v up):
    // about 142 degrees of the horizon, which a quarter-pixel tolerance cannot draw in a few chords.
    const double span = std::acos(left.x * right.x + left.y * right.y);
    EXPECT_NEAR(span, 2 * std::atan(2900 * std::cos(Radians(12)) / kF), 1e-9);
    EXPECT_GE(onCircle, static_cast<int>(span / std::acos(1 - kDiscTolerance) / 2));
}

// Any straight edge: the drawn polyline stays within the tolerance of the exact curve, sampled far
// more finely than it was drawn, so that it looks exact on a disc 800 pixels across.
TEST(SkyDisc, DrawsEveryEdgeWithinTheTolerance)
{
    const struct {
        double pitch;
        ImagePoint from;
        ImagePoint to;
    } cases[] = {
        {0, {-3000, 2500}, {3000, 2500}}, // the top of a wide photograph: a long, flat arc
        {0, {2000, 10}, {2000, 2500}}, // a vertical edge rising from near the horizon
        {35, {-2500, -700}, {2800, 2400}}, // a slanting diagonal under a pitch, passing near the zenith
        {-10, {-100, 200}, {100, 200}}, // a short edge: a chord or two
    };
    for (const auto& c : cases) {
        const PinholeCamera camera = Camera(c.pitch);
        // A degenerate ring of one edge there and back: the way out is the edge.
        const std::vector<DiscRing> rings = ProjectSilhouette(Silhouette{{{c.from, c.to}}}, camera);
        ASSERT_EQ(rings.size(), 1u);
        for (int k = 0; k <= 2000; ++k) {
            const double t = k / 2000.0;
            const DiscPoint exact =
                SkyDiscPoint({c.from.u + (c.to.u - c.from.u) * t, c.from.v + (c.to.v - c.from.v) * t}, camera);
            ASSERT_LE(DistanceToPolyline(exact, rings[0], true), kDiscTolerance * 1.01) << c.pitch << " t " << t;
        }
        EXPECT_LT(rings[0].size(), 400u) << "no finer than it needs";
    }
}

// What the disc shows and what the number says agree: the drawn area over pi is the 形態率,
// measured exactly, for shapes whose edges curve in every direction on the disc.
TEST(SkyDisc, TheDrawnAreaIsTheFormFactor)
{
    const struct {
        double pitch;
        std::vector<PixelRect> faces;
    } cases[] = {
        {0, {{1000, 500, 5000, 2500}}},
        {25, {{0, 0, 2500, 4000}, {2000, 1500, 6000, 3000}}},
        // A ring of four faces round a hole: the hole is sky on the disc too.
        {8, {{1000, 500, 5000, 1000}, {1000, 2000, 5000, 2500}, {1000, 500, 1500, 2500}, {4500, 500, 5000, 2500}}},
    };
    for (const auto& c : cases) {
        const PinholeCamera camera = Camera(c.pitch);
        const MeasuredSilhouette measured = MeasureFaces(c.faces, camera);
        ASSERT_EQ(measured.value.fault, FormFactorFault::None);
        const std::vector<DiscRing> rings = ProjectSilhouette(measured.silhouette, camera, 1e-7);
        double area = 0.0;
        for (const DiscRing& ring : rings)
            area += TwiceArea(ring) / 2;
        EXPECT_NEAR(std::abs(area) / kPi, measured.value.share.formFactor, 1e-6) << c.pitch;
    }
}

TEST(SkyDisc, OutlinesThePhotographAboveTheHorizon)
{
    // Level: the upper half, from the horizon on the circle to the top edge at 68.2 degrees up
    // (atan(2500 / 1000)), whose middle lands at cos(68.2) = 0.3714.
    const DiscRing level = PhotographOutline(Camera(0));
    ASSERT_FALSE(level.empty());
    const auto maxRadius = std::max_element(
        level.begin(), level.end(), [](const DiscPoint& a, const DiscPoint& b) { return Radius(a) < Radius(b); });
    EXPECT_NEAR(Radius(*maxRadius), 1.0, 1e-12);
    EXPECT_NEAR(DistanceToPolyline({0, std::cos(std::atan(2.5))}, level, true), 0.0, kDiscTolerance);
    // Looking down 80 degrees, the horizon lies 5671 pixels above the centre, over the photograph's top.
    EXPECT_TRUE(PhotographOutline(Camera(-80)).empty());
}

// ---- The reference wall -----------------------------------------------------------------------

// An endless level wall ahead whose top stands at elevation a takes (1 - cos a) / 2 of the disc:
// 8 % at a = acos(0.84) = 32.86 degrees.
TEST(SkyDisc, TheEightPercentWallToppingOutAt32Point9Degrees)
{
    EXPECT_NEAR(WallElevationDegrees(0.08), 32.8599, 1e-4);
    EXPECT_NEAR(WallElevationDegrees(0.04), 23.0739, 1e-4);
    EXPECT_NEAR(WallElevationDegrees(0.0), 0.0, 1e-12);

    const DiscRing edge = WallTopEdge(kReferenceFormFactor);
    ASSERT_GE(edge.size(), 3u);
    EXPECT_NEAR(edge.front().x, -1.0, 1e-12);
    EXPECT_NEAR(edge.front().y, 0.0, 1e-12);
    EXPECT_NEAR(edge.back().x, 1.0, 1e-12);
    EXPECT_NEAR(edge.back().y, 0.0, 1e-12);
    // Straight ahead at cos(32.86) = 0.84, every point on the half ellipse x^2 + (y / 0.84)^2 = 1.
    EXPECT_NEAR(DistanceToPolyline({0, 0.84}, edge, false), 0.0, kDiscTolerance);
    for (const DiscPoint& p : edge)
        EXPECT_NEAR(p.x * p.x + p.y * p.y / (0.84 * 0.84), 1.0, 1e-12);
    // The half disc ahead less the half ellipse: 8 % of the disc, as drawn.
    DiscRing finer = WallTopEdge(kReferenceFormFactor, 1e-8);
    const double underEdge = std::abs(TwiceArea(finer)) / 2; // closed along the diameter
    EXPECT_NEAR((kPi / 2 - underEdge) / kPi, 0.08, 1e-6);
}

// ---- The diagram ------------------------------------------------------------------------------

struct DiagramCase {
    const char* what;
    bool photograph;
    bool camera;
    PinholeCamera lens;
    SkyDiagramState state;
    std::vector<std::string> lines;
};

TEST(SkyDiagram, SaysWhyThereIsNoValue)
{
    FigureList figures;
    figures.push_back(Face(100, 100, 200, 200));
    const std::vector<DiagramCase> cases{
        {"no photograph", false, true, Camera(), SkyDiagramState::NoPhotograph,
            {"写真がありません: 「画像を開く」で写真を開くと、なぞった図の形態率をここに示します。"}},
        {"no lens", true, false, Camera(), SkyDiagramState::NoCamera,
            {"カメラが不明です: 写真のファイルにレンズの焦点距離が記録されていないため、形態率を求められません。",
                "「カメラ設定」で焦点距離を入力してください。"}},
        {"a focal length of 0", true, true, {6000, 5000, 0, 0}, SkyDiagramState::Fault,
            {"カメラの焦点距離が正の数ではないため、形態率を求められません。"}},
        {"looking straight up", true, true, {6000, 5000, 1000, 90}, SkyDiagramState::Fault,
            {"カメラの仰角が -90° から 90° の間にないため、形態率を求められません。"}},
    };
    for (const DiagramCase& c : cases) {
        FormFactorInput input;
        input.figures = &figures;
        if (c.photograph)
            input.box = PhotographBox{0, 0, 600, 500};
        if (c.camera)
            input.camera = c.lens;
        const SkyDiagram diagram = MakeSkyDiagram(input);
        EXPECT_EQ(diagram.state, c.state) << c.what;
        std::vector<std::string> texts;
        for (const SkyDiagramLine& line : SkyDiagramLines(diagram))
            texts.push_back(line.text);
        EXPECT_EQ(texts, c.lines) << c.what;
        EXPECT_TRUE(diagram.silhouette.empty()) << c.what;
        EXPECT_FALSE(diagram.direction.has_value()) << c.what;
        // The wall is a reference of its own, there whatever else is missing.
        EXPECT_FALSE(diagram.wall.empty()) << c.what;
    }
}

// Measured: the value as FormFactorOf gives it, with two decimals, the solid angle, the camera with
// where its values came from; the warning only when a face reaches the photograph's top.
TEST(SkyDiagram, WritesTheValueTheCameraAndTheWarning)
{
    for (const bool reachesTop : {false, true}) {
        FigureList figures;
        // Drawn at a tenth of the photograph's size: drawing 0..600 x 0..500 is 6000 x 5000 pixels.
        figures.push_back(Face(150, reachesTop ? 0 : 60, 450, 260));
        FormFactorInput input;
        input.figures = &figures;
        input.box = PhotographBox{0, 0, 600, 500};
        input.camera = PinholeCamera{6000, 5000, 2000, 5};
        input.focalSource = CameraValueSource::PhotographFile;
        input.pitchSource = CameraValueSource::Entered;
        const SkyDiagram diagram = MakeSkyDiagram(input);
        ASSERT_EQ(diagram.state, SkyDiagramState::Measured);
        const FormFactor expected = FormFactorOf(figures, *input.box, *input.camera);
        EXPECT_EQ(diagram.value.share.formFactor, expected.share.formFactor);
        EXPECT_EQ(diagram.value.touchesTop, reachesTop);
        ASSERT_TRUE(diagram.direction.has_value());
        EXPECT_NEAR(diagram.direction->y, std::cos(Radians(5)), 1e-12);
        EXPECT_FALSE(diagram.silhouette.empty());
        EXPECT_FALSE(diagram.photograph.empty());

        const std::vector<SkyDiagramLine> lines = SkyDiagramLines(diagram);
        ASSERT_EQ(lines.size(), reachesTop ? 4u : 3u);
        EXPECT_EQ(lines[0].text, "形態率: " + FixedText(expected.share.formFactor * 100, 2) + " %");
        EXPECT_EQ(lines[1].text,
            "立体角: " + FixedText(expected.share.solidAngle, 4) + " sr (天空の半球の " +
                FixedText(expected.share.solidAngle / (2 * kPi) * 100, 2) + " %)");
        EXPECT_EQ(lines[2].text, "カメラ: 焦点距離 2000.0 px (写真のファイルから)、仰角 5.0° (入力値)");
        EXPECT_FALSE(lines[0].warning);
        if (reachesTop) {
            EXPECT_EQ(lines[3].text, "写真の上端で切れています: 実際の形態率はこれより大きくなります");
            EXPECT_TRUE(lines[3].warning);
        }
        EXPECT_EQ(SkyDiagramText(diagram).find(lines[0].text + "\n" + lines[1].text), 0u);
    }
}

} // namespace

// The window measures what the document keeps placed: no placement is no photograph, an unknown
// focal length no camera, and each value says where it came from.
TEST(SkyDiagram, TakesItsInputFromThePlacedPhotograph)
{
    const FigureList figures;
    EXPECT_FALSE(FormFactorInputOf(figures, std::nullopt).box);

    PlacedPhotograph placed;
    placed.path = "/photos/facade.jpg";
    placed.width = 4000;
    placed.height = 3000;
    placed.box = PhotographBox{10.0, 10.0, 810.0, 610.0};
    const FormFactorInput unknownLens = FormFactorInputOf(figures, placed);
    EXPECT_EQ(unknownLens.figures, &figures);
    ASSERT_TRUE(unknownLens.box);
    EXPECT_EQ(*unknownLens.box, placed.box);
    EXPECT_FALSE(unknownLens.camera);

    struct Case {
        FocalSource source;
        double pitch;
        CameraValueSource focalFrom;
        CameraValueSource pitchFrom;
    };
    const Case cases[] = {
        {FocalSource::Exif35mm, 0.0, CameraValueSource::PhotographFile, CameraValueSource::AssumedLevel},
        {FocalSource::ExifFocalPlane, 12.5, CameraValueSource::PhotographFile, CameraValueSource::Entered},
        {FocalSource::User, -3.0, CameraValueSource::Entered, CameraValueSource::Entered},
    };
    for (const Case& c : cases) {
        placed.camera = PhotographCamera{3100.0, c.source, c.pitch};
        const FormFactorInput input = FormFactorInputOf(figures, placed);
        ASSERT_TRUE(input.camera);
        EXPECT_EQ(input.camera->imageWidth, 4000.0);
        EXPECT_EQ(input.camera->imageHeight, 3000.0);
        EXPECT_EQ(input.camera->focalPx, 3100.0);
        EXPECT_EQ(input.camera->pitchDegrees, c.pitch);
        EXPECT_EQ(input.focalSource, c.focalFrom) << static_cast<int>(c.source);
        EXPECT_EQ(input.pitchSource, c.pitchFrom) << c.pitch;
    }
}
