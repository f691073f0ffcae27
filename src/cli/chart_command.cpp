/*
 * Saves a chart of a document's registered buildings, set against one chosen as base, as a picture
 * file. The output name is checked before the document is read and the base before anything is
 * painted, so a bad argument costs no painting.
 */
#include <QString>

#include "cli/command_support.h"
#include "cli/commands.h"
#include "cli/offscreen_painting.h"
#include "cli/painting_commands.h"
#include "render/spectrum_picture.h"
#include "render/variants_chart.h"

namespace quorvel::cli {

int RunChart(const std::string& path, int base, const std::string& outputPath, std::ostream& out, std::ostream& err)
{
    const std::optional<render::PictureFormat> format = render::PictureFormatOf(QString::fromStdString(outputPath));
    if (!format) {
        err << "quorvel-cli: a chart is saved as .png or .svg, not \"" << outputPath << "\"\n";
        return kExitUsage;
    }
    CKuoberuDoc doc;
    if (!LoadDocument(path, doc, err))
        return kExitFailure;
    if (RegisteredAt(doc, base, path, err) == nullptr)
        return kExitUsage;

    const OffscreenPainting painting;
    // `base` counts from 1 and the table from 0, so base 1 becomes index 0. RegisteredAt has
    // already refused 0, which would wrap to a huge std::size_t here.
    const VariantsTable table(doc.GetRegistered(), static_cast<std::size_t>(base - 1));
    const QSize size = render::VariantsChartSize(table);
    QByteArray picture;
    const QString problem = render::MakeVariantsChartPicture(picture, *format, size, painting.Dpi(), table);
    if (!WritePainting(outputPath, picture, problem, err))
        return kExitFailure;
    // A note only: the chart is already written, and the exit status stays kExitOk.
    if (table.HasMixedNormalisers())
        err << kMixedNormaliserReason << "\n";
    out << "wrote the chart against building " << base << " (" << size.width() << "x" << size.height() << ") to "
        << outputPath << "\n";
    return kExitOk;
}

} // namespace quorvel::cli
