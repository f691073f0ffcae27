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

QRect CKuoberuView::PhotographRect() const
{
    if (m_photograph.IsShown())
        return m_photograph.BoxAt(size());
    // Not painted yet: the document's photograph is the one that will show, placed at this size.
    if (const auto background = m_doc->GetBackground())
        return PhotographBox(size(), QSize(background->width, background->height));
    return {};
}

void CKuoberuView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    OnDraw(painter, rect());
}

void CKuoberuView::OnDraw(QPainter& painter, const QRect& client)
{
    AdoptDocumentPhotograph(client.size());
    // The box the photograph was given, whatever the view's size now: beyond the view it is cut off.
    const QRect box = m_photograph.IsShown() ? m_photograph.Box() : QRect();
    if (box.isEmpty()) {
        painter.fillRect(client, kBackground);
    } else {
        const QRectF shownBox(m_transform.ToScreen(QPointF(box.topLeft())),
            QSizeF(box.width() * m_transform.Zoom(), box.height() * m_transform.Zoom()));
        // Only the margins need the background: the photograph is painted opaque.
        PhotographPainter::PaintMargins(painter, shownBox, client, kBackground);
        m_photographPainter.Paint(painter, m_photograph.Image(), shownBox, client);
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
    AdoptDocumentPhotograph(client.size());
    painter.save();
    painter.translate(page.topLeft());
    painter.scale(scale, scale);
    painter.setClipRect(client, Qt::IntersectClip);
    painter.fillRect(client, kBackground);
    if (m_photograph.IsShown()) {
        const QRect box = m_photograph.Box();
        if (!box.isEmpty()) {
            painter.setRenderHint(QPainter::SmoothPixmapTransform);
            painter.drawImage(box, m_photograph.Image());
        }
    }
    DrawFigures(painter, client, *m_doc);
    painter.restore();
}

} // namespace quorvel::gui
