#include "render/sky_diagram_painter.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include <QFontMetricsF>
#include <QPainter>
#include <QPolygonF>

#include "render/dialog_units.h"
#include "render/picture_bytes.h"
#include "render/report_writer.h"
#include "render/spectrum_picture.h"

namespace quorvel::render {

namespace {

constexpr int kDefaultWidth = 440;
constexpr int kDefaultHeight = 560;
// The elevations of the rings drawn between the horizon and the zenith.
constexpr double kRingElevations[] = {30.0, 60.0};
constexpr int kTextFlags = Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap;

QPolygonF Polygon(const DiscRing& ring)
{
    QPolygonF polygon;
    polygon.reserve(static_cast<qsizetype>(ring.size()));
    for (const DiscPoint& p : ring)
        polygon << QPointF(p.x, p.y);
    return polygon;
}

QPainterPath ClosedPath(const DiscRing& ring)
{
    QPainterPath path;
    if (!ring.empty())
        path.addPolygon(Polygon(ring));
    path.closeSubpath();
    return path;
}

double Margin(const QFont& font)
{
    return std::ceil(QFontMetricsF(font).height());
}

// The text's room below the disc on a surface `width` pixels wide, and each line's height.
double TextHeight(double width, const SkyDiagramShapes& shapes, const QFont& font, QList<double>* heights = nullptr)
{
    const QFontMetricsF metrics(font);
    const double margin = Margin(font);
    const QRectF room(0, 0, std::max(1.0, width - 2 * margin), 1e6);
    double total = 0.0;
    for (const QString& line : shapes.lines) {
        const double height = metrics.boundingRect(room, kTextFlags, line).height();
        if (heights != nullptr)
            heights->append(height);
        total += height;
    }
    return total;
}

QPen CosmeticPen(const QColor& colour, double width, Qt::PenStyle style = Qt::SolidLine)
{
    QPen pen(colour, width, style);
    pen.setCosmetic(true);
    return pen;
}

// A label centred on `at` (in pixels), on a patch of the ground so it reads over any line.
void Label(QPainter& painter, const QPointF& at, const QString& text, const QColor& ink)
{
    const QFontMetricsF metrics(painter.font());
    const QRectF box(at.x() - metrics.horizontalAdvance(text) / 2 - 2, at.y() - metrics.height() / 2,
        metrics.horizontalAdvance(text) + 4, metrics.height());
    painter.setPen(ink);
    painter.drawText(box, Qt::AlignCenter, text);
}

} // namespace

SkyDiagramShapes PrepareSkyDiagram(SkyDiagram diagram)
{
    SkyDiagramShapes shapes;
    shapes.silhouette.setFillRule(Qt::OddEvenFill);
    for (const DiscRing& ring : diagram.silhouette)
        shapes.silhouette.addPath(ClosedPath(ring));
    if (!diagram.photograph.empty())
        shapes.photograph = ClosedPath(diagram.photograph);
    if (!diagram.wall.empty())
        shapes.wall.addPolygon(Polygon(diagram.wall));
    for (const SkyDiagramLine& line : SkyDiagramLines(diagram)) {
        shapes.lines << QString::fromStdString(line.text);
        shapes.warnings << line.warning;
    }
    shapes.diagram = std::move(diagram);
    return shapes;
}

QSize SkyDiagramSize()
{
    return {kDefaultWidth, kDefaultHeight};
}

QRectF SkyDiscRect(QSize size, const SkyDiagramShapes& shapes, const QFont& font)
{
    const double margin = Margin(font);
    const double text = TextHeight(size.width(), shapes, font);
    // A line above the disc for what lies ahead, a margin between the disc and the text and below.
    const double side = std::max(0.0, std::min(size.width() - 2 * margin, size.height() - text - 3 * margin));
    return {(size.width() - side) / 2, margin * 1.5, side, side};
}

void PaintSkyDiagram(QPainter& painter, QSize size, const SkyDiagramShapes& shapes, const QFont& font)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setFont(font);
    painter.fillRect(QRect(QPoint(0, 0), size), kSkyGround);
    const QRectF disc = SkyDiscRect(size, shapes, font);
    const QPointF centre = disc.center();
    const double radius = disc.width() / 2;
    const SkyDiagram& diagram = shapes.diagram;
    const auto pixel = [&](const DiscPoint& p) {
        return QPointF(centre.x() + p.x * radius, centre.y() - p.y * radius);
    };

    if (radius > 0) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(kSkyDisc);
        painter.drawEllipse(centre, radius, radius);

        // The shapes are on the unit disc with y up the page; the pens keep their pixel widths.
        painter.save();
        painter.translate(centre);
        painter.scale(radius, -radius);
        if (!shapes.photograph.isEmpty()) {
            painter.setPen(CosmeticPen(kSkyPhotograph, 1.0));
            painter.setBrush(QColor(255, 255, 255, 150));
            painter.drawPath(shapes.photograph);
        }
        // The camera's line of sight under the silhouette, which it must not hide.
        if (diagram.direction) {
            painter.setPen(CosmeticPen(kSkyDirection, 1.0, Qt::DotLine));
            painter.drawLine(QPointF(0, 0), QPointF(diagram.direction->x, diagram.direction->y));
        }
        if (!shapes.silhouette.isEmpty()) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(kSkySilhouette);
            painter.drawPath(shapes.silhouette);
        }
        painter.setBrush(Qt::NoBrush);
        painter.setPen(CosmeticPen(kSkyRing, 1.0));
        for (const double elevation : kRingElevations) {
            const double r = std::cos(elevation * std::numbers::pi / 180.0);
            painter.drawEllipse(QPointF(0, 0), r, r);
        }
        painter.setPen(CosmeticPen(kSkyWall, 1.5, Qt::DashLine));
        painter.drawPath(shapes.wall);
        painter.setPen(CosmeticPen(kSkyCircle, 1.5));
        painter.drawEllipse(QPointF(0, 0), 1.0, 1.0);
        painter.restore();

        // The zenith.
        painter.setPen(CosmeticPen(kSkyCircle, 1.0));
        const double tick = std::max(3.0, radius / 40);
        painter.drawLine(centre - QPointF(tick, 0), centre + QPointF(tick, 0));
        painter.drawLine(centre - QPointF(0, tick), centre + QPointF(0, tick));

        if (diagram.direction) {
            // Where the camera looks: an arrowhead pointing away from the zenith.
            const QPointF head = pixel(*diagram.direction);
            const double size = std::max(5.0, radius / 25);
            painter.setPen(Qt::NoPen);
            painter.setBrush(kSkyDirection);
            painter.drawPolygon(
                QPolygonF{head, head + QPointF(-size / 2, size * 1.2), head + QPointF(size / 2, size * 1.2)});
        }

        const QFontMetricsF metrics(font);
        for (const double elevation : kRingElevations) {
            const double r = std::cos(elevation * std::numbers::pi / 180.0);
            Label(painter, pixel({0, -r}), QStringLiteral("%1°").arg(elevation, 0, 'f', 0), kSkyRing.darker(150));
        }
        // The wall's label where its edge is well away from the rings' labels: at 150 degrees round.
        const double wallHeight = std::cos(WallElevationDegrees(kReferenceFormFactor) * std::numbers::pi / 180.0);
        const double angle = 5 * std::numbers::pi / 6;
        Label(painter, pixel({std::cos(angle), std::sin(angle) * wallHeight}) + QPointF(0, -metrics.height() * 0.6),
            QStringLiteral("8 %"), kSkyWall);
        Label(painter, QPointF(centre.x(), disc.top() - metrics.height() * 0.6), QStringLiteral("正面"), kSkyCircle);
    }

    const double margin = Margin(font);
    QList<double> heights;
    TextHeight(size.width(), shapes, font, &heights);
    double y = disc.bottom() + margin;
    for (qsizetype i = 0; i < shapes.lines.size(); ++i) {
        painter.setPen(shapes.warnings[i] ? kWarningInk : QColor(Qt::black));
        painter.drawText(
            QRectF(margin, y, std::max(1.0, size.width() - 2 * margin), heights[i]), kTextFlags, shapes.lines[i]);
        y += heights[i];
    }
    painter.restore();
}

void PaintSkyDiagram(QPainter& painter, QSize size, const SkyDiagramShapes& shapes)
{
    PaintSkyDiagram(painter, size, shapes, DialogFont());
}

QString MakeSkyDiagramPicture(
    QByteArray& bytes, PictureFormat format, QSize size, int dpi, const SkyDiagramShapes& shapes)
{
    if (size.isEmpty())
        return QStringLiteral("画像の幅と高さは1ピクセル以上必要です。");
    const std::optional<QByteArray> made = PaintedPicture(format, size, dpi, QStringLiteral("形態率図"),
        [&](QPainter& painter) { PaintSkyDiagram(painter, size, shapes); });
    if (!made)
        return format == PictureFormat::Png ? QStringLiteral("PNG画像を作成できませんでした。")
                                            : QStringLiteral("SVG画像を作成できませんでした。");
    bytes = *made;
    return {};
}

QString SaveSkyDiagramPicture(const QString& path, QSize size, int dpi, const SkyDiagramShapes& shapes)
{
    const std::optional<PictureFormat> format = PictureFormatOf(path);
    if (!format)
        return QStringLiteral("形態率図の画像は .png または .svg の名前で保存してください。");
    QByteArray bytes;
    if (QString problem = MakeSkyDiagramPicture(bytes, *format, size, dpi, shapes); !problem.isEmpty())
        return problem;
    return WritePictureFile(path, bytes);
}

} // namespace quorvel::render
