#pragma once

#include <QByteArray>
#include <QColor>
#include <QRectF>
#include <QSize>
#include <QString>

#include "core/evaluation/variants_table.h"

class QFont;
class QPainter;

namespace quorvel::render {

enum class PictureFormat;

// The chart's proportions: names take this share of the width on the left, the bars the rest but a
// margin on the right; room above for the heading and below for the scale.
inline constexpr double kChartNameShare = 0.28;
inline constexpr int kChartRightMargin = 16;
inline constexpr int kChartTopMargin = 38;
inline constexpr int kChartBottomMargin = 24;
// A bar fills this share of its row's height.
inline constexpr double kChartBarShare = 0.6;

inline const QColor kChartGround(255, 255, 255);
inline const QColor kChartBaseBar(0x70, 0x80, 0x90); // the base, and every bar at 1.000
inline const QColor kChartLessBar(0x3C, 0x9A, 0x5F); // below 1.000: less oppressive than the base
inline const QColor kChartMoreBar(0xE0, 0x7A, 0x2E); // above 1.000: more oppressive
inline const QColor kChartOneLine(0xC0, 0x00, 0x00); // the mark at 1.0

// Where the chart of a table puts things on a surface of a given size.
struct VariantsChartLayout {
    // Where the bars stand: they start at its left edge, at efficiency 0.
    QRectF plot;
    // The efficiency at the plot's right edge: the smallest multiple of 0.5 that is at least 1.1
    // times the largest efficiency (and never less than 1.1 times 1), so 1.0 and every bar fit. The
    // plot stops short of the surface's right margin where a bar's digits need the room.
    double axisMax = 1.5;
    int rows = 0;

    double XOf(double efficiency) const { return plot.left() + plot.width() * efficiency / axisMax; }
    // The bar of the row at `index` (in the table's order), for efficiency `efficiency`.
    QRectF BarRect(int index, double efficiency) const;
};

// The layout for labels in `font` (the bars' digits must fit after them), or in the dialog font.
VariantsChartLayout LayoutVariantsChart(QSize size, const VariantsTable& table, const QFont& font);
VariantsChartLayout LayoutVariantsChart(QSize size, const VariantsTable& table);

// The bar chart of the efficiency of every row of `table` against its base, one bar a row in the
// table's order, on any painter (the window, a picture, a report page), in pixels of a surface of
// `size` with its origin at the painter's origin. Each row shows its name on the left and its
// efficiency (the window's digits) after its bar; the base and every bar whose digits read 1.000
// are grey, lower bars green, higher ones orange; a row registered under another normaliser is hatched and its name
// marked "※"; a row without numbers has no bar. A red line marks 1.0. Labels in `font`. The painter's state is left as
// it was.
void PaintVariantsChart(QPainter& painter, QSize size, const VariantsTable& table, const QFont& font);
void PaintVariantsChart(QPainter& painter, QSize size, const VariantsTable& table);

// The size pictures of a chart take unless told otherwise: wide enough for names and bars, and 22
// pixels a row.
QSize VariantsChartSize(const VariantsTable& table);

// The chart's picture bytes in `format` into `bytes`; the reason, for the user, when it cannot be
// made, an empty text on success.
QString MakeVariantsChartPicture(
    QByteArray& bytes, PictureFormat format, QSize size, int dpi, const VariantsTable& table);

} // namespace quorvel::render
