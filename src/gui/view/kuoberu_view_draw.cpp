// The view's painting: on screen and on the printer.
#include <algorithm>

#include <QPaintEvent>
#include <QPainter>

#include "core/document/kuoberu_doc.h"
#include "gui/common/photograph_box.h"
#include "gui/view/kuoberu_view.h"
#include "render/painter_device_context.h"
#include "render/zoomed_device_context.h"

namespace quorvel::gui {

namespace {

const QColor kBackground = Qt::white;

void DrawFigures(QPainter& painter, const QRect& client, const CKuoberuDoc& doc)
{
    render::QPainterDeviceContext dc(painter, client);
    for (const auto& figure : doc.GetFigures())
        figure->Draw(dc);
}

void DrawFigures(QPainter& painter, const QRect& client, const CKuoberuDoc& doc, const render::ViewTransform& transform)
{
    render::ZoomedDeviceContext dc(painter, client, transform);
    for (const auto& figure : doc.GetFigures())
        figure->Draw(dc);
}

// A one-pixel frame along the inside of the band, dotted black over white so that it shows on any
// photograph.
void DrawRubberBand(QPainter& painter, const QRect& band)
{
    if (band.width() <= 0 || band.height() <= 0)
        return;
    const QRect outline(band.left(), band.top(), band.width() - 1, band.height() - 1);
    painter.save();
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(Qt::white, 0));
    painter.drawRect(outline);
    painter.setPen(QPen(Qt::black, 0, Qt::DotLine));
    painter.drawRect(outline);
    painter.restore();
}

} // namespace

void CKuoberuView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    OnDraw(painter, rect());
}

void CKuoberuView::OnDraw(QPainter& painter, const QRect& client)
{
    // The box the photograph was placed in, whatever the view's size now: beyond the view it is cut
    // off. A placed photograph whose file is gone leaves the drawing on white.
    const auto& placed = m_doc->GetPlacedPhotograph();
    const QImage& photograph = Photograph();
    if (!placed || photograph.isNull()) {
        painter.fillRect(client, kBackground);
    } else {
        const QRectF box = BoxRect(placed->box);
        const QRectF shownBox(m_transform.ToScreen(box.topLeft()), box.size() * m_transform.Zoom());
        // Only the margins need the background: the photograph is painted opaque.
        PhotographPainter::PaintMargins(painter, shownBox, client, kBackground);
        m_photographPainter.Paint(painter, photograph, shownBox, client);
    }
    DrawFigures(painter, client, *m_doc, m_transform);
    if (m_rubberBand)
        DrawRubberBand(painter, m_transform.ToScreen(*m_rubberBand));
}

void CKuoberuView::PrintTo(QPainter& painter, const QRect& page)
{
    const QRect client(QPoint(0, 0), size());
    if (client.isEmpty() || page.isEmpty())
        return;
    const double scale = std::min(
        static_cast<double>(page.width()) / client.width(), static_cast<double>(page.height()) / client.height());
    painter.save();
    painter.translate(page.topLeft());
    painter.scale(scale, scale);
    painter.setClipRect(client, Qt::IntersectClip);
    painter.fillRect(client, kBackground);
    const auto& placed = m_doc->GetPlacedPhotograph();
    if (placed && !Photograph().isNull()) {
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(BoxRect(placed->box), Photograph());
    }
    DrawFigures(painter, client, *m_doc);
    painter.restore();
}

} // namespace quorvel::gui
