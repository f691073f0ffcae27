/*
 * Turns a traced photograph into the shapes drawn on the sky disc and the lines of text beside it.
 * FormFactorInputOf gathers the figures, box and camera, and MakeSkyDiagram measures them and
 * projects the results. The state it sets records how far that got, and SkyDiagramLines relies on
 * it to choose between an explanation and the measured numbers. SkyDiagramText joins those same
 * lines, so both forms of the text agree.
 */
#include "core/evaluation/sky_diagram.h"

#include <numbers>

#include "core/evaluation/fixed_text.h"
#include "core/evaluation/pinhole_camera.h"

namespace quorvel {

namespace {

// Stands in for a null figure list, so that measuring always has a list to refer to.
const FigureList kNoFigures;

const char* SourceText(CameraValueSource source)
{
    switch (source) {
    case CameraValueSource::PhotographFile:
        return "写真のファイルから";
    case CameraValueSource::Entered:
        return "入力値";
    case CameraValueSource::AssumedLevel:
        return "水平と仮定";
    }
    return "";
}

std::string CameraFaultText(CameraFault fault)
{
    switch (fault) {
    case CameraFault::None:
        break;
    case CameraFault::ImageSize:
        return "写真の大きさが分からないため、形態率を求められません。";
    case CameraFault::FocalLength:
        return "カメラの焦点距離が正の数ではないため、形態率を求められません。";
    case CameraFault::Pitch:
        return "カメラの仰角が -90° から 90° の間にないため、形態率を求められません。";
    }
    // Reached for None or a value outside the enum, so a camera fault never produces an empty
    // message.
    return "カメラの値が使えないため、形態率を求められません。";
}

std::string FaultText(const FormFactor& value)
{
    switch (value.fault) {
    case FormFactorFault::None:
        break;
    case FormFactorFault::Camera:
        // The general fault says only that the camera is unusable; the precise reason is in the
        // separate camera field.
        return CameraFaultText(value.camera);
    case FormFactorFault::Box:
        return "写真の位置が図面に対応しないため、形態率を求められません。";
    case FormFactorFault::TooManyFaces:
        return "写真の中の面が " + std::to_string(kMostSilhouetteFaces) + " を超えるため、形態率を求めません。";
    case FormFactorFault::Geometry:
        return "面を合成できなかったため、形態率を求められません。";
    }
    return {};
}

} // namespace

CameraValueSource SourceOfFocalLength(FocalSource source)
{
    return source == FocalSource::User ? CameraValueSource::Entered : CameraValueSource::PhotographFile;
}

CameraValueSource SourceOfPitch(double pitchDegrees)
{
    return pitchDegrees == 0.0 ? CameraValueSource::AssumedLevel : CameraValueSource::Entered;
}

// The input keeps a pointer to `figures` and owns nothing, so the list must outlive every use of
// the input. Without a photograph, box and camera stay empty and the sources keep their defaults.
FormFactorInput FormFactorInputOf(const FigureList& figures, const std::optional<PlacedPhotograph>& placed)
{
    FormFactorInput input;
    input.figures = &figures;
    if (!placed)
        return input;
    input.box = placed->box;
    input.camera = CameraOf(*placed);
    input.focalSource = SourceOfFocalLength(placed->camera.source);
    input.pitchSource = SourceOfPitch(placed->camera.pitchDegrees);
    return input;
}

SkyDiagram MakeSkyDiagram(const FormFactorInput& input, double tolerance)
{
    SkyDiagram diagram;
    // Made before the early returns, so the reference wall can be drawn even without a photograph
    // or a camera.
    diagram.wall = WallTopEdge(kReferenceFormFactor, tolerance);
    diagram.focalSource = input.focalSource;
    diagram.pitchSource = input.pitchSource;
    if (!input.box) {
        diagram.state = SkyDiagramState::NoPhotograph;
        return diagram;
    }
    if (!input.camera) {
        diagram.state = SkyDiagramState::NoCamera;
        return diagram;
    }
    diagram.camera = *input.camera;
    MeasuredSilhouette measured =
        MeasureFigures(input.figures != nullptr ? *input.figures : kNoFigures, *input.box, *input.camera);
    // Copied before the fault is tested because the fault text is later built from this value.
    diagram.value = measured.value;
    if (measured.value.fault != FormFactorFault::None) {
        diagram.state = SkyDiagramState::Fault;
        return diagram;
    }
    diagram.state = SkyDiagramState::Measured;
    // Projection waits until the fault check has passed, since SkyDiscPoint needs a usable camera.
    // On a fault the silhouette, outline and direction therefore stay empty.
    diagram.silhouette = ProjectSilhouette(measured.silhouette, diagram.camera, tolerance);
    diagram.photograph = PhotographOutline(diagram.camera, tolerance);
    diagram.direction = CameraDirection(diagram.camera);
    return diagram;
}

std::vector<SkyDiagramLine> SkyDiagramLines(const SkyDiagram& diagram)
{
    switch (diagram.state) {
    case SkyDiagramState::NoPhotograph:
        return {{"写真がありません: 「画像を開く」で写真を開くと、なぞった図の形態率をここに示します。"}};
    case SkyDiagramState::NoCamera:
        return {{"カメラが不明です: 写真のファイルにレンズの焦点距離が記録されていないため、形態率を求められません。"},
            {"「カメラ設定」で焦点距離を入力してください。"}};
    case SkyDiagramState::Fault:
        return {{FaultText(diagram.value), true}};
    case SkyDiagramState::Measured:
        break;
    }
    const SkyShare& share = diagram.value.share;
    // The form factor is a fraction, so 0.08 is written as 8.00 %. The solid angle is divided by
    // the hemisphere's 2π sr: π sr is written as 3.1416 sr and 50.00 %.
    std::vector<SkyDiagramLine> lines{
        {"形態率: " + FixedText(share.formFactor * 100.0, 2) + " %"},
        {"立体角: " + FixedText(share.solidAngle, 4) + " sr (天空の半球の " +
            FixedText(share.solidAngle / (2.0 * std::numbers::pi) * 100.0, 2) + " %)"},
        {"カメラ: 焦点距離 " + FixedText(diagram.camera.focalPx, 1) + " px (" + SourceText(diagram.focalSource) +
            ")、仰角 " + FixedText(diagram.camera.pitchDegrees, 1) + "° (" + SourceText(diagram.pitchSource) + ")"},
    };
    if (diagram.value.touchesTop)
        lines.push_back({kTopEdgeWarning, true});
    return lines;
}

std::string SkyDiagramText(const SkyDiagram& diagram)
{
    std::string text;
    for (const SkyDiagramLine& line : SkyDiagramLines(diagram)) {
        // The break goes before each line but the first, so the text has no trailing newline.
        if (!text.empty())
            text += '\n';
        text += line.text;
    }
    return text;
}

} // namespace quorvel
