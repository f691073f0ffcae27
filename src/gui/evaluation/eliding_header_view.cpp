#include "gui/evaluation/eliding_header_view.h"

#include <algorithm>

#include <QPainter>
#include <QStyleOptionHeader>

namespace quorvel::gui {

ElidingHeaderView::ElidingHeaderView(QWidget* parent) : QHeaderView(Qt::Horizontal, parent)
{
    // As a table view's own headings.
    setSectionsClickable(true);
    setHighlightSections(true);
    setTextElideMode(Qt::ElideRight);
}

QString ElidingHeaderView::Elided(const QStyleOptionHeader& option, int logicalIndex) const
{
    // The label's room, less the sort arrow where the style sets it beside the text.
    const QRect label = style()->subElementRect(QStyle::SE_HeaderLabel, &option, this);
    int room = label.width();
    const auto arrowAlignment = Qt::Alignment(style()->styleHint(QStyle::SH_Header_ArrowAlignment, &option, this));
    if (isSortIndicatorShown() && sortIndicatorSection() == logicalIndex && (arrowAlignment & Qt::AlignVCenter))
        room -= style()->pixelMetric(QStyle::PM_HeaderMarkSize, &option, this);
    return option.fontMetrics.elidedText(option.text, Qt::ElideRight, std::max(room, 0));
}

QString ElidingHeaderView::ShownText(int logicalIndex) const
{
    QStyleOptionHeaderV2 option;
    initStyleOption(&option);
    initStyleOptionForIndex(&option, logicalIndex);
    option.rect = QRect(sectionViewportPosition(logicalIndex), 0, sectionSize(logicalIndex), height());
    return Elided(option, logicalIndex);
}

void ElidingHeaderView::paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const
{
    if (!rect.isValid())
        return;
    QStyleOptionHeaderV2 option;
    initStyleOption(&option);
    initStyleOptionForIndex(&option, logicalIndex);
    option.rect = rect;
    option.text = Elided(option, logicalIndex);
    // Shortened here: the style must not shorten it again, nor cut it.
    option.textElideMode = Qt::ElideNone;
    const QPointF origin = painter->brushOrigin();
    painter->setBrushOrigin(rect.topLeft());
    style()->drawControl(QStyle::CE_Header, &option, painter, this);
    painter->setBrushOrigin(origin);
}

} // namespace quorvel::gui
