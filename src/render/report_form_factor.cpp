#include "render/report_form_factor.h"

#include <algorithm>

#include <QFontInfo>
#include <QPainter>

#include "core/evaluation/building_form_factor.h"
#include "core/evaluation/ns_result_recode.h"
#include "core/evaluation/sky_diagram.h"
#include "render/report_page.h"
#include "render/report_writer.h"
#include "render/sky_diagram_painter.h"

namespace quorvel::render {

namespace {

using namespace report;

// The disc is painted on a surface of these pixels and scaled to the column, as the window paints
// it: its labels keep their places beside the rings.
constexpr int kDiagramSurface = 440;

const QString kIntroduction = QStringLiteral(
    "形態率は、写真を撮った位置に立つ人から見て、建造物が天空に占める割合です。天空の半球を水平面に真上から"
    "写した円 (外周が地平線、中心が天頂) のうち、なぞった図の射影が覆う面積の比で表します。写真のカメラ "
    "(焦点距離と仰角) から、なぞった図の各点の方向を求めて計算しています。");
const QString kReferencesHeading = QStringLiteral("参考値 (研究で提案された値であり、法令の基準ではありません)");
const QString kReferences[] = {
    QStringLiteral("8 %: 武井・大原の研究が提案した許容値 (図の破線は、形態率が 8 % となる左右に限りなく広い壁の上端)"),
    QStringLiteral("4 %: 周囲への影響要素とされる目安として提案された値"),
};
const QString kSource = QStringLiteral("武井・大原「圧迫感の計測に関する研究」日本建築学会論文報告集 (1977–1981)");

// The 形態率図 without its text, which the page writes as text of its own, scaled into `box`.
void PaintDisc(QPainter& painter, const QRectF& box, const SkyDiagram& diagram)
{
    SkyDiagramShapes shapes = PrepareSkyDiagram(diagram);
    shapes.lines.clear();
    shapes.warnings.clear();
    // As many of the surface's pixels high as the dialog font is on the screen, so the labels scale
    // with the disc.
    QFont font = DialogFont();
    font.setPixelSize(QFontInfo(DialogFont()).pixelSize());
    painter.save();
    painter.translate(box.topLeft());
    painter.scale(box.width() / kDiagramSurface, box.height() / kDiagramSurface);
    PaintSkyDiagram(painter, QSize(kDiagramSurface, kDiagramSurface), shapes, font);
    painter.restore();
}

// Why a building without a camera has no 形態率.
QString WhyNone(const NSResultRecode& building)
{
    return building.GetPlacedPhotograph()
        ? QStringLiteral("写真のカメラの焦点距離が分からないため、形態率を求められません。")
        : QStringLiteral("登録したときに写真が開かれていなかったため、形態率を求められません。");
}

// One building's column: which side it is, its name, its 形態率図 and values. Returns where it ends.
double PaintBuilding(Page& page, double x, double y, const QString& side, const NSResultRecode& building)
{
    y += page.Text(x, y, kColumnWidth, side, Font(8), kQuiet);
    y += page.Text(x, y, kColumnWidth, QString::fromStdString(building.GetNameUtf8()), Font(13, true), kInk) + 2.0;
    if (!building.GetFormFactor()) {
        y += page.Text(
            x, y, kColumnWidth, QStringLiteral("形態率  ") + QString::fromUtf8(kNoFormFactor), Font(10), kInk);
        return y + 1.0 + page.Text(x, y + 1.0, kColumnWidth, WhyNone(building), Font(8.5), kQuiet);
    }
    // Measured through the building's own photograph, as its value was.
    const SkyDiagram diagram = MakeSkyDiagram(FormFactorInputOf(building.GetFigures(), building.GetPlacedPhotograph()));
    if (diagram.state == SkyDiagramState::Measured) {
        const QRectF box = page.Box(x, y, kColumnWidth, kColumnWidth);
        PaintDisc(page.Painter(), box, diagram);
        y += kColumnWidth + 2.0;
    } else {
        y += page.Text(
            x, y, kColumnWidth, QStringLiteral("形態率  ") + QString::fromUtf8(kNoFormFactor), Font(10), kInk);
    }
    for (const SkyDiagramLine& line : SkyDiagramLines(diagram))
        y += page.Text(x, y, kColumnWidth, QString::fromStdString(line.text), Font(9.5, line.warning),
                 line.warning ? kWarningInk : kInk) +
            1.0;
    return y;
}

} // namespace

QString FormFactorLine(const NSResultRecode& building)
{
    return QString::fromStdString(FormFactorPercentText(building.GetFormFactor()));
}

bool HasFormFactorPage(const ReportContent& content)
{
    return (content.left != nullptr && content.left->GetFormFactor()) ||
        (content.right != nullptr && content.right->GetFormFactor());
}

void PaintFormFactorPage(QPainter& painter, const ReportContent& content)
{
    Page page(painter);
    painter.save();
    painter.setRenderHint(QPainter::TextAntialiasing);
    const double width = kPageWidth - 2 * kMargin;
    double y = kMargin;
    y += page.Text(kMargin, y, width, QStringLiteral("形態率"), Font(18, true), kInk) + 2.0;
    y += page.Text(kMargin, y, width, kIntroduction, Font(9), kQuiet) + 2.0;
    page.Rule(y);
    y += 5.0;
    if (content.left != nullptr && content.right != nullptr) {
        y = std::max(PaintBuilding(page, kMargin, y, QStringLiteral("基準の建造物 (A)"), *content.left),
            PaintBuilding(
                page, kMargin + kColumnWidth + kColumnGap, y, QStringLiteral("比較する建造物 (B)"), *content.right));
    }
    y += 3.0;
    page.Rule(y);
    y += 4.0;
    y += page.Text(kMargin, y, width, kReferencesHeading, Font(11, true), kInk) + 2.0;
    for (const QString& reference : kReferences)
        y += page.Text(kMargin, y, width, reference, Font(9.5), kInk) + 1.0;
    page.Text(kMargin, y + 1.0, width, kSource, Font(8.5), kQuiet);
    page.Text(kMargin, kPageHeight - 12.0, width, QStringLiteral("Quorvel"), Font(7.5), kQuiet,
        Qt::AlignRight | Qt::AlignTop);
    painter.restore();
}

} // namespace quorvel::render
