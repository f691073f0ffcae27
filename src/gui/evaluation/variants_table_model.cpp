/*
 * Presents a VariantsTable through Qt's item model interface and remembers how it was last sorted.
 * The sort key is kept as a VariantsColumn rather than a section number, so it still means the
 * same column when a new table has other columns: SetTable sorts the new table by it, and
 * SortSection looks up where it now stands. Cells and headings are read from the table at each
 * request, while sort reorders the table itself.
 */
#include "gui/evaluation/variants_table_model.h"

#include <algorithm>

#include <QColor>
#include <QFont>

#include "core/evaluation/sky_diagram.h"
#include "render/report_writer.h"

namespace quorvel::gui {

QString ToQString(const std::string& text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

void VariantsTableModel::SetTable(VariantsTable table)
{
    beginResetModel();
    m_table = std::move(table);
    // Done inside the reset, so views see the new table only in its final order.
    if (m_sortColumn)
        m_table.Sort(*m_sortColumn, m_ascending);
    endResetModel();
}

int VariantsTableModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(m_table.Rows().size());
}

int VariantsTableModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(m_table.Columns().size());
}

QVariant VariantsTableModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount() || index.column() >= columnCount())
        return {};
    const VariantsRow& row = m_table.Rows()[static_cast<std::size_t>(index.row())];
    const VariantsColumn column = m_table.Columns()[static_cast<std::size_t>(index.column())];
    switch (role) {
    case Qt::DisplayRole:
        return ToQString(VariantsTable::CellText(row, column));
    case Qt::TextAlignmentRole:
        return column == VariantsColumn::Name || column == VariantsColumn::Note
            ? QVariant(Qt::AlignLeft | Qt::AlignVCenter)
            : QVariant(Qt::AlignRight | Qt::AlignVCenter);
    case Qt::FontRole:
        if (row.isBase) {
            QFont bold;
            bold.setBold(true);
            return bold;
        }
        return {};
    case Qt::ForegroundRole:
        return row.mixedNormaliser ? QVariant(render::kWarningInk) : QVariant();
    case Qt::ToolTipRole:
        // The first reason that applies wins. A base row whose skyTouchesTop is set shows the top
        // edge warning in these two columns and the base text in its other cells.
        if ((column == VariantsColumn::FormFactor || column == VariantsColumn::SolidAngle) && row.skyTouchesTop)
            return QString::fromUtf8(kTopEdgeWarning);
        if (row.isBase)
            return QStringLiteral("基準の建造物");
        if (row.uncomparableReason)
            return ToQString(*row.uncomparableReason);
        if (row.mixedNormaliser)
            return ToQString(std::string(kMixedNormaliserReason));
        return {};
    default:
        return {};
    }
}

QVariant VariantsTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // A heading too narrow for its text is shortened with "…": its tooltip says it whole.
    if ((role != Qt::DisplayRole && role != Qt::ToolTipRole) || orientation != Qt::Horizontal || section < 0 ||
        section >= columnCount())
        return QAbstractTableModel::headerData(section, orientation, role);
    return ToQString(VariantsTable::HeaderText(m_table.Columns()[static_cast<std::size_t>(section)]));
}

std::optional<int> VariantsTableModel::SortSection() const
{
    if (!m_sortColumn)
        return std::nullopt;
    const auto& columns = m_table.Columns();
    const auto found = std::find(columns.begin(), columns.end(), *m_sortColumn);
    return found == columns.end() ? std::nullopt : std::optional<int>(static_cast<int>(found - columns.begin()));
}

void VariantsTableModel::sort(int column, Qt::SortOrder order)
{
    // Qt passes -1 to ask for no sorting; that leaves both the order and the remembered column as
    // they are.
    if (column < 0 || column >= columnCount())
        return;
    // Has to come before the persistent indexes are read, because a selection model may create
    // more of them in answer to this signal.
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    m_sortColumn = m_table.Columns()[static_cast<std::size_t>(column)];
    m_ascending = order == Qt::AscendingOrder;
    // The view's selection and current cell stay on their buildings: rows are known by position.
    const QModelIndexList before = persistentIndexList();
    std::vector<int> positions;
    for (const QModelIndex& index : before)
        positions.push_back(m_table.Rows()[static_cast<std::size_t>(index.row())].position);
    m_table.Sort(*m_sortColumn, m_ascending);
    // Maps each building's position to its new row; the extra element leaves room for a position
    // equal to the row count. If the sorted rows carry positions 3, 1, 2, rowOf becomes 0, 1, 2,
    // 0, and an index that stood on position 3 moves to row 0.
    std::vector<int> rowOf(m_table.Rows().size() + 1, 0);
    for (std::size_t i = 0; i < m_table.Rows().size(); ++i)
        rowOf[static_cast<std::size_t>(m_table.Rows()[i].position)] = static_cast<int>(i);
    QModelIndexList after;
    for (qsizetype i = 0; i < before.size(); ++i)
        after << index(rowOf[static_cast<std::size_t>(positions[static_cast<std::size_t>(i)])], before[i].column());
    // Both lists must run in parallel, entry for entry, and the change must be made before
    // layoutChanged tells the views to use their indexes again.
    changePersistentIndexList(before, after);
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

} // namespace quorvel::gui
