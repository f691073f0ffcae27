#pragma once

#include <QWidget>

namespace quorvel {
class VariantsTable;
}

namespace quorvel::gui {

// The variants chart on the screen: the same painting as its pictures and the report's page, of the
// table it is given (which must outlive it), at the widget's size. It asks for 22 pixels a row, so
// in a scroll area a long table scrolls instead of squeezing its bars.
class VariantsChartWidget final : public QWidget {
    Q_OBJECT
public:
    explicit VariantsChartWidget(const VariantsTable& table, QWidget* parent = nullptr);

    // The table changed (rows, order): asks for its new height and repaints.
    void TableChanged();
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    const VariantsTable& m_table;
};

} // namespace quorvel::gui
