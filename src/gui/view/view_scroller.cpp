/*
 * Lays a view out beside two scroll bars and keeps the three in step. A resize goes to Arrange,
 * which decides which bars are needed, places everything and ends in UpdateBars; a change of the
 * view's transform goes straight to UpdateBars, which returns to Arrange only if a bar must appear
 * or vanish. Moving a bar scrolls the view, and m_updating breaks the circle this would otherwise
 * form.
 */
#include "gui/view/view_scroller.h"

#include <QScrollBar>
#include <QStyle>

#include "gui/view/kuoberu_view.h"

namespace quorvel::gui {

namespace {

// QRect::right() is left() + width() - 1, so a range one pixel wide holds a single offset and
// needs no bar.
bool Scrolls(int low, int high)
{
    return high > low;
}

} // namespace

ViewScroller::ViewScroller(CKuoberuView* view, QWidget* parent) :
    QWidget(parent),
    m_view(view),
    m_horizontal(new QScrollBar(Qt::Horizontal, this)),
    m_vertical(new QScrollBar(Qt::Vertical, this))
{
    m_view->setParent(this);
    m_horizontal->setAccessibleName(QStringLiteral("横スクロール"));
    m_vertical->setAccessibleName(QStringLiteral("縦スクロール"));
    // The view keeps the keyboard: arrows nudge the selection, they do not scroll.
    m_horizontal->setFocusPolicy(Qt::NoFocus);
    m_vertical->setFocusPolicy(Qt::NoFocus);
    m_horizontal->hide();
    m_vertical->hide();
    setFocusProxy(m_view);
    connect(m_view, &CKuoberuView::TransformChanged, this, &ViewScroller::UpdateBars);
    const auto follow = [this] {
        if (!m_updating)
            m_view->ScrollTo(QPoint(m_horizontal->value(), m_vertical->value()));
    };
    connect(m_horizontal, &QScrollBar::valueChanged, this, follow);
    connect(m_vertical, &QScrollBar::valueChanged, this, follow);
}

void ViewScroller::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    Arrange();
}

// If only the vertical bar is needed at first, the range is measured again with the width less
// barWidth. The second pass can add the missing bar but never drops the first, so two passes
// settle it.
void ViewScroller::Arrange()
{
    const int barWidth = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
    const QSize whole = size();
    QRect range = m_view->ScrollRange(whole);
    bool horizontal = Scrolls(range.left(), range.right());
    bool vertical = Scrolls(range.top(), range.bottom());
    // A bar takes room from the other direction, which may then need a bar too.
    if (horizontal != vertical) {
        range = m_view->ScrollRange(
            QSize(whole.width() - (vertical ? barWidth : 0), whole.height() - (horizontal ? barWidth : 0)));
        horizontal = horizontal || Scrolls(range.left(), range.right());
        vertical = vertical || Scrolls(range.top(), range.bottom());
    }
    const int viewWidth = std::max(0, whole.width() - (vertical ? barWidth : 0));
    const int viewHeight = std::max(0, whole.height() - (horizontal ? barWidth : 0));
    m_horizontal->setVisible(horizontal);
    m_vertical->setVisible(vertical);
    m_horizontal->setGeometry(0, viewHeight, viewWidth, barWidth);
    m_vertical->setGeometry(viewWidth, 0, barWidth, viewHeight);
    // The view's resize clamps its offset and calls back UpdateBars.
    m_view->setGeometry(0, 0, viewWidth, viewHeight);
    UpdateBars();
}

void ViewScroller::UpdateBars()
{
    const QRect range = m_view->ScrollRange();
    const bool horizontal = Scrolls(range.left(), range.right());
    const bool vertical = Scrolls(range.top(), range.bottom());
    // While m_updating is set, a mismatch falls through to the range update below instead of
    // calling Arrange again.
    if (horizontal != m_horizontal->isVisible() || vertical != m_vertical->isVisible()) {
        // A change in what can be scrolled to (a zoom, an edit) may bring a bar or take one away.
        if (!m_updating) {
            m_updating = true;
            Arrange();
            m_updating = false;
            return;
        }
    }
    // setRange may clamp the old value and setValue may change it, both emitting valueChanged; the
    // flag stops the handler from scrolling the view to a half-updated pair of values.
    m_updating = true;
    const QPoint offset = m_view->Transform().Offset();
    m_horizontal->setRange(range.left(), range.right());
    m_horizontal->setPageStep(std::max(1, m_view->width()));
    m_horizontal->setSingleStep(20);
    m_horizontal->setValue(offset.x());
    m_vertical->setRange(range.top(), range.bottom());
    m_vertical->setPageStep(std::max(1, m_view->height()));
    m_vertical->setSingleStep(20);
    m_vertical->setValue(offset.y());
    m_updating = false;
}

} // namespace quorvel::gui
