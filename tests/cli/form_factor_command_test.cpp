// quorvel-cli form-factor, run as the program.
#include <cmath>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <regex>
#include <string>

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#ifdef QUORVEL_CLI_PAINTS
#include <QImage>
#include <QSvgRenderer>

#include "render/sky_diagram_painter.h"
#endif

#include "support/scratch_dir.h"
#include "support/shell_run.h"

using testing::HasSubstr;
using testing::Not;

namespace {

using quorvel::test_shell::Outcome;
using quorvel::test_shell::Shell;

Outcome Cli(const std::string& arguments, bool withErrors = false)
{
    return Shell(std::string(QUORVEL_CLI) + " " + arguments + (withErrors ? " 2>&1" : " 2>/dev/null"));
}

constexpr const char* kTopEdge = "写真の上端で切れています: 実際の形態率はこれより大きくなります";

// The photograph lies over drawing [100, 700] x [50, 450], 6000 x 5000 pixels: drawing (X, Y) is
// image-plane point (10 X - 4000, 3125 - 12.5 Y), u right of the centre and v above it.
const std::string kCamera = " --image-size 6000x5000 --box 100,50,700,450";

// With f = 1000 pixels, the face [400, 600] x [90, 250] is [0, 2000] x [0, 2000] in the image
// plane: 形態率 (atan 2 - atan(2 / sqrt 5) / sqrt 5) / (2 pi) = 0.124269, solid angle
// atan(2000 x 2000 / (1000 x 3000)) = atan(4/3) = 0.927295 sr, 14.76 % of the hemisphere.
const double kFaceFormFactor =
    (std::atan(2.0) - std::atan(2.0 / std::sqrt(5.0)) / std::sqrt(5.0)) / (2 * std::numbers::pi);
const double kFaceSolidAngle = std::atan(4.0 / 3.0);

class FormFactorCommand : public testing::Test {
protected:
    void SetUp() override
    {
        // Traced: the face. Building 1: the face drawn up to the photograph's top edge; building 2
        // stored without figure copies.
        const std::string json = R"({
  "figures": [{"class": "NSRect", "bounds": [400, 90, 600, 250]}],
  "buildings": [
    {"name": "Tall", "attributeSum": 1, "spectrumMoment": 1, "reflectionValue": 1,
     "results": [{"wavelength": 100, "normWavelength": 1, "reflection": 1, "share": 1}],
     "figures": [{"class": "NSRect", "bounds": [400, 50, 600, 250]}]},
    {"name": "Bare", "attributeSum": 1, "spectrumMoment": 1, "reflectionValue": 1,
     "results": [{"wavelength": 100, "normWavelength": 1, "reflection": 1, "share": 1}]}
  ]
})";
        const auto jsonPath = m_dir.Path() / "traced.json";
        std::ofstream(jsonPath) << json;
        m_kbr = (m_dir.Path() / "traced.kbr").string();
        ASSERT_EQ(Cli("from-json " + jsonPath.string() + " " + m_kbr).status, 0);
    }

    nlohmann::json Json(const std::string& options)
    {
        const Outcome run = Cli("form-factor " + m_kbr + kCamera + " --format json " + options, true);
        EXPECT_EQ(run.status, 0) << options << "\n" << run.output;
        return nlohmann::json::parse(run.output, nullptr, false);
    }

    quorvel::test::ScratchDir m_dir;
    std::string m_kbr;
};

} // namespace

TEST_F(FormFactorCommand, TextShowsPercentAndSolidAngle)
{
    const Outcome run = Cli("form-factor " + m_kbr + kCamera + " --focal-px 1000", true);
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(run.output,
        "形態率: 12.43 %\n"
        "立体角: 0.9273 sr (天空の半球の 14.76 %)\n"
        "カメラ: 焦点距離 1000.0 px、仰角 0.0°\n");
}

TEST_F(FormFactorCommand, JsonGivesTheFractionAndTheCameraUsed)
{
    const nlohmann::json level = Json("--focal-px 1000");
    ASSERT_TRUE(level.is_object());
    EXPECT_NEAR(level["formFactor"].get<double>(), kFaceFormFactor, 1e-12);
    EXPECT_NEAR(level["solidAngle"].get<double>(), kFaceSolidAngle, 1e-12);
    EXPECT_EQ(level["touchesTop"], false);
    EXPECT_EQ(level["focalPx"], 1000.0);
    EXPECT_EQ(level["pitchDegrees"], 0.0);
    // Pitched up 30 degrees, as worked out in the core's tests: 0.211499; the solid angle stays.
    const nlohmann::json pitched = Json("--focal-px 1000 --pitch 30");
    EXPECT_NEAR(pitched["formFactor"].get<double>(), 0.2114985954, 1e-10);
    EXPECT_NEAR(pitched["solidAngle"].get<double>(), kFaceSolidAngle, 1e-12);
    EXPECT_EQ(pitched["pitchDegrees"], 30.0);
    // Looking down, the face's lower part sinks below the horizon.
    const nlohmann::json down = Json("--focal-px 1000 --pitch -10");
    EXPECT_LT(down["formFactor"].get<double>(), kFaceFormFactor);
    EXPECT_EQ(down["pitchDegrees"], -10.0);
}

TEST_F(FormFactorCommand, TheLensMayBeGivenThreeWays)
{
    // 90 degrees across 6000 pixels: 3000 / tan 45 = 3000 pixels.
    EXPECT_NEAR(Json("--hfov 90")["focalPx"].get<double>(), 3000.0, 1e-9);
    // 28 mm: 28 x sqrt(6000^2 + 5000^2) / sqrt(36^2 + 24^2) = 28 x 7810.25 / 43.2666 = 5054.40 pixels.
    const double focal = Json("--focal-35mm 28")["focalPx"].get<double>();
    EXPECT_NEAR(focal, 28.0 * std::hypot(6000.0, 5000.0) / std::hypot(36.0, 24.0), 1e-9);
    EXPECT_NEAR(focal, 5054.40, 0.01);
    // The same focal length in pixels gives the same value, whichever way it was given.
    EXPECT_EQ(Json("--hfov 90")["formFactor"], Json("--focal-px 3000")["formFactor"]);
}

TEST_F(FormFactorCommand, ABuildingCutOffByThePhotographsTopIsALowerBound)
{
    const Outcome text = Cli("form-factor " + m_kbr + " --building 1" + kCamera + " --focal-px 1000");
    ASSERT_EQ(text.status, 0);
    // The face reaches v = 2500, the top edge: more than the traced face's share.
    EXPECT_THAT(text.output, HasSubstr(std::string(kTopEdge) + "\n"));
    const nlohmann::json json = Json("--building 1 --focal-px 1000");
    EXPECT_EQ(json["touchesTop"], true);
    EXPECT_GT(json["formFactor"].get<double>(), kFaceFormFactor);
    // The traced face stops short of the edge.
    EXPECT_THAT(Cli("form-factor " + m_kbr + kCamera + " --focal-px 1000").output, Not(HasSubstr(kTopEdge)));
}

// The photograph the figures were traced over, as the document keeps it, gives what is not typed;
// what is typed wins.
TEST_F(FormFactorCommand, ThePlacedPhotographGivesWhatIsNotTyped)
{
    // The document's photograph has the camera above; building 1's lies in the same place but its
    // lens is unknown.
    const std::string placed = R"("width": 6000, "height": 5000, "box": [100, 50, 700, 450])";
    const std::string json = R"({
  "figures": [{"class": "NSRect", "bounds": [400, 90, 600, 250]}],
  "photograph": {"path": "facade.jpg", )" +
        placed + R"(, "focalPx": 1000, "focalSource": "exif35mm"},
  "buildings": [
    {"name": "Tall", "figures": [{"class": "NSRect", "bounds": [400, 50, 600, 250]}],
     "photograph": {"path": "facade.jpg", )" +
        placed + R"(}}
  ]
})";
    const auto jsonPath = m_dir.Path() / "placed.json";
    std::ofstream(jsonPath) << json;
    const std::string kbr = (m_dir.Path() / "placed.kbr").string();
    ASSERT_EQ(Cli("from-json " + jsonPath.string() + " " + kbr).status, 0);
    const auto measure = [&](const std::string& options) {
        const Outcome run = Cli("form-factor " + kbr + " --format json " + options, true);
        EXPECT_EQ(run.status, 0) << options << "\n" << run.output;
        return nlohmann::json::parse(run.output, nullptr, false);
    };

    const nlohmann::json kept = measure("");
    EXPECT_NEAR(kept["formFactor"].get<double>(), kFaceFormFactor, 1e-12);
    EXPECT_EQ(kept["focalPx"], 1000.0);
    EXPECT_EQ(kept["pitchDegrees"], 0.0);
    EXPECT_NEAR(measure("--pitch 30")["formFactor"].get<double>(), 0.2114985954, 1e-10);
    // 90 degrees across the kept 6000 pixels.
    EXPECT_NEAR(measure("--hfov 90")["focalPx"].get<double>(), 3000.0, 1e-9);
    // A size typed instead scales the kept focal length with the picture: the same lens.
    const nlohmann::json half = measure("--image-size 3000x2500");
    EXPECT_EQ(half["focalPx"], 500.0);
    EXPECT_NEAR(half["formFactor"].get<double>(), kFaceFormFactor, 1e-12);

    // Building 1 keeps its own photograph's box; its lens must be given.
    const Outcome unknown = Cli("form-factor " + kbr + " --building 1", true);
    EXPECT_EQ(unknown.status, 2);
    EXPECT_THAT(unknown.output,
        HasSubstr("--focal-px, --focal-35mm or --hfov is required: the focal length of building 1's photograph is "
                  "unknown"));
    EXPECT_THAT(unknown.output, Not(HasSubstr("--box")));
    const nlohmann::json building = measure("--building 1 --focal-px 1000");
    EXPECT_EQ(building["touchesTop"], true);
    EXPECT_GT(building["formFactor"].get<double>(), kFaceFormFactor);
}

TEST_F(FormFactorCommand, ExitsAsTheOtherCommands)
{
    const std::string damaged = (m_dir.Path() / "damaged.kbr").string();
    std::ofstream(damaged, std::ios::binary) << "not a document";
    const std::string run = "form-factor " + m_kbr;
    const std::string noPhotograph = "the document keeps no photograph";
    struct Case {
        std::string arguments;
        int status;
        std::string says;
    };
    const Case cases[] = {
        {run + kCamera + " --focal-px 1000", 0, "形態率: 12.43 %"},
        {run + " --box 100,50,700,450 --focal-px 1000", 2, "--image-size is required: " + noPhotograph},
        {run + " --image-size 6000x5000 --focal-px 1000", 2, "--box is required: " + noPhotograph},
        {run + kCamera, 2, "--focal-px, --focal-35mm or --hfov is required: " + noPhotograph},
        {run + " --focal-px 1000", 2, "--box is required"},
        {run + " --image-size 0x5000 --box 100,50,700,450 --focal-px 1000", 2,
            "--image-size \"0x5000\": give WIDTHxHEIGHT"},
        {run + " --image-size big --box 100,50,700,450 --focal-px 1000", 2, "--image-size \"big\""},
        {run + " --image-size 6000x5000 --box 100,50,700 --focal-px 1000", 2, "--box \"100,50,700\": give"},
        {run + " --image-size 6000x5000 --box 700,50,100,450 --focal-px 1000", 2, "--box \"700,50,100,450\""},
        {run + " --image-size 6000x5000 --box 100,50,700,x --focal-px 1000", 2, "--box \"100,50,700,x\""},
        {run + kCamera + " --focal-px 0", 2, "--focal-px \"0\": give the focal length in pixels, above 0"},
        {run + kCamera + " --focal-px 1e999", 2, "--focal-px \"1e999\""},
        {run + kCamera + " --focal-px 1,000", 2, "--focal-px \"1,000\""},
        {run + kCamera + " --focal-35mm -28", 2, "--focal-35mm \"-28\""},
        {run + kCamera + " --hfov 180", 2, "--hfov \"180\": give the horizontal angle of view in degrees"},
        {run + kCamera + " --focal-px 1000 --pitch 90", 2, "--pitch \"90\": give the pitch in degrees"},
        {run + kCamera + " --focal-px 1000 --pitch=-90", 2, "--pitch \"-90\""},
        {run + kCamera + " --focal-px 1000 --hfov 90", 2, "give the focal length once"},
        {run + kCamera + " --focal-px 1000 --format xml", 2, "--format \"xml\": give text or json"},
        {run + kCamera + " --focal-px 1000 --building 3", 2, "2 registered buildings; 3 is not one of them"},
        {run + kCamera + " --focal-px 1000 --building 2", 1, "building 2 keeps no copies of its figures"},
        {"form-factor " + damaged + kCamera + " --focal-px 1000", 1, damaged},
        {"form-factor " + (m_dir.Path() / "missing.kbr").string() + kCamera + " --focal-px 1000", 1, "missing.kbr"},
        {"form-factor --help", 0, "--focal-35mm"},
    };
    for (const Case& c : cases) {
        const Outcome outcome = Cli(c.arguments, true);
        EXPECT_EQ(outcome.status, c.status) << c.arguments << "\n" << outcome.output;
        EXPECT_THAT(outcome.output, HasSubstr(c.says)) << c.arguments;
    }
    // Everything missing is named at once.
    const Outcome bare = Cli(run, true);
    EXPECT_EQ(bare.status, 2);
    EXPECT_THAT(bare.output, HasSubstr("--image-size is required"));
    EXPECT_THAT(bare.output, HasSubstr("--box is required"));
    EXPECT_THAT(bare.output, HasSubstr("--hfov is required"));
}

#ifdef QUORVEL_CLI_PAINTS
namespace {

// The pixels filled with the silhouette's colour.
int SilhouettePixels(const QImage& picture)
{
    int count = 0;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            count += QColor(picture.pixel(x, y)) == quorvel::render::kSkySilhouette ? 1 : 0;
    return count;
}

} // namespace

// The 形態率図 beside the values: a PNG of the size asked for (the window's first size without),
// whose filled area is the share of the disc the value says; an SVG with the same text.
TEST_F(FormFactorCommand, DiagramIsWrittenAsPngOrSvg)
{
    const std::string png = (m_dir.Path() / "disc.png").string();
    const Outcome plain = Cli("form-factor " + m_kbr + kCamera + " --focal-px 1000 --diagram " + png, true);
    ASSERT_EQ(plain.status, 0) << plain.output;
    // The values are printed as without the diagram.
    EXPECT_THAT(plain.output, HasSubstr("形態率: 12.43 %\n"));
    EXPECT_EQ(QImage(QString::fromStdString(png)).size(), quorvel::render::SkyDiagramSize());

    // Narrow and tall, the disc takes the whole width whatever the text below: both discs are as
    // large, so the filled areas compare as the values do.
    const std::string traced = (m_dir.Path() / "traced.png").string();
    const std::string tall = (m_dir.Path() / "TALL.PNG").string();
    const std::string sized = " --focal-px 1000 --diagram-size 400x800 --diagram ";
    ASSERT_EQ(Cli("form-factor " + m_kbr + kCamera + sized + traced).status, 0);
    ASSERT_EQ(Cli("form-factor " + m_kbr + " --building 1" + kCamera + sized + tall).status, 0);
    const QImage tracedPicture(QString::fromStdString(traced));
    const QImage tallPicture(QString::fromStdString(tall));
    ASSERT_EQ(tracedPicture.size(), QSize(400, 800));
    ASSERT_EQ(tallPicture.size(), QSize(400, 800));
    const double tracedValue = Json("--focal-px 1000")["formFactor"].get<double>();
    const double tallValue = Json("--building 1 --focal-px 1000")["formFactor"].get<double>();
    const int tracedPixels = SilhouettePixels(tracedPicture);
    ASSERT_GT(tracedPixels, 1000);
    EXPECT_NEAR(
        double(SilhouettePixels(tallPicture)) / tracedPixels, tallValue / tracedValue, 0.05 * tallValue / tracedValue);

    const std::string svg = (m_dir.Path() / "disc.svg").string();
    ASSERT_EQ(Cli("form-factor " + m_kbr + kCamera + " --focal-px 1000 --format json --diagram " + svg).status, 0);
    QSvgRenderer parsed(QString::fromStdString(svg));
    EXPECT_TRUE(parsed.isValid());
    std::ifstream in(svg);
    const std::string svgText((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The text elements in order: the generator writes a line in pieces.
    std::string text;
    const std::regex piece(">([^<]*)</text>");
    for (auto it = std::sregex_iterator(svgText.begin(), svgText.end(), piece); it != std::sregex_iterator(); ++it)
        text += (*it)[1].str();
    EXPECT_THAT(text, HasSubstr("形態率: 12.43 %"));
    EXPECT_THAT(text, HasSubstr("カメラ: 焦点距離 1000.0 px (入力値)、仰角 0.0° (水平と仮定)"));
}

TEST_F(FormFactorCommand, DiagramRefusesOtherPicturesBeforeAnythingIsRead)
{
    const std::string run = "form-factor " + m_kbr + kCamera + " --focal-px 1000";
    const std::string jpeg = (m_dir.Path() / "disc.jpg").string();
    const struct {
        std::string arguments;
        std::string says;
    } cases[] = {
        {run + " --diagram " + jpeg, "--diagram \"" + jpeg + "\": the 形態率図 is saved as .png or .svg"},
        {run + " --diagram " + (m_dir.Path() / "disc").string(), "is saved as .png or .svg"},
        {run + " --diagram-size 300x300", "--diagram-size is the size of --diagram's picture: give --diagram too"},
        {run + " --diagram-size 0x300 --diagram " + jpeg + ".png", "--diagram-size \"0x300\": give WIDTHxHEIGHT"},
        {run + " --diagram-size 9000x300 --diagram " + jpeg + ".png", "--diagram-size \"9000x300\""},
        // Refused before the document is read: a missing one is not what is reported.
        {"form-factor " + (m_dir.Path() / "missing.kbr").string() + kCamera + " --focal-px 1000 --diagram " + jpeg,
            "is saved as .png or .svg"},
    };
    for (const auto& c : cases) {
        const Outcome outcome = Cli(c.arguments, true);
        EXPECT_EQ(outcome.status, 2) << c.arguments << "\n" << outcome.output;
        EXPECT_THAT(outcome.output, HasSubstr(c.says)) << c.arguments;
        EXPECT_THAT(outcome.output, Not(HasSubstr("形態率:"))) << c.arguments;
    }
    EXPECT_FALSE(std::filesystem::exists(jpeg));
    EXPECT_FALSE(std::filesystem::exists(jpeg + ".png"));
}
#endif
