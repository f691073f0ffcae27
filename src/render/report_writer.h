#pragma once

#include <functional>
#include <optional>

#include <QColor>
#include <QDate>
#include <QImage>
#include <QRect>
#include <QString>

#include "core/evaluation/variants_table.h"

class QIODevice;
class QPainter;

namespace quorvel {
class NSResultRecode;
}

namespace quorvel::render {

// The colour of the note that two buildings were registered under different normalisers, on
// paper and in the comparison window alike.
inline const QColor kWarningInk(0xC0, 0x00, 0x00);

// A photograph a building was traced over, and where it lay among the figures (the view's pixels,
// in which figures are traced).
struct ReportPhotograph {
    QImage image;
    QRect box;
};

// What a report takes from the document beside its buildings: its name, and the photograph each
// building was traced over, asked for only for the buildings a report shows (it may be decoded from
// its file). A building without one (registered with no photograph placed, or whose photograph is
// gone) stands on white: today's photograph may show another place.
struct ReportBackdrop {
    QString documentName;
    std::function<std::optional<ReportPhotograph>(const NSResultRecode&)> photographOf;

    // None when the building has none.
    std::optional<ReportPhotograph> PhotographOf(const NSResultRecode& building) const
    {
        return photographOf ? photographOf(building) : std::nullopt;
    }
};

// Everything a comparison report shows. The buildings are read, never kept: they must outlive the
// call that writes the report.
struct ReportContent {
    ReportBackdrop backdrop;
    QDate date;
    // Building A (the left list) and building B (the right list).
    const NSResultRecode* left = nullptr;
    const NSResultRecode* right = nullptr;
    // The texts as the comparison window shows them; the price text is left out when empty.
    QString efficiencyText;
    QString priceText;
    // The note that the two were registered under different normalisers; left out when empty.
    QString warning;
    // Every registered building against building A: pages of their own after the comparison, with
    // the table and its chart. Only when more than two buildings are registered (see
    // ReportVariants).
    std::optional<VariantsTable> variants;
};

// Writes `content` as an A4 PDF (one page, and the variants' pages when there are any) with its text embedded in
// IPAPGothic (searchable, copyable). The file is replaced through a temporary beside it, so a failure leaves an old
// file whole. Returns the system's message on failure, an empty text on success.
QString WriteReport(const QString& path, const ReportContent& content);
// The same PDF written to `device`, open for writing. Returns the reason, for the user, on failure.
QString WriteReport(QIODevice& device, const ReportContent& content);

// Paints the page on `painter`, whose device is A4 at any resolution (the report's PDF; a picture of
// the page). Coordinates are the device's pixels.
void PaintReport(QPainter& painter, const ReportContent& content);

} // namespace quorvel::render
