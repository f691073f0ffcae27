/*
 * Shortens each heading before the style draws it, so that the style only has to paint a text that
 * already fits. Painting and the query for the shown text fill a style option the same way and
 * pass it to one shared measuring step, which keeps their answers alike.
 */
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

QString ElidingHeaderView::Elided(const QStyleOptionHeader& option) const
{
    // The label's room, which the style gives less the sort arrow's.
    const int room = style()->subElementRect(QStyle::SE_HeaderLabel, &option, this).width();
    // A section narrower than its margins and arrow may leave a negative room, which counts as
    // none.
    return option.fontMetrics.elidedText(option.text, Qt::ElideRight, std::max(room, 0));
}

QString ElidingHeaderView::ShownText(int logicalIndex) const
{
    QStyleOptionHeaderV2 option;
    initStyleOption(&option);
    initStyleOptionForIndex(&option, logicalIndex);
    option.rect = QRect(sectionViewportPosition(logicalIndex), 0, sectionSize(logicalIndex), height());
    return Elided(option);
}

int ElidingHeaderView::ShortenedSectionSize() const
{
    QStyleOptionHeaderV2 option;
    initStyleOption(&option);
    // Measured with a lone "…" and an arrow, not a real section, so the width suits a column
    // whether or not it is sorted.
    option.text = QStringLiteral("…");
    option.sortIndicator = QStyleOptionHeader::SortDown;
    const QSize size = style()->sizeFromContents(QStyle::CT_HeaderSection, &option, QSize(), this);
    return std::max(size.width(), minimumSectionSize());
}

void ElidingHeaderView::paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const
{
    if (!rect.isValid())
        return;
    QStyleOptionHeaderV2 option;
    initStyleOption(&option);
    initStyleOptionForIndex(&option, logicalIndex);
    option.rect = rect;
    // Only after the rectangle is set, since the label's room is measured from it.
    option.text = Elided(option);
    // Shortened here: the style must not shorten it again, nor cut it.
    option.textElideMode = Qt::ElideNone;
    // A patterned brush starts at the section's own corner; the origin is put back because the
    // painter goes on to other sections.
    const QPointF origin = painter->brushOrigin();
    painter->setBrushOrigin(rect.topLeft());
    style()->drawControl(QStyle::CE_Header, &option, painter, this);
    painter->setBrushOrigin(origin);
}

} // namespace quorvel::gui
