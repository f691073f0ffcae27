#pragma once

#include <functional>
#include <vector>

#include <QString>
#include <QWidget>

#include "core/document/edit_history.h"
#include "gui/evaluation/column_fit.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollArea;
class QSplitter;
class QTableView;

namespace quorvel {
class CKuoberuDoc;
}

namespace quorvel::gui {

class ToolPrompts;
class VariantsChartWidget;
class VariantsTableModel;

// "比較一覧": every registered building against a base chosen in a list, as a sortable table and a
// bar chart beside it, with the gain or loss in yen once a land price is typed, and each building's
// own 形態率 and solid angle ("—" for a building without a camera). A window of its own
// beside the drawing, owned by the main window; it follows the document through its history, so a
// registration, an undo or redo, New and Open show at once. "CSV保存" writes the table as shown.
//
// No cell is ever cut at the table's edge: the table takes the width its columns need first, and
// the chart the rest beside it, or below it when too little is left; every column stays in sight,
// and one that still cannot have its width is shortened with "…" (texts first, numbers last).
class CVariantsWnd final : public QWidget {
    Q_OBJECT
public:
    // `doc` must outlive the window; `prompts` (asked where to save) and `documentName` (the file
    // name the CSV's suggested name begins with) may be null.
    CVariantsWnd(CKuoberuDoc& doc, ToolPrompts* prompts, std::function<QString()> documentName, QWidget* owner);
    ~CVariantsWnd() override;

    const VariantsTableModel& Model() const { return *m_model; }
    // The note under the table: why marked rows mean little, or why a price was not taken.
    QString NoteText() const;

    // Rebuilds the table from the document's buildings, keeping the base by position when it is
    // still there (else the first building), the price and the sort order.
    void Refresh();
    // "CSV保存": asks where, then writes the table in the order shown.
    void OnSaveCsv();

private:
    void FillBaseList();
    // The sort chooser names the columns shown now and the order the table is sorted in.
    void FillSortChooser();
    // Sorts by what the sort chooser says: the keyboard's way to the headings.
    void SortAsChosen();
    // The sorted heading shows its arrow; none before the first sort or when its column is gone.
    void ShowSortIndicator();
    // What each column asks for (see FitColumnWidths): worked out from every row when the table or
    // its sorting changes, and kept for resizing.
    std::vector<ColumnWant> ColumnWants() const;
    // Sizes the columns to the table's visible width (see FitColumnWidths).
    void FitColumns();
    // Gives the table the width its columns want and the chart the rest, beside it when that leaves
    // the chart room enough, else below it.
    void ArrangeTableAndChart();
    bool eventFilter(QObject* watched, QEvent* event) override;

    CKuoberuDoc& m_doc;
    ToolPrompts* m_pPrompts;
    std::function<QString()> m_fnDocumentName;
    EditHistory::ListenerId m_historyListener = 0;
    QComboBox* m_comboBase = nullptr;
    QLineEdit* m_editPrice = nullptr;
    QPushButton* m_buttonCsv = nullptr;
    QTableView* m_table = nullptr;
    QComboBox* m_comboSort = nullptr;
    QCheckBox* m_checkDescending = nullptr;
    VariantsTableModel* m_model = nullptr;
    VariantsChartWidget* m_chart = nullptr;
    QScrollArea* m_chartArea = nullptr;
    QSplitter* m_splitter = nullptr;
    std::vector<ColumnWant> m_columnWants;
    QLabel* m_staticNote = nullptr;
    QLabel* m_staticPriceNote = nullptr;
};

} // namespace quorvel::gui
