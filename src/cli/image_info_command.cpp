/*
 * Decodes one photograph, reports on it as a line of text or as JSON, and writes its pixels as a
 * PNG when asked to. RunImageInfo calls Describe only after the load has succeeded. The report
 * goes out before the PNG is written, so a PNG that fails still leaves the full report on `out`
 * while the exit code is 1.
 */
#include "cli/image_info_command.h"

#include <nlohmann/json.hpp>

#include "imagekit/image.h"
#include "imagekit/png_writer.h"

namespace quorvel::cli {
namespace {

nlohmann::ordered_json Describe(const imagekit::Image& image)
{
    const imagekit::Camera& camera = image.CameraValues();
    // ordered_json keeps the keys in the order they are added, so the order of the statements
    // below is the order of the output.
    nlohmann::ordered_json json;
    json["format"] = std::string(imagekit::FormatName(image.Format()));
    json["width"] = image.Width();
    json["height"] = image.Height();
    json["orientation"] = camera.orientation;
    if (camera.focalLengthMm)
        json["focalLengthMm"] = *camera.focalLengthMm;
    if (camera.focalLength35mm)
        json["focalLength35mm"] = *camera.focalLength35mm;
    if (const std::optional<double> focalPx = image.FocalLengthPixels())
        json["focalPx"] = *focalPx;
    // Printable ASCII only (the kit replaces anything else), so always valid UTF-8.
    if (!camera.make.empty())
        json["make"] = camera.make;
    if (!camera.model.empty())
        json["model"] = camera.model;
    return json;
}

} // namespace

int RunImageInfo(const std::string& photoPath, const std::string& pngOutPath, ImageInfoFormat format, std::ostream& out,
    std::ostream& err)
{
    imagekit::Image image;
    if (!image.LoadByExtension(photoPath)) {
        err << "image-info: " << photoPath << ": " << image.ErrorText() << '\n';
        return 1;
    }
    if (format == ImageInfoFormat::Json)
        out << Describe(image).dump(2) << '\n';
    else
        out << imagekit::FormatName(image.Format()) << ' ' << image.Width() << 'x' << image.Height() << '\n';
    if (!pngOutPath.empty()) {
        const std::string problem =
            imagekit::WritePng(pngOutPath, image.Pixels(), image.Width(), image.Height(), image.StrideBytes());
        // The writer reports through its text: an empty one means that the PNG was written.
        if (!problem.empty()) {
            err << "image-info: " << problem << '\n';
            return 1;
        }
    }
    return 0;
}

} // namespace quorvel::cli
