// Zoom and pan: which part of the drawing the view shows, and how large.
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include <QApplication>
#include <QMouseEvent>
#include <QWheelEvent>

#include "core/document/kuoberu_doc.h"
#include "core/model/figure_extent.h"
#include "gui/view/kuoberu_view.h"
#include "gui/view/pointer_position.h"

namespace quorvel::gui {

namespace {

// One notch of a mouse wheel, in Qt's eighths of a degree.
constexpr int kWheelNotch = 120;
// Screen pixels one line of wheel scrolling moves.
constexpr int kWheelLine = 20;
// Beyond this a coordinate can only come from a damaged file: scrolling stops there.
constexpr int kFarthest = 1 << 22;

// The whole drawing pixels `extent` touches, kept within kFarthest. Empty for an empty extent.
QRect Bounded(const CoveredExtent& extent)
{
    if (extent.IsEmpty())
        return {};
    const auto bound = [](double v) { return static_cast<int>(std::clamp<double>(v, -kFarthest, kFarthest)); };
    return QRect(QPoint(bound(std::floor(extent.left)), bound(std::floor(extent.top))),
        QPoint(bound(std::ceil(extent.right)) - 1, bound(std::ceil(extent.bottom)) - 1));
}

} // namespace

QRect CKuoberuView::DrawingExtent() const
{
    const QRect extent = Bounded(CoveredArea(m_doc->GetFigures())) | PhotographRect();
    // An empty drawing can still be scrolled over when zoomed in, as far as the view shows at 100 %.
    return extent.isEmpty() ? QRect(QPoint(0, 0), size()) : extent;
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
    // Once the drawing fits, the scroll bars go and the view grows: it is fitted again into that
    // room, so that one press fits and a second changes nothing.
    for (int pass = 0; pass < 2; ++pass) {
        const QSize room = size();
        m_transform.Fit(DrawingExtent(), room);
        AfterTransformChange();
        if (size() == room)
            break;
    }
}

void CKuoberuView::ScrollIntoView(const CoveredExtent& area)
{
    const QRect shown = m_transform.ToScreen(Bounded(area));
    if (shown.isEmpty())
        return;
    // Along one axis: as little as brings the area in, its start first when it is longer than the view.
    const auto shift = [](int first, int end, int length) {
        if (first < 0)
            return first;
        return end > length ? std::min(first, end - length) : 0;
    };
    ScrollTo(m_transform.Offset() +
        QPoint(shift(shown.left(), shown.left() + shown.width(), width()),
            shift(shown.top(), shown.top() + shown.height(), height())));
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
        m_pan.emplace(PointerPosition(*this, event), m_transform.Offset());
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
            ZoomAround(zoom, PointerPosition(*this, *event));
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
