/*
 * Lays out and paints the variants table and its chart in millimetres on A4 paper. The page count
 * and the painting rest on the same height sums: the rows are split into table pages, and the
 * chart goes under the last rows when it fits, or else on a page of its own. The caller asks for
 * the count, starts each page on the device and then has it painted by its index. Nothing is kept
 * between pages, so the fixed heights and the steps that advance y while painting must change
 * together.
 */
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
constexpr double kWidth = kPageWidth - 2 * kMargin;
constexpr double kHeadHeight = 16.0;
constexpr double kHeaderRowHeight = 8.0; // two lines of column names
constexpr double kRowHeight = 6.0; // two lines of a note
// A full page still has room for the note on mixed normalisers: 20 + 16 + 8 + 36 × 6 = 260 mm, and
// 270 with the note, inside the bottom margin at 277. More rows, or a higher row, must keep that
// sum under 277.
constexpr int kRowsPerPage = 36;
constexpr double kMixedNoteHeight = 10.0;
// The chart on paper: a row's share, and room for its heading and scale.
constexpr double kChartRowHeight = 6.0;
constexpr double kChartFrame = 14.0;

const QColor kInk(0x20, 0x20, 0x20);
const QColor kQuiet(0x70, 0x70, 0x70);
const QColor kRule(0xB0, 0xB0, 0xB0);
const QColor kBaseShade(0xEE, 0xF0, 0xF4);

// A column's share of the page's width.
double Share(VariantsColumn column)
{
    // The shares are relative: Cells divides each by the sum over the columns the table lists, so
    // a column that is added or left out changes the widths of the others and no total has to be
    // kept.
    switch (column) {
    case VariantsColumn::Position:
        return 0.6;
    case VariantsColumn::Name:
        return 2.4;
    case VariantsColumn::ReflectionValue:
        return 1.8;
    case VariantsColumn::Note:
        return 2.8;
    default:
        return 1.2;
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
    // Rounds up, so 36 rows take one page and 37 take two. A table without rows still gets one
    // page, with its heading and column names.
    const int rows = static_cast<int>(table.Rows().size());
    return std::max(1, (rows + kRowsPerPage - 1) / kRowsPerPage);
}

double ChartHeight(const VariantsTable& table)
{
    // Grows by 6 mm a row up to what a page of its own can hold, 297 - 40 - 16 = 241 mm: 17 rows
    // give 116 mm, and from 38 rows on the height stays at 241.
    return std::min(kPageHeight - 2 * kMargin - kHeadHeight,
        kChartRowHeight * double(std::max<std::size_t>(table.Rows().size(), 1)) + kChartFrame);
}

// Where the table of its last page ends, in mm from the top.
double TableEnd(const VariantsTable& table)
{
    // Only the rows left for the last page count: 40 rows leave 4 after the first 36. The closing
    // 6 mm is the gap PaintVariantsPage leaves above the chart, so the two must stay equal.
    const std::size_t rows = table.Rows().size() - std::size_t(TablePages(table) - 1) * kRowsPerPage;
    return kMargin + kHeadHeight + kHeaderRowHeight + kRowHeight * double(rows) +
        (table.HasMixedNormalisers() ? kMixedNoteHeight : 0.0) + 6.0;
}

bool ChartFollowsTable(const VariantsTable& table)
{
    // Without the note, 17 rows end at 152 mm and the chart at 268, which fits above 277; 18 rows
    // would need 280. A table of two or more pages never fits its chart: with 37 rows the sum is
    // already 56 + 236 = 292.
    return TableEnd(table) + ChartHeight(table) <= kPageHeight - kMargin;
}

// Takes positions in millimetres and turns them into device pixels in Box. It holds references to
// the painter and the table, so both must outlive it.
class VariantsPage {
public:
    VariantsPage(QPainter& painter, const VariantsTable& table) :
        m_painter(painter),
        m_table(table),
        m_perMm(painter.device()->logicalDpiX() / 25.4)
    {}

    QRectF Box(double x, double y, double w, double h) const
    {
        return {x * m_perMm, y * m_perMm, w * m_perMm, h * m_perMm};
    }

    void Heading()
    {
        const auto& rows = m_table.Rows();
        const auto base = std::find_if(rows.begin(), rows.end(), [](const VariantsRow& row) { return row.isBase; });
        QString heading = QStringLiteral("比較一覧");
        // A table without a base row gets the bare title.
        if (base != rows.end())
            heading += QStringLiteral("  基準の建造物: ") + QString::fromStdString(base->Name());
        m_painter.setFont(Font(14, true));
        m_painter.setPen(kInk);
        m_painter.drawText(Box(kMargin, kMargin, kWidth, 8), Qt::AlignLeft | Qt::AlignVCenter, heading);
        if (m_table.Price()) {
            m_painter.setFont(Font(9.5));
            m_painter.setPen(kQuiet);
            m_painter.drawText(Box(kMargin, kMargin + 8, kWidth, 6), Qt::AlignLeft | Qt::AlignVCenter,
                QStringLiteral("地所価格  %1 円").arg(*m_table.Price()));
        }
    }

    // The rows from `first` to before `end` under the column names from `y`; returns where they end.
    double Table(double y, std::size_t first, std::size_t end)
    {
        m_painter.setPen(kInk);
        Cells(
            y, kHeaderRowHeight, Font(7.5, true),
            [](VariantsColumn column) { return QString::fromStdString(VariantsTable::HeaderText(column)); }, true);
        y += kHeaderRowHeight;
        // This changes the pen from ink to the rule's grey, which is why each row below sets its
        // own pen before its cells are drawn.
        m_painter.setPen(QPen(kRule, 0.3 * m_perMm));
        m_painter.drawLine(Box(kMargin, y, kWidth, 0).topLeft(), Box(kMargin, y, kWidth, 0).topRight());
        for (std::size_t i = first; i < end; ++i) {
            const VariantsRow& row = m_table.Rows()[i];
            // The shade goes down before the cells, or it would cover their text.
            if (row.isBase)
                m_painter.fillRect(Box(kMargin, y, kWidth, kRowHeight), kBaseShade);
            m_painter.setPen(row.mixedNormaliser ? kWarningInk : kInk);
            Cells(y, kRowHeight, Font(8, row.isBase),
                [&row](VariantsColumn column) { return QString::fromStdString(VariantsTable::CellText(row, column)); });
            y += kRowHeight;
        }
        return y;
    }

    double MixedNote(double y)
    {
        m_painter.setFont(Font(8));
        m_painter.setPen(kWarningInk);
        QRectF used;
        m_painter.drawText(Box(kMargin, y + 2, kWidth, kMixedNoteHeight),
            Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap,
            QString::fromUtf8(kMixedNormaliserReason.data(), qsizetype(kMixedNormaliserReason.size())), &used);
        // Returns the fixed room and not the height the text took, because TableEnd has already
        // counted on that amount when it decided where the chart goes.
        return y + kMixedNoteHeight;
    }

    void Chart(double y)
    {
        const QRectF area = Box(kMargin, y, kWidth, ChartHeight(m_table));
        m_painter.save();
        m_painter.translate(area.topLeft());
        // Painted in points, so the labels keep the chart's proportions on paper.
        const double scale = m_perMm * 25.4 / 72.0;
        // One unit is now a point, 1/72 inch: at 300 dpi the scale is about 4.17 and the 170 mm
        // width becomes 482 units.
        m_painter.scale(scale, scale);
        QFont font = DialogFont();
        // Pixels of the scaled painter are points here, so the labels come out 9 points high at
        // any resolution.
        font.setPixelSize(9);
        PaintVariantsChart(
            m_painter, QSize(qRound(area.width() / scale), qRound(area.height() / scale)), m_table, font);
        m_painter.restore();
    }

private:
    // One line of cells (or of `headings`): numbers to the right, texts to the left. A text or a
    // heading is wrapped into its column and cut at its edge; a number is never wrapped or cut: too
    // wide for its column, it is set in a smaller size that fits.
    template <typename TextOf>
    void Cells(double y, double height, const QFont& font, const TextOf& text, bool headings = false)
    {
        double total = 0.0;
        for (VariantsColumn column : m_table.Columns())
            total += Share(column);
        double x = kMargin;
        for (VariantsColumn column : m_table.Columns()) {
            const double w = kWidth * Share(column) / total;
            // Insets the text by 0.8 mm on both sides, so a number set to the right does not touch
            // the text that starts the next column.
            const QRectF cell = Box(x + 0.8, y, w - 1.6, height);
            const bool number = column != VariantsColumn::Name && column != VariantsColumn::Note;
            const bool wraps = headings || !number;
            QFont cellFont = font;
            // Notes are set 1.5 points smaller than the rest of the line: 6.5 in a row, 6 in the
            // heading. The font passed in must have its size in points, since pointSizeF() gives
            // -1 for one set in pixels.
            if (column == VariantsColumn::Note)
                cellFont.setPointSizeF(font.pointSizeF() - 1.5);
            const QString shown = text(column);
            if (!wraps) {
                // Measured for the painter's device, so the width is in the same pixels as the
                // cell. A number twice as wide as its cell goes from 8 points to 8 × 0.5 × 0.97 =
                // 3.88.
                const double wide = QFontMetricsF(cellFont, m_painter.device()).horizontalAdvance(shown);
                // A hair under the exact ratio: glyph positions round on the device.
                if (wide > cell.width())
                    cellFont.setPointSizeF(cellFont.pointSizeF() * cell.width() / wide * 0.97);
            }
            m_painter.setFont(cellFont);
            // Keeps the clip to this one cell; left in place after the last cell, it would cut off
            // the rule and the row shades drawn next. The pen is the caller's and is not changed
            // here.
            m_painter.save();
            m_painter.setClipRect(cell);
            int flags = (number ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter;
            if (wraps)
                flags |= Qt::TextWordWrap;
            m_painter.drawText(cell, flags, shown);
            m_painter.restore();
            x += w;
        }
    }

    QPainter& m_painter;
    const VariantsTable& m_table;
    double m_perMm;
};

} // namespace

std::optional<VariantsTable> ReportVariants(
    const CKuoberuDoc::RegisteredList& registered, const NSResultRecode* left, std::optional<int32_t> price)
{
    if (registered.size() <= 2)
        return std::nullopt;
    // Compares addresses, so `left` must be the registered object itself; an equal copy of it is
    // not found.
    const auto found = std::find_if(
        registered.begin(), registered.end(), [left](const auto& building) { return building.get() == left; });
    if (found == registered.end())
        return std::nullopt;
    return VariantsTable(registered, static_cast<std::size_t>(found - registered.begin()), price);
}

int VariantsPageCount(const VariantsTable& table)
{
    // Must agree with PaintVariantsPage on where the chart goes: 17 rows without the note make one
    // page, 18 make two, and 37 make three.
    return TablePages(table) + (ChartFollowsTable(table) ? 0 : 1);
}

void PaintVariantsPage(QPainter& painter, const VariantsTable& table, int page)
{
    painter.save();
    painter.setRenderHint(QPainter::TextAntialiasing);
    VariantsPage paper(painter, table);
    paper.Heading();
    const double top = kMargin + kHeadHeight;
    const int tablePages = TablePages(table);
    if (page < tablePages) {
        // Page 1 of a 40-row table shows rows 36 to 39, as `end` stops at the table's size.
        const std::size_t first = static_cast<std::size_t>(page) * kRowsPerPage;
        const std::size_t end = std::min(table.Rows().size(), first + kRowsPerPage);
        double y = paper.Table(top, first, end);
        // The note and a chart that fits belong after the last rows only, in this order, as
        // TableEnd adds them up.
        if (page + 1 == tablePages) {
            if (table.HasMixedNormalisers())
                y = paper.MixedNote(y);
            if (ChartFollowsTable(table))
                paper.Chart(y + 6.0);
        }
    } else {
        // Reached for an index past the table's pages, which VariantsPageCount includes only when
        // the chart did not fit under the rows.
        paper.Chart(top);
    }
    painter.restore();
}

} // namespace quorvel::render
