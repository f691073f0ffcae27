#include "render/report_writer.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <span>

#include <QFontInfo>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPainterPath>
#include <QPdfWriter>
#include <QSaveFile>

#include "core/evaluation/fixed_text.h"
#include "core/evaluation/ns_result_recode.h"
#include "core/model/figure_extent.h"
#include "render/dialog_units.h"
#include "render/outline_device_context.h"
#include "render/report_form_factor.h"
#include "render/report_page.h"
#include "render/report_variants.h"
#include "render/spectrum_painter.h"

namespace quorvel::render {

namespace {

using namespace report;

// The page is laid out in millimetres on A4 (210 x 297) and painted at this resolution.
constexpr int kDpi = 300;
constexpr double kFigureBoxHeight = 58.0;
// Above the figures' box: the side, the name; between it and the graph: the reflection value and
// the 形態率.
constexpr double kColumnHeadHeight = 4.0 + 6.0 + 2.0 + 2.0 + 5.0 + 5.0 + 1.5;
constexpr double kOverflowNoteHeight = 5.0;

const QColor kOverflowInk(255, 200, 0);

// The graph's height on paper, in mm: the column's width in the window's proportions.
double GraphHeight()
{
    const QSize graph = SpectrumClientSize();
    return kColumnWidth * graph.height() / graph.width();
}

// The building's figures, with the photograph it was traced over behind them when there is one,
// scaled to fit `box` (device pixels) and centred in it.
void PaintFigures(QPainter& painter, const QRectF& box, const NSResultRecode& building, const ReportContent& content)
{
    painter.save();
    painter.fillRect(box, Qt::white);
    painter.setClipRect(box);
    CoveredExtent extent = CoveredArea(building.GetFigures());
    const std::optional<ReportPhotograph> photograph = content.backdrop.PhotographOf(building);
    const bool withPhotograph = photograph && !photograph->image.isNull() && !photograph->box.isEmpty();
    if (withPhotograph) {
        const QRect& p = photograph->box;
        extent.Add(p.left(), p.top(), double(p.left()) + p.width(), double(p.top()) + p.height());
    }
    if (!extent.IsEmpty()) {
        // A little room around the outermost outlines.
        const double pad = 0.03 * std::max(extent.right - extent.left, extent.bottom - extent.top);
        const double width = extent.right - extent.left + 2 * pad;
        const double height = extent.bottom - extent.top + 2 * pad;
        const double scale = std::min(box.width() / width, box.height() / height);
        painter.translate(box.center());
        painter.scale(scale, scale);
        painter.translate(-(extent.left + extent.right) / 2, -(extent.top + extent.bottom) / 2);
        if (withPhotograph) {
            painter.setRenderHint(QPainter::SmoothPixmapTransform);
            painter.drawImage(QRectF(photograph->box), photograph->image);
        }
        // The part of figure space the box shows, widened by a pixel, in whole coordinates.
        const auto clamp = [](double v) {
            return int32_t(std::clamp(
                v, double(std::numeric_limits<int32_t>::min()), double(std::numeric_limits<int32_t>::max())));
        };
        const double halfW = box.width() / scale / 2 + 1;
        const double halfH = box.height() / scale / 2 + 1;
        const double cx = (extent.left + extent.right) / 2;
        const double cy = (extent.top + extent.bottom) / 2;
        const Rect clip{clamp(std::floor(cx - halfW)), clamp(std::floor(cy - halfH)), clamp(std::ceil(cx + halfW)),
            clamp(std::ceil(cy + halfH))};
        // A quarter of a millimetre on paper.
        OutlineDeviceContext dc(painter, clip, painter.device()->logicalDpiX() / 25.4 * 0.25);
        for (const auto& figure : building.GetFigures()) {
            if (!figure->IsSelected()) {
                figure->Draw(dc);
                continue;
            }
            // A copy registered while selected would draw its handles: paper shows the outline only.
            auto copy = figure->Clone();
            auto& plain = static_cast<NSobject&>(*copy);
            plain.SetSelected(false);
            plain.Draw(dc);
        }
    }
    painter.restore();
    painter.save();
    painter.setPen(QPen(kRule, painter.device()->logicalDpiX() / 25.4 * 0.2));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(box);
    painter.restore();
}

// The largest normalised wavelength of the lines whose spike lies beyond the graph's right edge, and
// how many there are.
struct Overflow {
    int count = 0;
    float largest = 0.0f;
};

Overflow OverflowOf(std::span<const NSResult> lines, int graphWidth)
{
    Overflow overflow;
    for (const NSResult& line : lines) {
        // Where the spike's peak stands, as the graph places it. Not a number has no place at all.
        const double peak = std::trunc(double(line.m_fNormWavelength) * kSpectrumScale) + kSpectrumOrigin;
        if (!(peak >= graphWidth))
            continue;
        ++overflow.count;
        overflow.largest = std::max(overflow.largest, line.m_fNormWavelength);
    }
    return overflow;
}

// The building's spectrum graph as the window paints it, scaled into `box`; lines beyond its right
// edge are not lost on paper: an arrow at the edge and their largest wavelength written under it.
double PaintGraph(Page& page, double x, double y, const NSResultRecode& building)
{
    QPainter& painter = page.Painter();
    // The window's graph, scaled: every label sits where the window shows it.
    const QSize graph = SpectrumClientSize();
    const QRectF box = page.Box(x, y, kColumnWidth, GraphHeight());
    std::vector<NSResult> lines;
    lines.reserve(building.GetResults().size());
    for (const auto& line : building.GetResults())
        lines.push_back(*line);
    painter.save();
    painter.setClipRect(box);
    painter.translate(box.topLeft());
    painter.scale(box.width() / graph.width(), box.height() / graph.height());
    // The labels as many of the graph's pixels high as the window's are on the screen, so they
    // scale with the graph.
    QFont font = DialogFont();
    font.setPixelSize(QFontInfo(DialogFont()).pixelSize());
    PaintSpectrum(painter, graph, building.GetReflectionValue(), lines, font);

    const Overflow overflow = OverflowOf(lines, graph.width());
    if (overflow.count > 0) {
        // An arrow along the baseline, pointing off the edge.
        const double base = graph.height() - kSpectrumOrigin;
        const double tip = graph.width() - 4;
        QPainterPath arrow;
        arrow.moveTo(tip, base);
        arrow.lineTo(tip - 18, base - 9);
        arrow.lineTo(tip - 18, base + 9);
        arrow.closeSubpath();
        painter.setRenderHint(QPainter::Antialiasing);
        painter.fillPath(arrow, kOverflowInk);
    }
    painter.restore();

    double height = box.height() / page.Px(1.0);
    if (overflow.count > 0) {
        QString note =
            QStringLiteral("→ 軸の外: λ = %1").arg(QString::fromStdString(FixedText(double(overflow.largest), 3)));
        if (overflow.count > 1)
            note += QStringLiteral(" ほか %1 本").arg(overflow.count - 1);
        height +=
            1.0 + page.Text(x, y + height + 1.0, kColumnWidth, note, Font(8), kQuiet, Qt::AlignRight | Qt::AlignTop);
    }
    return height;
}

// One building's column: which side it is, its name, its figures, its reflection value, its 形態率
// and graph.
// Returns where the column ends, in mm from the top.
double PaintBuilding(
    Page& page, double x, double y, const QString& side, const NSResultRecode& building, const ReportContent& content)
{
    y += page.Text(x, y, kColumnWidth, side, Font(8), kQuiet);
    y += page.Text(x, y, kColumnWidth, QString::fromStdString(building.GetNameUtf8()), Font(13, true), kInk) + 2.0;
    PaintFigures(page.Painter(), page.Box(x, y, kColumnWidth, kFigureBoxHeight), building, content);
    y += kFigureBoxHeight + 2.0;
    y += page.Text(x, y, kColumnWidth,
        QStringLiteral("反射値  %1").arg(SpectrumValueText(building.GetReflectionValue())), Font(10), kInk);
    y += page.Text(x, y, kColumnWidth, QStringLiteral("形態率  ") + FormFactorLine(building), Font(10), kInk) + 1.5;
    return y + PaintGraph(page, x, y, building);
}

} // namespace

void PaintReport(QPainter& painter, const ReportContent& content)
{
    Page page(painter);
    painter.save();
    painter.setRenderHint(QPainter::TextAntialiasing);
    double y = kMargin;
    const double width = kPageWidth - 2 * kMargin;
    y += page.Text(kMargin, y, width, QStringLiteral("クオベル効率 比較レポート"), Font(18, true), kInk) + 2.0;
    const QString date = content.date.isValid()
        ? QStringLiteral("%1年%2月%3日").arg(content.date.year()).arg(content.date.month()).arg(content.date.day())
        : QString();
    page.Text(kMargin, y, width, QStringLiteral("作成日  ") + date, Font(9.5), kQuiet, Qt::AlignRight | Qt::AlignTop);
    y += page.Text(
             kMargin, y, width * 0.7, QStringLiteral("文書  ") + content.backdrop.documentName, Font(9.5), kQuiet) +
        2.0;
    page.Rule(y);
    y += 5.0;

    if (content.left != nullptr && content.right != nullptr) {
        // A line's room is kept under the graphs for the note on spikes beyond their edge, so the
        // results start at the same place whether a graph has one or not.
        const double columns =
            std::max(PaintBuilding(page, kMargin, y, QStringLiteral("基準の建造物 (A)"), *content.left, content),
                PaintBuilding(page, kMargin + kColumnWidth + kColumnGap, y, QStringLiteral("比較する建造物 (B)"),
                    *content.right, content));
        y = std::max(columns, y + kColumnHeadHeight + kFigureBoxHeight + GraphHeight() + kOverflowNoteHeight);
    }
    y += 3.0;
    page.Rule(y);
    y += 4.0;
    y += page.Text(kMargin, y, width, QStringLiteral("比較結果"), Font(11, true), kInk) + 2.0;
    y += page.Text(kMargin, y, width, content.efficiencyText, Font(9.5), kInk) + 2.0;
    if (!content.warning.isEmpty())
        y += page.Text(kMargin, y, width, content.warning, Font(9.5, true), kWarningInk) + 2.0;
    if (!content.priceText.isEmpty()) {
        y += 1.0;
        page.Text(kMargin, y, width, content.priceText, Font(10, true), kInk);
    }
    page.Text(
        kMargin, 297.0 - 12.0, width, QStringLiteral("Quorvel"), Font(7.5), kQuiet, Qt::AlignRight | Qt::AlignTop);
    painter.restore();
}

QString WriteReport(QIODevice& device, const ReportContent& content)
{
    QPdfWriter writer(&device);
    writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF()));
    writer.setResolution(kDpi);
    writer.setTitle(QStringLiteral("クオベル効率 比較レポート"));
    writer.setCreator(QStringLiteral("Quorvel"));
    QPainter painter;
    if (!painter.begin(&writer))
        return QStringLiteral("PDFを作成できませんでした。");
    PaintReport(painter, content);
    if (HasFormFactorPage(content)) {
        if (!writer.newPage())
            return QStringLiteral("PDFを作成できませんでした。");
        PaintFormFactorPage(painter, content);
    }
    if (content.variants) {
        for (int page = 0; page < VariantsPageCount(*content.variants); ++page) {
            if (!writer.newPage())
                return QStringLiteral("PDFを作成できませんでした。");
            PaintVariantsPage(painter, *content.variants, page);
        }
    }
    if (!painter.end())
        return QStringLiteral("PDFを作成できませんでした。");
    return {};
}

QString WriteReport(const QString& path, const ReportContent& content)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return file.errorString();
    if (QString problem = WriteReport(file, content); !problem.isEmpty())
        return problem;
    if (!file.commit())
        return file.errorString();
    return {};
}

} // namespace quorvel::render
