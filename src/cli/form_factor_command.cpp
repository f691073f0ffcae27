/*
 * Measures the 形態率 of a document's figures, or of one registered building's copies, as seen
 * through a photograph's camera, then prints it and can paint its diagram. RunFormFactor first
 * checks the typed options, then loads the document, and only then can tell which values are still
 * missing. The kept photograph and the options are merged into one PlacedPhotograph, which the
 * measure and the diagram share. Options stay text and are parsed again where they are used, so
 * the later dereferences rely on the earlier checks having run with the same limits.
 */
#include "cli/form_factor_command.h"

#include <charconv>
#include <cmath>
#include <numbers>
#include <vector>

#include <nlohmann/json.hpp>

#include "cli/command_support.h"
#include "cli/commands.h"
#include "core/evaluation/building_form_factor.h"
#include "core/evaluation/fixed_text.h"
#include "core/evaluation/form_factor.h"
#include "core/evaluation/sky_diagram.h"
#ifdef QUORVEL_CLI_PAINTS
#include "cli/form_factor_diagram.h"
#endif

namespace quorvel::cli {

namespace {

// A photograph's side, in pixels: far beyond any camera's.
constexpr int kLargestSide = 1000000;
// A diagram's side, in pixels, as a graph's: a 256-megabyte picture at the largest.
constexpr int kLargestDiagramSide = 8192;

// What is missing, said of the figures measured: the document's, or building I's.
std::string NoPhotograph(const FormFactorOptions& options)
{
    return options.building ? "building " + std::to_string(*options.building) + " keeps no photograph"
                            : std::string("the document keeps no photograph");
}

std::string NoFocalLength(const FormFactorOptions& options)
{
    return options.building
        ? "the focal length of building " + std::to_string(*options.building) + "'s photograph is unknown"
        : std::string("the focal length of the document's photograph is unknown");
}

// The whole text as one finite number, with a point whatever the locale.
std::optional<double> ParseNumber(const std::string& text)
{
    double value = 0.0;
    const char* end = text.data() + text.size();
    // std::from_chars takes no leading space or plus sign, so " 5" and "+5" are refused. Comparing
    // `stop` with the end refuses "5px", and the finite check refuses "inf" and "nan", which
    // std::from_chars itself accepts.
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    if (error != std::errc() || stop != end || !std::isfinite(value))
        return std::nullopt;
    return value;
}

std::optional<PinholeCamera> ParseImageSize(const std::string& text)
{
    // Seven digits are just enough to write kLargestSide, 1000000. PhotographMeasured must parse
    // with the same two limits, since it dereferences the result without a test.
    const std::optional<PixelSize> size = ParsePixelSize(text, 7, kLargestSide);
    if (!size)
        return std::nullopt;
    PinholeCamera camera;
    camera.imageWidth = size->width;
    camera.imageHeight = size->height;
    return camera;
}

std::optional<PhotographBox> ParseBox(const std::string& text)
{
    std::vector<double> numbers;
    std::size_t from = 0;
    while (true) {
        // For the last part `comma` is npos, and npos - from is still longer than what is left, so
        // substr takes the rest. After a trailing comma `from` equals the text's size, substr
        // gives an empty string, and ParseNumber refuses it.
        const std::size_t comma = text.find(',', from);
        const std::optional<double> number = ParseNumber(text.substr(from, comma - from));
        if (!number)
            return std::nullopt;
        numbers.push_back(*number);
        if (comma == std::string::npos)
            break;
        from = comma + 1;
    }
    // The order is left, top, right, bottom, with the top the smaller number: "10,20,300,200" is
    // taken, while "10,20,10,200" is refused for having no width.
    if (numbers.size() != 4 || !(numbers[0] < numbers[2]) || !(numbers[1] < numbers[3]))
        return std::nullopt;
    return PhotographBox{numbers[0], numbers[1], numbers[2], numbers[3]};
}

// How the focal length was given: which option, its text, and the number it must lie within.
struct FocalOption {
    const char* name;
    // Refers to the option inside FormFactorOptions instead of copying it, so a FocalOption must
    // not outlive the options it was made from.
    const std::optional<std::string>& text;
    const char* asked;
    // Both limits are exclusive: an angle of view of exactly 0 or 180 is refused.
    double above;
    double below;
};

// Checks what was typed, before the document is read; false with the complaint told.
bool CheckTyped(const FormFactorOptions& options, std::ostream& err)
{
    if (options.format != "text" && options.format != "json") {
        err << "quorvel-cli: --format \"" << options.format << "\": give text or json\n";
        return false;
    }
    if (options.imageSize && !ParseImageSize(*options.imageSize)) {
        err << "quorvel-cli: --image-size \"" << *options.imageSize
            << "\": give WIDTHxHEIGHT in pixels, each from 1 to " << kLargestSide << "\n";
        return false;
    }
    if (options.box && !ParseBox(*options.box)) {
        err << "quorvel-cli: --box \"" << *options.box
            << "\": give the photograph's LEFT,TOP,RIGHT,BOTTOM in drawing coordinates, left of right and top above "
               "bottom\n";
        return false;
    }
    // INFINITY as the upper limit means no limit in practice, because ParseNumber has already
    // refused anything that is not finite. Pitch shares this range check but is not a focal
    // length, so the count further down leaves it out.
    const FocalOption focal[] = {
        {"--focal-px", options.focalPx, "the focal length in pixels, above 0", 0.0, INFINITY},
        {"--focal-35mm", options.focal35mm, "the 35 mm equivalent focal length in millimetres, above 0", 0.0, INFINITY},
        {"--hfov", options.horizontalView, "the horizontal angle of view in degrees, above 0 and below 180", 0.0,
            180.0},
        {"--pitch", options.pitch, "the pitch in degrees, above -90 and below 90 (0 is level, up is positive)", -90.0,
            90.0},
    };
    for (const FocalOption& option : focal) {
        if (!option.text)
            continue;
        const std::optional<double> value = ParseNumber(*option.text);
        if (!value || !(*value > option.above && *value < option.below)) {
            err << "quorvel-cli: " << option.name << " \"" << *option.text << "\": give " << option.asked << "\n";
            return false;
        }
    }
    // In a build without Qt any --diagram ends here, so the rest of the command then runs with no
    // diagram asked for.
    if (options.diagram) {
#ifdef QUORVEL_CLI_PAINTS
        if (!IsDiagramPath(*options.diagram)) {
            err << "quorvel-cli: --diagram \"" << *options.diagram << "\": the 形態率図 is saved as .png or .svg\n";
            return false;
        }
#else
        err << "quorvel-cli: --diagram: this quorvel-cli was built without Qt and cannot paint\n";
        return false;
#endif
    }
    if (options.diagramSize && !options.diagram) {
        err << "quorvel-cli: --diagram-size is the size of --diagram's picture: give --diagram too\n";
        return false;
    }
    // Five digits hold every size up to 8192 and let a slightly larger one, such as 9000, reach
    // the range check. RunFormFactor parses the text again with these same limits.
    if (options.diagramSize && !ParsePixelSize(*options.diagramSize, 5, kLargestDiagramSide)) {
        err << "quorvel-cli: --diagram-size \"" << *options.diagramSize
            << "\": give WIDTHxHEIGHT in pixels, each from 1 to " << kLargestDiagramSide << "\n";
        return false;
    }
    // Each option given adds 1, so --focal-px together with --hfov makes 2 and is refused. None at
    // all passes here, since the kept photograph may supply the focal length; CheckComplete
    // decides that.
    if (int(options.focalPx.has_value()) + int(options.focal35mm.has_value()) +
            int(options.horizontalView.has_value()) >
        1) {
        err << "quorvel-cli: give the focal length once: --focal-px, --focal-35mm or --hfov\n";
        return false;
    }
    return true;
}

// Names each value neither the options nor the placed photograph give; false when one is missing.
bool CheckComplete(const FormFactorOptions& options, const std::optional<PlacedPhotograph>& placed, std::ostream& err)
{
    // No check returns early, so one run names every missing value instead of one at a time.
    bool complete = true;
    if (!options.imageSize && !placed) {
        err << "quorvel-cli: --image-size is required: " << NoPhotograph(options) << "\n";
        complete = false;
    }
    if (!options.box && !placed) {
        err << "quorvel-cli: --box is required: " << NoPhotograph(options) << "\n";
        complete = false;
    }
    // A placed photograph always settles size and box, but its focal length is optional in itself
    // and has to be tested separately.
    if (!options.focalPx && !options.focal35mm && !options.horizontalView && !(placed && placed->camera.focalPx)) {
        err << "quorvel-cli: --focal-px, --focal-35mm or --hfov is required: "
            << (placed ? NoFocalLength(options) : NoPhotograph(options)) << "\n";
        complete = false;
    }
    return complete;
}

// The photograph the figures are measured through: the one the document (or the building) keeps
// placed, each option given overriding its part. CheckTyped and CheckComplete have made sure every
// part is there and every option reads.
PlacedPhotograph PhotographMeasured(const FormFactorOptions& options, const std::optional<PlacedPhotograph>& placed)
{
    // With nothing placed this starts from an empty photograph; CheckComplete has then made sure
    // that size, box and focal length all come from options.
    PlacedPhotograph measured = placed.value_or(PlacedPhotograph{});
    if (options.imageSize) {
        const PixelSize size = *ParsePixelSize(*options.imageSize, 7, kLargestSide);
        measured.width = size.width;
        measured.height = size.height;
    }
    if (options.box)
        measured.box = *ParseBox(*options.box);
    // Read after --image-size has been applied, so the 35 mm and angle conversions work on the
    // size actually measured.
    const double width = measured.width;
    const double height = measured.height;
    // The last branch runs only when no lens option was given, and CheckComplete then guarantees
    // that `placed` and its focal length exist. For example, 3000 px kept for a picture 4000 wide
    // becomes 3000 * 2000 / 4000 = 1500 px with --image-size 2000x1500.
    if (options.focalPx)
        measured.camera.focalPx = *ParseNumber(*options.focalPx);
    else if (options.focal35mm)
        measured.camera.focalPx = FocalPxFrom35mm(*ParseNumber(*options.focal35mm), width, height);
    else if (options.horizontalView)
        measured.camera.focalPx = FocalPxFromHorizontalView(*ParseNumber(*options.horizontalView), width);
    else
        // In the placed photograph's pixels: a size given instead scales it with the picture.
        measured.camera.focalPx = *placed->camera.focalPx * width / placed->width;
    // A kept focal length keeps its recorded source, even when it was scaled to a new size just
    // above.
    if (options.focalPx || options.focal35mm || options.horizontalView)
        measured.camera.source = FocalSource::User;
    if (options.pitch)
        measured.camera.pitchDegrees = *ParseNumber(*options.pitch);
    return measured;
}

std::string SizeText(const PinholeCamera& camera)
{
    // Converting to whole numbers makes the sides read as 4000x3000, with no decimals.
    return std::to_string(static_cast<long long>(camera.imageWidth)) + "x" +
        std::to_string(static_cast<long long>(camera.imageHeight));
}

void PrintText(const FormFactor& result, const PinholeCamera& camera, std::ostream& out)
{
    const SkyShare& share = result.share;
    out << "形態率: " << FixedText(share.formFactor * 100.0, 2) << " %\n";
    // The whole sky is a hemisphere of 2π, about 6.2832 sr, so a solid angle of 0.6283 sr prints
    // as 10.00 %.
    out << "立体角: " << FixedText(share.solidAngle, 4) << " sr (天空の半球の "
        << FixedText(share.solidAngle / (2.0 * std::numbers::pi) * 100.0, 2) << " %)\n";
    out << "カメラ: 焦点距離 " << FixedText(camera.focalPx, 1) << " px、仰角 " << FixedText(camera.pitchDegrees, 1)
        << "°\n";
    if (result.touchesTop)
        out << kTopEdgeWarning << "\n";
}

void PrintJson(const FormFactor& result, const PinholeCamera& camera, std::ostream& out)
{
    // Values go out unrounded and the 形態率 as a fraction: what PrintText shows as 12.34 % is about
    // 0.1234 here. The ordered type keeps the keys in the order they are set.
    nlohmann::ordered_json json;
    json["formFactor"] = result.share.formFactor;
    json["solidAngle"] = result.share.solidAngle;
    json["touchesTop"] = result.touchesTop;
    json["focalPx"] = camera.focalPx;
    json["pitchDegrees"] = camera.pitchDegrees;
    out << json.dump(2) << "\n";
}

} // namespace

int RunFormFactor(const FormFactorOptions& options, std::ostream& out, std::ostream& err)
{
    if (!CheckTyped(options, err))
        return kExitUsage;
    CKuoberuDoc doc;
    if (!LoadDocument(options.path, doc, err))
        return kExitFailure;
    // These point into `doc`, or into one of its buildings below, without copying, so `doc` has to
    // live until the measuring is done.
    const FigureList* figures = &doc.GetFigures();
    const std::optional<PlacedPhotograph>* placed = &doc.GetPlacedPhotograph();
    // A building brings its own photograph along with its figures. If it keeps none, the
    // document's is not used in its place, and CheckComplete asks for the values.
    if (options.building) {
        const NSResultRecode* building = RegisteredAt(doc, *options.building, options.path, err);
        if (building == nullptr)
            return kExitUsage;
        figures = &building->GetFigures();
        placed = &building->GetPlacedPhotograph();
        // Registration needs figures, so only a building stored without its copies has none.
        if (figures->empty()) {
            err << "quorvel-cli: " << options.path << ": building " << *options.building
                << " keeps no copies of its figures\n";
            return kExitFailure;
        }
    }
    if (!CheckComplete(options, *placed, err))
        return kExitUsage;

    const PlacedPhotograph photograph = PhotographMeasured(options, *placed);
    FormFactorInput input = FormFactorInputOf(*figures, photograph);
    // CheckComplete only saw that a focal length was given or kept; the input may still come back
    // without a camera, and the dereference below needs one.
    if (!input.camera) {
        err << "quorvel-cli: --focal-px, --focal-35mm or --hfov is required: " << NoFocalLength(options) << "\n";
        return kExitUsage;
    }
    const PinholeCamera camera = *input.camera;
    const PhotographBox box = photograph.box;
    // A pitch typed as 0 is entered, not assumed.
    if (options.pitch)
        input.pitchSource = CameraValueSource::Entered;
    // Drawn only when asked for: the measure alone is what the command is about. The diagram
    // measures as a building's 形態率 is measured (FormFactorOver), so one measure serves both.
    const SkyDiagram diagram = options.diagram ? MakeSkyDiagram(input) : SkyDiagram{};
    // The empty diagram is never read or painted, because its value and its writing both depend on
    // the same option. `input` serves only the diagram from here on; the plain measure takes the
    // photograph itself.
    const FormFactor result = options.diagram ? diagram.value : *FormFactorOver(*figures, photograph);
    // Camera and box faults count as bad arguments and exit 2, while too many faces or a failed
    // union is laid to the document and exits 1. Each fault returns before a picture is written or
    // a result printed.
    switch (result.fault) {
    case FormFactorFault::None:
        break;
    case FormFactorFault::Camera:
        // Only a lens option far out of any real range gets here: its focal length in pixels is no
        // finite number.
        err << "quorvel-cli: the lens gives no usable focal length for a photograph of " << SizeText(camera) << "\n";
        return kExitUsage;
    case FormFactorFault::Box:
        err << "quorvel-cli: the box " << box.left << "," << box.top << "," << box.right << "," << box.bottom
            << " does not map drawing space onto a photograph of " << SizeText(camera) << "\n";
        return kExitUsage;
    case FormFactorFault::TooManyFaces:
        err << "quorvel-cli: " << options.path << ": more than " << kMostSilhouetteFaces
            << " faces lie in the photograph; the 形態率 is not computed\n";
        return kExitFailure;
    case FormFactorFault::Geometry:
        err << "quorvel-cli: " << options.path << ": the faces could not be united\n";
        return kExitFailure;
    }
#ifdef QUORVEL_CLI_PAINTS
    // The picture is written before the numbers are printed, so when it fails `out` stays empty
    // and the exit status is 1.
    if (options.diagram) {
        const PixelSize size =
            options.diagramSize ? *ParsePixelSize(*options.diagramSize, 5, kLargestDiagramSide) : DefaultDiagramSize();
        if (!WriteFormFactorDiagram(*options.diagram, size, diagram, err))
            return kExitFailure;
    }
#endif
    if (options.format == "json")
        PrintJson(result, camera, out);
    else
        PrintText(result, camera, out);
    return kExitOk;
}

} // namespace quorvel::cli
