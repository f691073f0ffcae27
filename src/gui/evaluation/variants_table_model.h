#pragma once

#include <QAbstractTableModel>

#include "core/evaluation/variants_table.h"

namespace quorvel::gui {

// The variants table for a QTableView: each cell shows the core's text (the comparison window's
// digits), numbers to the right; the base row in bold, rows registered under another normaliser in
// red with the reason as their tooltip, rows without numbers with theirs, a 形態率 that is a lower
// bound with the reason why. Sorting reorders the
// table itself (numbers by value), so the chart painted from Table() follows the view's order.
class VariantsTableModel final : public QAbstractTableModel {
    Q_OBJECT
public:
    using QAbstractTableModel::QAbstractTableModel;

    // Shows `table`, sorted as the model was last sorted.
    void SetTable(VariantsTable table);
    const VariantsTable& Table() const { return m_table; }
    // The section the table is sorted by (it moves when the price column comes or goes); nothing
    // before the first sort or when that column is not shown.
    std::optional<int> SortSection() const;
    bool SortedAscending() const { return m_ascending; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;

private:
    VariantsTable m_table;
    std::optional<VariantsColumn> m_sortColumn;
    bool m_ascending = true;
};

// A core text as Qt's.
QString ToQString(const std::string& text);

} // namespace quorvel::gui
