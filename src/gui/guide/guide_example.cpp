/*
 * Builds the picture and caption for one input example from the sample document and its
 * photograph. MakeGuideExample loads the document, and Choose sorts its figures into faces, rows
 * and lone parts, then picks those the example calls for, with a line quoting their own values or
 * count. The drawing goes in layers: photograph, veil, the document's figures, then highlights
 * over the chosen ones. Scaling comes last, so everything is painted in the sample's own 900 by
 * 580 pixels.
 */
#include "gui/guide/guide_example.h"

#include <algorithm>
#include <cstdint>
#include <span>
#include <vector>

#include <QFile>
#include <QPainter>

#include "core/document/kuoberu_doc.h"
#include "core/model/ns_kyomei_rect.h"
#include "core/model/ns_rect.h"
#include "gui/common/photograph_box.h"
#include "gui/common/resources.h"
#include "render/painter_device_context.h"

namespace quorvel::gui {

namespace {

const QString kSampleDocument = QStringLiteral(":/guide-example/facade.kbr");
const QString kSamplePhotograph = QStringLiteral(":/guide-example/facade.png");

// A lone part is one figure with a concave or convex kind set; a row is excluded whatever its
// kind.
bool IsLonePart(const NSobject& figure)
{
    return !IsRow(figure) && (figure.GetConcaveKind() != 0 || figure.GetConvexKind() != 0);
}

// Widens to 64 bits before multiplying, since 70000 by 70000 gives 4,900,000,000, past the 32-bit
// range. A figure that is no rectangle counts as 0.
int64_t AreaOf(const NSobject& figure)
{
    const NSRect* rect = AsRect(figure);
    return rect == nullptr ? 0 : int64_t{rect->GetBounds().Width()} * rect->GetBounds().Height();
}

// The figures the example shows, and its line.
struct Choice {
    // Borrowed from the document, which must outlive the Choice.
    std::vector<const NSobject*> figures;
    QString caption;
};

Choice Choose(GuideExample example, const CKuoberuDoc& doc)
{
    // Each figure lands in exactly one list, in document order; whatever is neither row nor lone
    // part is taken for a face.
    std::vector<const NSobject*> faces, rows, parts;
    for (const auto& figure : doc.GetFigures()) {
        if (IsRow(*figure))
            rows.push_back(figure.get());
        else if (IsLonePart(*figure))
            parts.push_back(figure.get());
        else
            faces.push_back(figure.get());
    }
    // The single-face examples show the largest face: the wall.
    const NSobject* wall = faces.empty()
        ? nullptr
        : *std::max_element(
              faces.begin(), faces.end(), [](const NSobject* a, const NSobject* b) { return AreaOf(*a) < AreaOf(*b); });
    // Stays empty when the document has no face; the captions then fall back to zeros, since wall
    // is null.
    std::vector<const NSobject*> wallOnly;
    if (wall != nullptr)
        wallOnly.push_back(wall);

    switch (example) {
    case GuideExample::FaceOutlines:
        return {wallOnly, QStringLiteral("例: 壁面の輪郭を「長方形」で囲みます。")};
    case GuideExample::FaceBrightness:
        return {wallOnly,
            QStringLiteral("例: 壁面をクリックして選び、「明度入力」で写真に近い明るさ (この例では %1) を選びます。")
                .arg(wall != nullptr ? wall->GetBrightness() : 0)};
    case GuideExample::FaceTilt:
        return {wallOnly,
            QStringLiteral("例: 壁面はまっすぐ立っているので、傾斜は垂直方向 %1 度、水平方向 %2 度です。")
                .arg(wall != nullptr ? double{wall->GetVerticalTilt()} : 0.0)
                .arg(wall != nullptr ? double{wall->GetHorizontalTilt()} : 0.0)};
    case GuideExample::FaceRecesses:
        if (wall != nullptr && wall->GetRecessEdges() > 0)
            return {
                wallOnly, QStringLiteral("例: 壁面の縁には直角の凹みが %1 つあります。").arg(wall->GetRecessEdges())};
        return {wallOnly, QStringLiteral("例: 壁面の縁には直角の凹みがないので、凹みの数は 0 のままです。")};
    case GuideExample::OtherFaces:
        return {faces,
            QStringLiteral("例: 面ごとに輪郭・明度・傾斜・凹みを入力します (この建物の面は %1 つ)。")
                .arg(faces.size())};
    case GuideExample::PeriodicRows:
        return {rows,
            QStringLiteral("例: 横に並ぶ窓の列を、列ごとに「周期的に並ぶ長方形」1 つで入力します (%1 列)。")
                .arg(rows.size())};
    case GuideExample::LoneParts: {
        // A part with both kinds counts as concave only, so the two numbers add up to the list: 5
        // parts with 3 concave read 3 and 2.
        const auto concave = std::count_if(
            parts.begin(), parts.end(), [](const NSobject* figure) { return figure->GetConcaveKind() != 0; });
        return {parts,
            QStringLiteral("例: 扉や窓などの凹部 (%1 つ) と出窓などの凸部 (%2 つ) を「長方形」で入力します。")
                .arg(concave)
                .arg(static_cast<qsizetype>(parts.size()) - concave)};
    }
    case GuideExample::None:
        break;
    }
    // None gets no figures and an empty caption, so the picture is drawn without highlights.
    return {};
}

void HighlightBox(QPainter& painter, const Rect& bounds, int32_t offset)
{
    const QRect box(bounds.left + offset, bounds.top, bounds.Width(), bounds.Height());
    painter.fillRect(box, QColor(255, 210, 0, 110));
    painter.drawRect(box);
}

// The figure's outline, every element of a row, filled light and framed orange.
void Highlight(QPainter& painter, const QRect& canvas, const NSobject& figure)
{
    const NSRect* rect = AsRect(figure);
    if (rect == nullptr)
        return;
    painter.setPen(QPen(QColor(255, 110, 0), 4));
    painter.setBrush(Qt::NoBrush);
    const Rect& bounds = rect->GetBounds();
    if (const NSKyomeiRect* row = AsRow(figure)) {
        // QRect's right() and bottom() name the last pixel inside, so 1 is added: a canvas 900
        // wide has right() 899 and clips at 900.
        const Rect clip{canvas.left(), canvas.top(), canvas.right() + 1, canvas.bottom() + 1};
        row->ForEachVisibleElement(clip, [&](int32_t offset) { HighlightBox(painter, bounds, offset); });
    } else {
        HighlightBox(painter, bounds, 0);
    }
}

} // namespace

GuideExampleView MakeGuideExample(GuideExample example, QSize size)
{
    EnsureResources();
    CKuoberuDoc doc;
    QFile file(kSampleDocument);
    if (file.open(QIODevice::ReadOnly)) {
        const QByteArray bytes = file.readAll();
        doc.Load(std::span(reinterpret_cast<const uint8_t*>(bytes.constData()), static_cast<size_t>(bytes.size())));
    }
    const Choice choice = Choose(example, doc);

    QImage canvas(kGuideExampleSampleSize, QImage::Format_RGB32);
    canvas.fill(Qt::white);
    {
        // The block ends the painter before the canvas is copied or scaled below.
        QPainter painter(&canvas);
        const QImage photograph(kSamplePhotograph);
        const QRect box = FitPhotographBox(canvas.size(), photograph.size());
        if (!box.isEmpty())
            painter.drawImage(box, photograph);
        // A veil over the photograph lets the highlighted figures stand out.
        painter.fillRect(canvas.rect(), QColor(255, 255, 255, 90));
        render::QPainterDeviceContext dc(painter, canvas.rect());
        for (const auto& figure : doc.GetFigures())
            figure->Draw(dc);
        painter.setRenderHint(QPainter::Antialiasing);
        for (const NSobject* figure : choice.figures)
            Highlight(painter, canvas.rect(), *figure);
    }
    GuideExampleView view;
    // An empty size returns the canvas unscaled. Otherwise the result may be smaller than asked on
    // one side: 450 by 450 gives 450 by 290.
    view.picture = size.isEmpty() ? canvas : canvas.scaled(size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    view.caption = choice.caption;
    // Counts figures, not boxes: a row is 1 however many elements it paints.
    view.highlighted = static_cast<int>(choice.figures.size());
    return view;
}

} // namespace quorvel::gui
