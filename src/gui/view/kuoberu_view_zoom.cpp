// Zoom and pan: which part of the drawing the view shows, and how large.
#include <algorithm>
#include <cstdlib>

#include <QApplication>
#include <QMouseEvent>
#include <QWheelEvent>

#include "core/document/kuoberu_doc.h"
#include "core/model/ns_rect.h"
#include "gui/view/kuoberu_view.h"

namespace quorvel::gui {

namespace {

// One notch of a mouse wheel, in Qt's eighths of a degree.
constexpr int kWheelNotch = 120;
// Screen pixels one line of wheel scrolling moves.
constexpr int kWheelLine = 20;
// Beyond this a coordinate can only come from a damaged file: scrolling stops there.
constexpr int kFarthest = 1 << 22;

QRect Bounded(const Rect& rect)
{
    const auto bound = [](int32_t v) { return std::clamp<int32_t>(v, -kFarthest, kFarthest); };
    Rect normal = rect;
    normal.Normalize();
    return QRect(QPoint(bound(normal.left), bound(normal.top)), QPoint(bound(normal.right), bound(normal.bottom)));
}

} // namespace

QRect CKuoberuView::DrawingExtent() const
{
    // What the view shows at 100 % is always in reach, so an empty drawing can be scrolled over
    // when zoomed in.
    QRect extent = QRect(QPoint(0, 0), size()) | PhotographRect();
    for (const auto& figure : m_doc->GetFigures()) {
        if (const auto* rect = dynamic_cast<const NSRect*>(figure.get()))
            extent |= Bounded(rect->GetBounds());
        // A row's handles reach to its last element.
        for (const Rect& handle : figure->GetHandles())
            extent |= Bounded(handle);
    }
    return extent;
}

QRect CKuoberuView::ScrollRange(const QSize& viewport) const
{
    return m_transform.ScrollRange(DrawingExtent(), viewport);
}

void CKuoberuView::AfterTransformChange()
{
    m_transform.Clamp(DrawingExtent(), size());
    update();
    emit TransformChanged();
}

void CKuoberuView::ZoomAround(double zoom, const QPointF& anchor)
{
    m_transform.ZoomAround(zoom, anchor);
    AfterTransformChange();
}

void CKuoberuView::ZoomToFit()
{
    QRect target = PhotographRect();
    if (target.isEmpty())
        target = DrawingExtent();
    m_transform.Fit(target, size());
    AfterTransformChange();
}

void CKuoberuView::ScrollTo(const QPoint& offset)
{
    if (offset == m_transform.Offset())
        return;
    m_transform.SetOffset(offset);
    AfterTransformChange();
}

bool CKuoberuView::HandleZoomCommand(CommandId id)
{
    const QPointF centre(width() / 2.0, height() / 2.0);
    switch (id) {
    case CommandId::ZoomIn:
        ZoomAround(render::ViewTransform::StepUp(m_transform.Zoom()), centre);
        return true;
    case CommandId::ZoomOut:
        ZoomAround(render::ViewTransform::StepDown(m_transform.Zoom()), centre);
        return true;
    case CommandId::ZoomToFit:
        ZoomToFit();
        return true;
    case CommandId::ZoomActualSize:
        ZoomAround(1.0, centre);
        return true;
    default:
        return false;
    }
}

bool CKuoberuView::StartPan(const QMouseEvent& event)
{
    const bool pan = event.button() == Qt::MiddleButton ||
        (event.button() == Qt::LeftButton && m_spaceHeld && !m_pTool->IsInteracting());
    if (pan)
        m_pan.emplace(event.position(), m_transform.Offset());
    return pan || m_pan.has_value();
}

void CKuoberuView::wheelEvent(QWheelEvent* event)
{
    event->accept();
    if (event->modifiers() & Qt::ControlModifier) {
        m_zoomWheel += event->angleDelta().y();
        double zoom = m_transform.Zoom();
        for (; m_zoomWheel >= kWheelNotch; m_zoomWheel -= kWheelNotch)
            zoom = render::ViewTransform::StepUp(zoom);
        for (; m_zoomWheel <= -kWheelNotch; m_zoomWheel += kWheelNotch)
            zoom = render::ViewTransform::StepDown(zoom);
        if (zoom != m_transform.Zoom())
            ZoomAround(zoom, event->position());
        return;
    }
    ScrollByWheel(*event);
}

void CKuoberuView::ScrollByWheel(const QWheelEvent& event)
{
    QPoint delta = event.pixelDelta();
    if (delta.isNull()) {
        const int lines = QApplication::wheelScrollLines();
        delta = event.angleDelta() * lines * kWheelLine / kWheelNotch;
    }
    // Some platforms turn Shift+wheel sideways themselves; where they do not, it is done here.
    if ((event.modifiers() & Qt::ShiftModifier) && delta.x() == 0)
        delta = QPoint(delta.y(), 0);
    ScrollTo(m_transform.Offset() - delta);
}

void CKuoberuView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    AfterTransformChange();
}

} // namespace quorvel::gui
