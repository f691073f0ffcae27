/*
 * Compares two registered buildings and writes the comparison as a PDF report. Requests are
 * refused in stages: first the output's name, then the building numbers, then the comparison and
 * the price. Only after that is Qt's painting set up. The report is painted into memory and then
 * handed over to be written under the output name.
 */
#include <QBuffer>
#include <QDate>
#include <QFileInfo>
#include <QString>

#include "cli/command_support.h"
#include "cli/commands.h"
#include "cli/offscreen_painting.h"
#include "cli/painting_commands.h"
#include "core/evaluation/building_comparison.h"
#include "render/report_variants.h"
#include "render/report_writer.h"

namespace quorvel::cli {

namespace {

QString FromUtf8(std::string_view text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

} // namespace

int RunReport(const std::string& path, int left, int right, const std::optional<std::string>& price,
    const std::string& outputPath, std::ostream& out, std::ostream& err)
{
    // Case is ignored, so a name ending in ".PDF" passes too.
    if (!QString::fromStdString(outputPath).endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive)) {
        err << "quorvel-cli: the report is a PDF: name the output \"….pdf\", not \"" << outputPath << "\"\n";
        return kExitUsage;
    }
    CKuoberuDoc doc;
    if (!LoadDocument(path, doc, err))
        return kExitFailure;
    const NSResultRecode* a = RegisteredAt(doc, left, path, err);
    // The right building is looked up only when the left one was found, so two bad numbers give
    // one message. A null `b` stands for either failure.
    const NSResultRecode* b = a == nullptr ? nullptr : RegisteredAt(doc, right, path, err);
    if (b == nullptr)
        return kExitUsage;
    const BuildingComparison comparison = CompareBuildings(*a, *b, price);
    // The window tells buildings apart by position and compares only different ones.
    if (comparison.sameBuilding) {
        err << "quorvel-cli: " << comparison.efficiencyText << "\n";
        return kExitUsage;
    }
    // Leaving the price out is fine; one that was given but did not convert ends the command, with
    // the comparison's own text as the reason.
    if (price && comparison.priceReading != LandPriceReading::Converted) {
        err << "quorvel-cli: --price \"" << *price << "\": " << comparison.priceText << "\n";
        return kExitUsage;
    }

    // Must stay alive until the report is painted, so it is declared ahead of everything that
    // draws.
    const OffscreenPainting painting;
    render::ReportContent content;
    content.backdrop.documentName = QFileInfo(QString::fromStdString(path)).fileName();
    content.date = QDate::currentDate();
    // The content refers to the buildings by pointer, so `doc` has to outlive it.
    content.left = a;
    content.right = b;
    content.efficiencyText = FromUtf8(comparison.efficiencyText);
    content.priceText = FromUtf8(comparison.priceText);
    content.warning = FromUtf8(comparison.warning);
    // The variants are set against the left building. Without a converted price they get none,
    // rather than a zero.
    content.variants = render::ReportVariants(doc.GetRegistered(), a,
        comparison.priceReading == LandPriceReading::Converted ? std::optional<int32_t>(comparison.price)
                                                               : std::nullopt);
    if (!comparison.warning.empty())
        err << comparison.warning << "\n";
    QByteArray pdf;
    QBuffer buffer(&pdf);
    buffer.open(QIODevice::WriteOnly);
    const QString problem = render::WriteReport(buffer, content);
    if (!WritePainting(outputPath, pdf, problem, err))
        return kExitFailure;
    out << "wrote the report of buildings " << left << " and " << right << " to " << outputPath << "\n";
    return kExitOk;
}

} // namespace quorvel::cli
