/*
 * Paints the 形態率図 into memory and hands the bytes, with any problem met on the way, to
 * WritePainting, whose answer becomes the result.
 */
#include "cli/form_factor_diagram.h"

#include <QString>

#include "cli/offscreen_painting.h"
#include "render/sky_diagram_painter.h"
#include "render/spectrum_picture.h"

namespace quorvel::cli {

bool IsDiagramPath(const std::string& path)
{
    return render::PictureFormatOf(QString::fromStdString(path)).has_value();
}

bool WriteFormFactorDiagram(const std::string& path, PixelSize size, const SkyDiagram& diagram, std::ostream& err)
{
    const OffscreenPainting painting;
    QByteArray picture;
    // The format is dereferenced untested, so `path` must be one IsDiagramPath accepts; CheckTyped
    // makes sure of that before the document is read.
    const QString problem =
        render::MakeSkyDiagramPicture(picture, *render::PictureFormatOf(QString::fromStdString(path)),
            QSize(size.width, size.height), painting.Dpi(), render::PrepareSkyDiagram(diagram));
    return WritePainting(path, picture, problem, err);
}

PixelSize DefaultDiagramSize()
{
    const QSize size = render::SkyDiagramSize();
    return {size.width(), size.height()};
}

} // namespace quorvel::cli
