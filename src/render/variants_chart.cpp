/*
 * Lays out and paints a bar chart of efficiencies, and makes a picture of it. The layout comes
 * first: it picks the end of the scale from the largest efficiency, then narrows the plot until
 * the digits after each bar fit. Painting turns efficiencies into positions through that same
 * layout and works from back to front: scale, names and bars, the mark at 1.0, digits. The picture
 * is made by the same painting, so it follows the same rules as any other surface.
 */
#include "render/variants_chart.h"

#include <algorithm>
#include <cmath>

#include <QFontMetrics>
#include <QPainter>

#include "core/evaluation/fixed_text.h"
#include "render/dialog_units.h"
#include "render/picture_bytes.h"
#include "render/spectrum_picture.h"

namespace quorvel::render {

namespace {

// This and the width below only set the default picture size; painting divides whatever height it
// is given among the rows.
constexpr int kRowPixels = 22;
constexpr int kDefaultWidth = 520;
constexpr int kGap = 4; // between a name and the plot, a bar and its digits
const QColor kInk(0x20, 0x20, 0x20);
const QColor kScaleInk(0x90, 0x90, 0x90);

// A step for the scale that gives at most eight marks.
double ScaleStep(double axisMax)
{
    // 0.5, 1, 2, 5, 10, 20, 50, ...
    double step = 0.5;
    // The factors 2, 2, 2.5 repeat, each round making the step ten times larger. For an axis
    // ending at 11, 0.5 gives 22 intervals and 1 gives 11, both too many; 2 gives 5.5 and is
    // taken.
    for (int i = 0; axisMax / step > 8.0; ++i)
        step *= i % 3 == 2 ? 2.5 : 2.0;
    return step;
}

// The row must have an efficiency, since it is read unchecked; painting skips rows without one
// before calling this.
QColor BarColour(const VariantsRow& row)
{
    // The colour says what the digits after the bar say: "1.000" is as oppressive as the base.
    const std::string digits = FactorDigits(*row.figures.efficiency);
    if (row.isBase || digits == "1.000")
        return kChartBaseBar;
    return *row.figures.efficiency < 1.0f ? kChartLessBar : kChartMoreBar;
}

// Layout measures this text and painting draws it, so the room kept after a bar matches its
// digits. The efficiency must be present.
QString BarDigits(const VariantsRow& row)
{
    return QString::fromStdString(FactorDigits(*row.figures.efficiency));
}

QString Label(const VariantsRow& row)
{
    const QString name = QString::fromStdString(row.Name());
    // The mark goes in front because long names are cut at the right, where it would be lost.
    return row.mixedNormaliser ? QStringLiteral("※ ") + name : name;
}

} // namespace

QRectF VariantsChartLayout::BarRect(int index, double efficiency) const
{
    // At least one row is assumed, so an empty table does not divide by zero.
    const double rowHeight = plot.height() / std::max(rows, 1);
    const double thickness = rowHeight * kChartBarShare;
    // Centres the bar in its row: a row of 22 pixels has a bar of 13.2, with 4.4 free above and
    // below.
    const double top = plot.top() + rowHeight * index + (rowHeight - thickness) / 2;
    return {plot.left(), top, XOf(efficiency) - plot.left(), thickness};
}

VariantsChartLayout LayoutVariantsChart(QSize size, const VariantsTable& table, const QFont& font)
{
    VariantsChartLayout layout;
    const double left = std::round(size.width() * kChartNameShare);
    layout.rows = static_cast<int>(table.Rows().size());
    // Starting from 1 keeps the mark at 1.0 inside the plot even when every bar is shorter or no
    // row has numbers; the axis then ends at 1.5.
    double largest = 1.0;
    for (const VariantsRow& row : table.Rows()) {
        if (row.figures.efficiency)
            largest = std::max(largest, static_cast<double>(*row.figures.efficiency));
    }
    // 1.1 x 10 is a hair above 11 in binary: the hair must not add a half.
    layout.axisMax = std::ceil(largest * 2.2 - 1e-9) / 2.0;

    // The plot ends its margin short of the right edge, or earlier where a bar's digits would not
    // fit between its end and the edge: digits are never cut.
    double width = size.width() - kChartRightMargin - left;
    const QFontMetricsF metrics(font);
    for (const VariantsRow& row : table.Rows()) {
        // A bar of no length sets no limit on the width, and its share of 0 would be a division by
        // zero below.
        if (!row.figures.efficiency || *row.figures.efficiency <= 0.0f)
            continue;
        const double digits = kGap + metrics.horizontalAdvance(BarDigits(row)) + 2;
        const double share = static_cast<double>(*row.figures.efficiency) / layout.axisMax;
        // A bar ends at left + width × share, and its digits must end by the surface's edge. On a
        // surface 520 wide, left is 146 and the width starts at 358; a share of 0.9 with 60 pixels
        // for digits lowers it to 314 / 0.9, about 349.
        width = std::min(width, (size.width() - left - digits) / share);
    }
    // A surface too small for the margins still gets a plot of at least one pixel each way, so the
    // width never turns negative.
    layout.plot = QRectF(
        left, kChartTopMargin, std::max(1.0, width), std::max(1, size.height() - kChartTopMargin - kChartBottomMargin));
    return layout;
}

VariantsChartLayout LayoutVariantsChart(QSize size, const VariantsTable& table)
{
    return LayoutVariantsChart(size, table, DialogFont());
}

void PaintVariantsChart(QPainter& painter, QSize size, const VariantsTable& table, const QFont& font)
{
    const VariantsChartLayout layout = LayoutVariantsChart(size, table, font);
    const QRectF& plot = layout.plot;
    painter.save();
    painter.fillRect(QRect(QPoint(0, 0), size), kChartGround);
    painter.setFont(font);
    const QFontMetrics metrics(font);

    // The scale: thin marks with their values under the plot.
    const double step = ScaleStep(layout.axisMax);
    painter.setPen(QPen(kScaleInk, 0));
    // The axis end gets a mark only if it is a multiple of the step: 1.5 with step 0.5 is marked,
    // 11 with step 2 stops at 10.
    for (double value = 0.0; value <= layout.axisMax + 1e-9; value += step) {
        const double x = layout.XOf(value);
        painter.drawLine(QPointF(x, plot.top()), QPointF(x, plot.bottom()));
        // Only the step of 0.5 needs a decimal; larger steps are whole numbers.
        const QString text = QString::fromStdString(FixedText(value, step < 1.0 ? 1 : 0));
        painter.drawText(
            QRectF(x - 40, plot.bottom() + 2, 80, kChartBottomMargin - 2), Qt::AlignHCenter | Qt::AlignTop, text);
    }
    painter.setPen(kInk);
    painter.drawText(QRectF(kGap, 0, size.width() - kGap, 18), Qt::AlignLeft | Qt::AlignVCenter,
        QStringLiteral("クオベル効率 (基準の建造物 = 1.0)"));

    // The same division as in BarRect, so names and digits line up with their bars.
    const double rowHeight = plot.height() / std::max(layout.rows, 1);
    const auto rowBox = [&](int i) { return QRectF(0, plot.top() + rowHeight * i, size.width(), rowHeight); };
    for (int i = 0; i < layout.rows; ++i) {
        const VariantsRow& row = table.Rows()[static_cast<std::size_t>(i)];
        painter.setPen(kInk);
        const QRectF nameBox(0, rowBox(i).top(), plot.left() - kGap, rowHeight);
        // On a very narrow surface the name box has a negative width, so the room for the name is
        // held at 0.
        painter.drawText(nameBox, Qt::AlignRight | Qt::AlignVCenter,
            metrics.elidedText(Label(row), Qt::ElideRight, std::max(0, int(nameBox.width()))));
        if (!row.figures.efficiency)
            continue;
        const QRectF bar = layout.BarRect(i, static_cast<double>(*row.figures.efficiency));
        painter.fillRect(bar, BarColour(row));
        // White diagonal lines go over the finished bar, so its colour still shows between them.
        if (row.mixedNormaliser)
            painter.fillRect(bar, QBrush(Qt::white, Qt::BDiagPattern));
    }

    // The mark at 1.0, over the bars.
    const double one = layout.XOf(1.0);
    painter.setPen(QPen(kChartOneLine, 2));
    painter.drawLine(QPointF(one, plot.top() - 4), QPointF(one, plot.bottom()));
    painter.drawText(QRectF(one + 3, plot.top() - 16, 60, 14), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("1.0"));

    // Each bar's digits last, so that the mark never crosses them out.
    painter.setPen(kInk);
    // A second pass over the rows, because the digits must come after the mark, which itself must
    // come after every bar.
    for (int i = 0; i < layout.rows; ++i) {
        const VariantsRow& row = table.Rows()[static_cast<std::size_t>(i)];
        if (!row.figures.efficiency)
            continue;
        const QString digits = BarDigits(row);
        const QRectF bar = layout.BarRect(i, static_cast<double>(*row.figures.efficiency));
        const QRectF box(bar.right() + kGap, rowBox(i).top(), metrics.horizontalAdvance(digits) + 2, rowHeight);
        // Clears the middle half of the row's height behind the digits, hiding the mark where a
        // bar ends just short of 1.0.
        painter.fillRect(box.adjusted(-1, rowHeight * 0.25, 1, -rowHeight * 0.25), kChartGround);
        painter.drawText(box, Qt::AlignLeft | Qt::AlignVCenter, digits);
    }
    painter.restore();
}

void PaintVariantsChart(QPainter& painter, QSize size, const VariantsTable& table)
{
    PaintVariantsChart(painter, size, table, DialogFont());
}

QSize VariantsChartSize(const VariantsTable& table)
{
    // An empty table gets the height of one row: 38 + 24 + 22 = 84 pixels.
    const int rows = std::max<int>(1, static_cast<int>(table.Rows().size()));
    return {kDefaultWidth, kChartTopMargin + kChartBottomMargin + kRowPixels * rows};
}

QString MakeVariantsChartPicture(
    QByteArray& bytes, PictureFormat format, QSize size, int dpi, const VariantsTable& table)
{
    if (size.isEmpty())
        return QStringLiteral("画像の幅と高さは1ピクセル以上必要です。");
    const std::optional<QByteArray> made = PaintedPicture(format, size, dpi, QStringLiteral("比較一覧"),
        [&](QPainter& painter) { PaintVariantsChart(painter, size, table); });
    if (!made)
        return format == PictureFormat::Png ? QStringLiteral("PNG画像を作成できませんでした。")
                                            : QStringLiteral("SVG画像を作成できませんでした。");
    // The caller's bytes are replaced only once the picture exists; both failure returns leave
    // them alone.
    bytes = *made;
    return {};
}

} // namespace quorvel::render
