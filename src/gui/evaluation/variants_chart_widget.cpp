/*
 * Shows a chart of a table it only refers to, so whoever changes that table must call TableChanged
 * to update height and picture.
 */
#include "gui/evaluation/variants_chart_widget.h"

#include <QPainter>

#include "core/evaluation/variants_table.h"
#include "render/variants_chart.h"

namespace quorvel::gui {

VariantsChartWidget::VariantsChartWidget(const VariantsTable& table, QWidget* parent) : QWidget(parent), m_table(table)
{
    setAccessibleName(QStringLiteral("クオベル効率のグラフ"));
    // Qt no longer clears the background first, so the painting has to cover the whole widget.
    setAttribute(Qt::WA_OpaquePaintEvent);
    TableChanged();
}

void VariantsChartWidget::TableChanged()
{
    setMinimumHeight(render::VariantsChartSize(m_table).height());
    updateGeometry();
    update();
}

QSize VariantsChartWidget::sizeHint() const
{
    return render::VariantsChartSize(m_table);
}

void VariantsChartWidget::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    render::PaintVariantsChart(painter, size(), m_table);
}

} // namespace quorvel::gui
