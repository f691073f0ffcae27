#pragma once

#include <optional>
#include <string>
#include <vector>

#include "core/evaluation/form_factor.h"
#include "core/evaluation/sky_disc.h"
#include "core/model/placed_photograph.h"

// The 形態率図: what is drawn on the sky disc and written beside it, worked out once from what the
// program knows of the photograph, and then painted as often as asked.
namespace quorvel {

// Where a value of the camera came from, for the person who reads it.
enum class CameraValueSource {
    PhotographFile, // recorded by the camera in the photograph's file
    Entered, // typed by the person (a setting, an option of the command line)
    AssumedLevel, // nothing says otherwise: a level camera
};

// What the 形態率 is measured from: the figures being traced (or a building's), the photograph's
// box in drawing space and the camera it was taken with.
struct FormFactorInput {
    const FigureList* figures = nullptr; // none counts as no figure
    std::optional<PhotographBox> box; // none: no photograph
    // None: the lens is not known. The camera's image size is the photograph's, in pixels.
    std::optional<PinholeCamera> camera;
    CameraValueSource focalSource = CameraValueSource::PhotographFile;
    CameraValueSource pitchSource = CameraValueSource::AssumedLevel;
};

// Where a placed photograph's focal length came from, as the diagram names it.
CameraValueSource SourceOfFocalLength(FocalSource source);
// A pitch nobody set is level: 0 reads as assumed, any other as entered.
CameraValueSource SourceOfPitch(double pitchDegrees);
// What the 形態率 of `figures` is measured from when they were traced over `placed` (none: no
// photograph; a photograph whose focal length is unknown gives no camera).
FormFactorInput FormFactorInputOf(const FigureList& figures, const std::optional<PlacedPhotograph>& placed);

enum class SkyDiagramState {
    NoPhotograph,
    NoCamera,
    Fault, // see `value.fault`
    Measured,
};

struct SkyDiagram {
    SkyDiagramState state = SkyDiagramState::NoPhotograph;
    FormFactor value;
    // Known from NoCamera on only in part: the camera and its sources once there is one.
    PinholeCamera camera;
    CameraValueSource focalSource = CameraValueSource::PhotographFile;
    CameraValueSource pitchSource = CameraValueSource::AssumedLevel;
    // On the disc (see sky_disc.h). The silhouette, the photograph's outline and the camera's
    // direction only once measured; the reference wall always.
    std::vector<DiscRing> silhouette;
    DiscRing photograph;
    std::optional<DiscPoint> direction;
    DiscRing wall;
};

SkyDiagram MakeSkyDiagram(const FormFactorInput& input, double tolerance = kDiscTolerance);

// One line of the text beside the disc; a warning is shown as one.
struct SkyDiagramLine {
    std::string text;
    bool warning = false;
};

// The 形態率 in percent with two decimals, the solid angle in steradians and as a share of the
// hemisphere, the camera and where its values came from, and the top-edge warning; or, without a
// value, why there is none and what to do.
std::vector<SkyDiagramLine> SkyDiagramLines(const SkyDiagram& diagram);

// The line that says the photograph cut the building off.
inline constexpr const char* kTopEdgeWarning = "写真の上端で切れています: 実際の形態率はこれより大きくなります";

// The lines as one text, a line a line: what the window offers to screen readers.
std::string SkyDiagramText(const SkyDiagram& diagram);

} // namespace quorvel
