/*
 * Draws a sky dome as a disc, with a building's silhouette, a reference wall and the camera's
 * direction on it and lines of text below, to a painter or to PNG or SVG bytes. PrepareSkyDiagram
 * turns the computed diagram into paths on the unit disc, y upwards, and LayOutSkyDiagram places
 * the disc and the text in pixels for a size and font. Painting then goes backdrop, text,
 * silhouette. SkyDiagramPainter keeps the first two in an image and repaints only the silhouette
 * and the arrowhead while its key stays the same. Layout and painting must use the same font, or
 * the text no longer fits its boxes.
 */
#include "render/sky_diagram_painter.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include <QFontMetricsF>
#include <QPaintDevice>
#include <QPainter>
#include <QPolygonF>

#include "render/dialog_units.h"
#include "render/picture_bytes.h"
#include "render/report_writer.h"
#include "render/spectrum_picture.h"

namespace quorvel::render {

namespace {

constexpr int kDefaultWidth = 440;
constexpr int kDefaultHeight = 520;
// The elevations of the rings drawn between the horizon and the zenith.
constexpr double kRingElevations[] = {30.0, 60.0};
// Used both to measure the lines and to draw them; with different flags the wrapping, and so the
// heights, would no longer match.
constexpr int kTextFlags = Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap;

// Leaves the outline open, which the wall's edge needs; ClosedPath joins the ends for rings that
// bound an area.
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

// One line of text, rounded up to whole pixels, is the unit of the layout's spacing.
double Margin(const QFont& font)
{
    return std::ceil(QFontMetricsF(font).height());
}

QPen CosmeticPen(const QColor& colour, double width, Qt::PenStyle style = Qt::SolidLine)
{
    // A cosmetic pen keeps its width under the painter's scale. Without it a width of 1 would be
    // drawn as wide as the disc's radius once the painter is scaled to the unit disc.
    QPen pen(colour, width, style);
    pen.setCosmetic(true);
    return pen;
}

// A label centred on `at` (in pixels).
void Label(QPainter& painter, const QPointF& at, const QString& text, const QColor& ink)
{
    const QFontMetricsF metrics(painter.font());
    const QRectF box(at.x() - metrics.horizontalAdvance(text) / 2 - 2, at.y() - metrics.height() / 2,
        metrics.horizontalAdvance(text) + 4, metrics.height());
    painter.setPen(ink);
    painter.drawText(box, Qt::AlignCenter, text);
}

QPointF Pixel(const QRectF& disc, const DiscPoint& p)
{
    // Flips y, because the unit disc has it upwards and the painter downwards: on a disc 200
    // pixels wide centred at (100, 100), the point (0, -0.5) lands at (100, 150). Width serves for
    // both directions, as the disc is square.
    return {disc.center().x() + p.x * disc.width() / 2, disc.center().y() - p.y * disc.width() / 2};
}

// Everything under the silhouette: the ground, the disc with its rings and labels, the photograph's
// outline, the wall and the camera's line of sight. Only the surface and the camera decide it.
void PaintBackdrop(QPainter& painter, QSize size, const QRectF& disc, const SkyDiagramShapes& shapes)
{
    painter.fillRect(QRect(QPoint(0, 0), size), kSkyGround);
    // The layout shrinks the disc to nothing when the text leaves no room; the ground is still
    // filled then, and the text still painted.
    const double radius = disc.width() / 2;
    if (!(radius > 0))
        return;
    const QPointF centre = disc.center();
    painter.setPen(Qt::NoPen);
    painter.setBrush(kSkyDisc);
    painter.drawEllipse(centre, radius, radius);

    // The shapes are on the unit disc with y up the page; the pens keep their pixel widths.
    painter.save();
    painter.translate(centre);
    // Scaling comes after the translation, so points are first stretched from the unit disc and
    // then moved to its centre. The negative factor turns y upwards.
    painter.scale(radius, -radius);
    if (!shapes.photograph.isEmpty()) {
        painter.setPen(CosmeticPen(kSkyPhotograph, 1.0));
        painter.setBrush(kSkyPhotographFill);
        painter.drawPath(shapes.photograph);
    }
    // Without this the rings and the wall's path would be filled with the brush set last, the
    // disc's or the photograph's.
    painter.setBrush(Qt::NoBrush);
    painter.setPen(CosmeticPen(kSkyRing, 1.0));
    for (const double elevation : kRingElevations) {
        // A direction at elevation e lies cos e from the centre: 30° gives 0.866 and 60° gives
        // 0.5, with the horizon at 1 and the zenith at 0.
        const double r = std::cos(elevation * std::numbers::pi / 180.0);
        painter.drawEllipse(QPointF(0, 0), r, r);
    }
    painter.setPen(CosmeticPen(kSkyWall, 1.5, Qt::DashLine));
    painter.drawPath(shapes.wall);
    if (const std::optional<DiscPoint>& direction = shapes.diagram.direction) {
        painter.setPen(CosmeticPen(kSkyDirection, 1.0, Qt::DotLine));
        painter.drawLine(QPointF(0, 0), QPointF(direction->x, direction->y));
    }
    painter.setPen(CosmeticPen(kSkyCircle, 1.5));
    painter.drawEllipse(QPointF(0, 0), 1.0, 1.0);
    // The zenith's cross and the labels are placed in pixels, so the scale must be gone by now;
    // text drawn under it would be enlarged and upside down.
    painter.restore();

    // The zenith.
    painter.setPen(CosmeticPen(kSkyCircle, 1.0));
    // Grows with the disc but stays visible on a small one: 5 pixels for a radius of 200, and 3
    // for any radius up to 120.
    const double tick = std::max(3.0, radius / 40);
    painter.drawLine(centre - QPointF(tick, 0), centre + QPointF(tick, 0));
    painter.drawLine(centre - QPointF(0, tick), centre + QPointF(0, tick));

    const QFontMetricsF metrics(painter.font());
    for (const double elevation : kRingElevations) {
        const double r = std::cos(elevation * std::numbers::pi / 180.0);
        Label(painter, Pixel(disc, {0, -r}), QStringLiteral("%1°").arg(elevation, 0, 'f', 0), kSkyRing.darker(150));
    }
    // The wall's label where its edge is well away from the rings' labels: at 150 degrees round.
    const double wallHeight = std::cos(WallElevationDegrees(kReferenceFormFactor) * std::numbers::pi / 180.0);
    // Takes the wall's edge as half an ellipse with half-axes 1 and wallHeight. At 150 degrees the
    // point is (-0.866, 0.5 × wallHeight), on the upper left, while the ring labels stand straight
    // below the centre.
    const double angle = 5 * std::numbers::pi / 6;
    Label(painter, Pixel(disc, {std::cos(angle), std::sin(angle) * wallHeight}) + QPointF(0, -metrics.height() * 0.6),
        QStringLiteral("8 %"), kSkyWall);
    Label(painter, QPointF(centre.x(), disc.top() - metrics.height() * 0.6), QStringLiteral("正面"), kSkyCircle);
}

// What each paint adds: the silhouette, and where the camera looks (over it, so it always shows).
void PaintSilhouette(QPainter& painter, const QRectF& disc, const SkyDiagramShapes& shapes)
{
    const double radius = disc.width() / 2;
    if (!(radius > 0))
        return;
    if (!shapes.silhouette.isEmpty()) {
        painter.save();
        painter.translate(disc.center());
        painter.scale(radius, -radius);
        // Filled by the path's own odd-even rule, set in PrepareSkyDiagram.
        painter.fillPath(shapes.silhouette, kSkySilhouette);
        painter.restore();
    }
    if (const std::optional<DiscPoint>& direction = shapes.diagram.direction) {
        // An arrowhead pointing away from the zenith.
        const QPointF head = Pixel(disc, *direction);
        // Sized in pixels after the scale is undone, so it stays upright: a radius of 200 gives a
        // triangle 8 wide and 9.6 high with its tip on the direction's point.
        const double size = std::max(5.0, radius / 25);
        painter.setPen(Qt::NoPen);
        painter.setBrush(kSkyDirection);
        painter.drawPolygon(
            QPolygonF{head, head + QPointF(-size / 2, size * 1.2), head + QPointF(size / 2, size * 1.2)});
    }
}

void PaintText(QPainter& painter, const SkyDiagramLayout& layout, const SkyDiagramShapes& shapes)
{
    // Stops at the shorter of the two lists. A line without an entry in `warnings` counts as no
    // warning, since value() gives false past the end.
    for (qsizetype i = 0; i < shapes.lines.size() && i < layout.lines.size(); ++i) {
        painter.setPen(shapes.warnings.value(i) ? kWarningInk : QColor(Qt::black));
        painter.drawText(layout.lines[i], kTextFlags, shapes.lines[i]);
    }
}

} // namespace

SkyDiagramShapes PrepareSkyDiagram(SkyDiagram diagram)
{
    SkyDiagramShapes shapes;
    // With odd-even filling, a ring inside another one cuts a hole in it instead of being filled
    // over.
    shapes.silhouette.setFillRule(Qt::OddEvenFill);
    for (const DiscRing& ring : diagram.silhouette)
        shapes.silhouette.addPath(ClosedPath(ring));
    if (!diagram.photograph.empty())
        shapes.photograph = ClosedPath(diagram.photograph);
    if (!diagram.wall.empty())
        shapes.wall.addPolygon(Polygon(diagram.wall));
    // Texts and warning flags are appended in step, so one index serves both lists in PaintText.
    for (const SkyDiagramLine& line : SkyDiagramLines(diagram)) {
        shapes.lines << QString::fromStdString(line.text);
        shapes.warnings << line.warning;
    }
    // Moved last, since the paths and the lines above are all read from it.
    shapes.diagram = std::move(diagram);
    return shapes;
}

QSize SkyDiagramSize()
{
    return {kDefaultWidth, kDefaultHeight};
}

SkyDiagramLayout LayOutSkyDiagram(QSize size, const QStringList& lines, const QFont& font)
{
    const QFontMetricsF metrics(font);
    const double margin = Margin(font);
    // At least one pixel, so a window narrower than its margins still gives the text a width to
    // wrap into.
    const double width = std::max(1.0, size.width() - 2 * margin);
    QList<double> heights;
    double text = 0.0;
    for (const QString& line : lines) {
        heights << metrics.boundingRect(QRectF(0, 0, width, 1e6), kTextFlags, line).height();
        text += heights.back();
    }
    SkyDiagramLayout layout;
    // A line above the disc for what lies ahead, a margin between the disc and the text and below.
    const double side = std::max(0.0, std::min(size.width() - 2 * margin, size.height() - text - 3 * margin));
    // For example, 440 x 520 with a margin of 16 and 96 pixels of text gives a side of min(408,
    // 376) = 376. The disc then spans 24 to 400 and the text 416 to 512, with half a margin left
    // at the bottom.
    layout.disc = QRectF((size.width() - side) / 2, margin * 1.5, side, side);
    double y = layout.disc.bottom() + margin;
    for (const double height : heights) {
        layout.lines << QRectF(margin, y, width, height);
        y += height;
    }
    return layout;
}

void PaintSkyDiagram(QPainter& painter, QSize size, const SkyDiagramShapes& shapes, const QFont& font)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setFont(font);
    const SkyDiagramLayout layout = LayOutSkyDiagram(size, shapes.lines, font);
    PaintBackdrop(painter, size, layout.disc, shapes);
    // The text goes before the silhouette, the same order SkyDiagramPainter gets from its stored
    // image, so both ways of painting layer alike.
    PaintText(painter, layout, shapes);
    PaintSilhouette(painter, layout.disc, shapes);
    painter.restore();
}

bool SkyDiagramPainter::Key::operator==(const Key& other) const
{
    const auto sameCamera = [](const std::optional<PinholeCamera>& a, const std::optional<PinholeCamera>& b) {
        // Two absent cameras are equal, and an absent one differs from any present one; testing
        // this first also keeps the comparison below from reading an empty optional.
        if (!a || !b)
            return a.has_value() == b.has_value();
        return a->imageWidth == b->imageWidth && a->imageHeight == b->imageHeight && a->focalPx == b->focalPx &&
            a->pitchDegrees == b->pitchDegrees;
    };
    return size == other.size && ratio == other.ratio && font == other.font && lines == other.lines &&
        sameCamera(camera, other.camera);
}

void SkyDiagramPainter::Paint(QPainter& painter, QSize size, const SkyDiagramShapes& shapes, const QFont& font)
{
    const qreal ratio = painter.device() != nullptr ? painter.device()->devicePixelRatioF() : 1.0;
    // The silhouette is left out of the key because it is painted afresh on each call. The camera
    // enters only when the diagram has a direction to draw.
    Key key{size, ratio, font.key(), shapes.lines,
        shapes.diagram.direction ? std::optional<PinholeCamera>(shapes.diagram.camera) : std::nullopt};
    if (!m_key || !(*m_key == key)) {
        m_layout = LayOutSkyDiagram(size, shapes.lines, font);
        // The image has the screen's real pixels, 660 x 780 for 440 x 520 at a ratio of 1.5. Its
        // ratio must be set before a painter opens on it, so that the drawing below can use the
        // same coordinates as the layout.
        m_backdrop = QImage(size * ratio, QImage::Format_RGB32);
        m_backdrop.setDevicePixelRatio(ratio);
        {
            // The inner block ends this painter before the image is drawn onto the other one.
            QPainter backdrop(&m_backdrop);
            backdrop.setRenderHint(QPainter::Antialiasing);
            backdrop.setFont(font);
            PaintBackdrop(backdrop, size, m_layout.disc, shapes);
            PaintText(backdrop, m_layout, shapes);
        }
        m_key = std::move(key);
    }
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setFont(font);
    painter.drawImage(QPointF(0, 0), m_backdrop);
    // Uses the stored layout, which is still valid on a hit because size, font and lines are part
    // of the key.
    PaintSilhouette(painter, m_layout.disc, shapes);
    painter.restore();
}

void PaintSkyDiagram(QPainter& painter, QSize size, const SkyDiagramShapes& shapes)
{
    PaintSkyDiagram(painter, size, shapes, DialogFont());
}

QString MakeSkyDiagramPicture(
    QByteArray& bytes, PictureFormat format, QSize size, int dpi, const SkyDiagramShapes& shapes)
{
    // True when either side is zero or negative.
    if (size.isEmpty())
        return QStringLiteral("画像の幅と高さは1ピクセル以上必要です。");
    const std::optional<QByteArray> made = PaintedPicture(format, size, dpi, QStringLiteral("形態率図"),
        [&](QPainter& painter) { PaintSkyDiagram(painter, size, shapes); });
    if (!made)
        return format == PictureFormat::Png ? QStringLiteral("PNG画像を作成できませんでした。")
                                            : QStringLiteral("SVG画像を作成できませんでした。");
    // Set only on success, so after a failure the caller's bytes are as they were.
    bytes = *made;
    return {};
}

QString SaveSkyDiagramPicture(const QString& path, QSize size, int dpi, const SkyDiagramShapes& shapes)
{
    // The format comes from the file's name and is checked before any painting. The picture is
    // made whole in memory first, so a failure to make it leaves the file at `path` untouched.
    const std::optional<PictureFormat> format = PictureFormatOf(path);
    if (!format)
        return QStringLiteral("形態率図の画像は .png または .svg の名前で保存してください。");
    QByteArray bytes;
    if (QString problem = MakeSkyDiagramPicture(bytes, *format, size, dpi, shapes); !problem.isEmpty())
        return problem;
    return WritePictureFile(path, bytes);
}

} // namespace quorvel::render
