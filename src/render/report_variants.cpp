#include "render/report_variants.h"

#include <algorithm>

#include <QFont>
#include <QFontMetricsF>
#include <QPaintDevice>
#include <QPainter>

#include "render/dialog_units.h"
#include "render/report_writer.h"
#include "render/variants_chart.h"

namespace quorvel::render {

namespace {

// Millimetres on A4, as the first page.
constexpr double kPageWidth = 210.0;
constexpr double kPageHeight = 297.0;
constexpr double kMargin = 20.0;
constexpr double kHeadHeight = 16.0;
constexpr double kRowHeight = 5.5;
constexpr int kRowsPerPage = 40;
// The chart's height on paper: a row's share, within what is left under the heading.
constexpr double kChartRowHeight = 6.0;

const QColor kInk(0x20, 0x20, 0x20);
const QColor kQuiet(0x70, 0x70, 0x70);
const QColor kRule(0xB0, 0xB0, 0xB0);
const QColor kBaseShade(0xEE, 0xF0, 0xF4);

// A column's share of the page's width.
double Share(VariantsColumn column)
{
    switch (column) {
    case VariantsColumn::Position:
        return 0.6;
    case VariantsColumn::Name:
        return 2.6;
    case VariantsColumn::ReflectionValue:
        return 1.8;
    case VariantsColumn::Note:
        return 2.2;
    default:
        return 1.3;
    }
}

QFont Font(double points, bool bold = false)
{
    QFont font = DialogFont();
    font.setPointSizeF(points);
    font.setBold(bold);
    return font;
}

int TablePages(const VariantsTable& table)
{
    const int rows = static_cast<int>(table.Rows().size());
    return std::max(1, (rows + kRowsPerPage - 1) / kRowsPerPage);
}

} // namespace

std::optional<VariantsTable> ReportVariants(
    const CKuoberuDoc::RegisteredList& registered, const NSResultRecode* left, std::optional<int32_t> price)
{
    if (registered.size() <= 2)
        return std::nullopt;
    const auto found = std::find_if(
        registered.begin(), registered.end(), [left](const auto& building) { return building.get() == left; });
    if (found == registered.end())
        return std::nullopt;
    return VariantsTable(registered, static_cast<std::size_t>(found - registered.begin()), price);
}

int VariantsPageCount(const VariantsTable& table)
{
    return TablePages(table) + 1;
}

void PaintVariantsPage(QPainter& painter, const VariantsTable& table, int page)
{
    const double perMm = painter.device()->logicalDpiX() / 25.4;
    const auto box = [perMm](double x, double y, double w, double h) {
        return QRectF(x * perMm, y * perMm, w * perMm, h * perMm);
    };
    const double width = kPageWidth - 2 * kMargin;
    painter.save();
    painter.setRenderHint(QPainter::TextAntialiasing);

    const auto base =
        std::find_if(table.Rows().begin(), table.Rows().end(), [](const VariantsRow& row) { return row.isBase; });
    QString heading = QStringLiteral("比較一覧");
    if (base != table.Rows().end())
        heading += QStringLiteral("  基準の建造物: ") + QString::fromStdString(base->name);
    painter.setFont(Font(14, true));
    painter.setPen(kInk);
    painter.drawText(box(kMargin, kMargin, width, 8), Qt::AlignLeft | Qt::AlignVCenter, heading);
    if (table.Price()) {
        painter.setFont(Font(9.5));
        painter.setPen(kQuiet);
        painter.drawText(box(kMargin, kMargin + 8, width, 6), Qt::AlignLeft | Qt::AlignVCenter,
            QStringLiteral("地所価格  %1 円").arg(*table.Price()));
    }
    double y = kMargin + kHeadHeight;

    if (page >= TablePages(table)) {
        // The chart, as tall as its rows need and the page allows.
        const double height = std::min(
            kPageHeight - kMargin - y, kChartRowHeight * double(std::max<std::size_t>(table.Rows().size(), 1)) + 14.0);
        const QRectF area = box(kMargin, y, width, height);
        painter.translate(area.topLeft());
        // Drawn in points so that the labels keep the chart's proportions on paper.
        const double scale = perMm * 25.4 / 72.0;
        painter.scale(scale, scale);
        const QSize size(qRound(area.width() / scale), qRound(area.height() / scale));
        QFont font = DialogFont();
        font.setPixelSize(9);
        PaintVariantsChart(painter, size, table, font);
        painter.restore();
        return;
    }

    double total = 0.0;
    for (VariantsColumn column : table.Columns())
        total += Share(column);
    const auto rowCells = [&](double top, const auto& text, const QFont& font) {
        double x = kMargin;
        painter.setFont(font);
        const QFontMetricsF metrics(font);
        for (VariantsColumn column : table.Columns()) {
            const double w = width * Share(column) / total;
            const QRectF cell = box(x + 0.8, top, w - 1.6, kRowHeight);
            const bool number = column != VariantsColumn::Name && column != VariantsColumn::Note;
            painter.drawText(cell, (number ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter,
                metrics.elidedText(text(column), Qt::ElideRight, cell.width()));
            x += w;
        }
    };
    painter.setPen(kInk);
    rowCells(
        y, [](VariantsColumn column) { return QString::fromStdString(VariantsTable::HeaderText(column)); },
        Font(8, true));
    y += kRowHeight;
    painter.setPen(QPen(kRule, 0.3 * perMm));
    painter.drawLine(box(kMargin, y, width, 0).topLeft(), box(kMargin, y, width, 0).topRight());
    const std::size_t first = static_cast<std::size_t>(page) * kRowsPerPage;
    const std::size_t end = std::min(table.Rows().size(), first + kRowsPerPage);
    for (std::size_t i = first; i < end; ++i) {
        const VariantsRow& row = table.Rows()[i];
        if (row.isBase)
            painter.fillRect(box(kMargin, y, width, kRowHeight), kBaseShade);
        painter.setPen(row.mixedNormaliser ? kWarningInk : kInk);
        rowCells(
            y, [&row](VariantsColumn column) { return QString::fromStdString(VariantsTable::CellText(row, column)); },
            Font(8, row.isBase));
        y += kRowHeight;
    }
    if (page + 1 == TablePages(table) && table.HasMixedNormalisers()) {
        painter.setFont(Font(8));
        painter.setPen(kWarningInk);
        painter.drawText(box(kMargin, y + 2, width, 20), Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap,
            QString::fromUtf8(kMixedNormaliserReason.data(), qsizetype(kMixedNormaliserReason.size())));
    }
    painter.restore();
}

} // namespace quorvel::render
