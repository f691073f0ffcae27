
/*
 * Draws one registered building's spectrum and saves it as a picture. What can be judged from the
 * arguments alone, the file type and the size, is checked before the document is loaded; the
 * building's position needs the loaded document. Only then is painting set up, the picture made in
 * memory and the file written. Bad arguments end with kExitUsage, a document that does not load or
 * a picture that is not written with kExitFailure.
 */
#include <QString>

#include "cli/command_support.h"
#include "cli/commands.h"
#include "cli/offscreen_painting.h"
#include "cli/painting_commands.h"
#include "render/spectrum_painter.h"
#include "render/spectrum_picture.h"

namespace quorvel::cli {

namespace {

// A picture of at most this many pixels a side (a 256-megabyte image at the largest).
constexpr int kLargestSide = 8192;

// "WIDTHxHEIGHT", each 1..kLargestSide; nothing otherwise.
std::optional<QSize> ParseSize(const std::string& text)
{
    const std::optional<PixelSize> size = ParsePixelSize(text, 5, kLargestSide);
    return size ? std::optional<QSize>(QSize(size->width, size->height)) : std::nullopt;
}

} // namespace

int RunGraph(const std::string& path, int building, const std::string& outputPath,
    const std::optional<std::string>& size, std::ostream& out, std::ostream& err)
{
    const std::optional<render::PictureFormat> format = render::PictureFormatOf(QString::fromStdString(outputPath));
    if (!format) {
        err << "quorvel-cli: a graph is saved as .png or .svg, not \"" << outputPath << "\"\n";
        return kExitUsage;
    }
    std::optional<QSize> chosen;
    if (size) {
        chosen = ParseSize(*size);
        if (!chosen) {
            err << "quorvel-cli: --size \"" << *size << "\": give WIDTHxHEIGHT in pixels, each from 1 to "
                << kLargestSide << "\n";
            return kExitUsage;
        }
    }
    CKuoberuDoc doc;
    if (!LoadDocument(path, doc, err))
        return kExitFailure;
    const NSResultRecode* chosenBuilding = RegisteredAt(doc, building, path, err);
    if (chosenBuilding == nullptr)
        return kExitUsage;

    // Has to stay alive until the picture is made: it holds the Qt application when none existed
    // before, and Dpi() asks that application for its screen.
    const OffscreenPainting painting;
    std::vector<NSResult> lines;
    for (const auto& line : chosenBuilding->GetResults())
        lines.push_back(*line);
    const QSize pictureSize = chosen.value_or(render::SpectrumClientSize());
    QByteArray picture;
    const QString problem = render::MakeSpectrumPicture(
        picture, *format, pictureSize, painting.Dpi(), chosenBuilding->GetReflectionValue(), lines);
    // A problem met while drawing is passed on as well: WritePainting then prints it and writes no
    // file.
    if (!WritePainting(outputPath, picture, problem, err))
        return kExitFailure;
    out << "wrote the graph of building " << building << " (" << pictureSize.width() << "x" << pictureSize.height()
        << ") to " << outputPath << "\n";
    return kExitOk;
}

} // namespace quorvel::cli
