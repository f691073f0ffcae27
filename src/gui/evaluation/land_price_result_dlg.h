#pragma once

#include <optional>

#include <QDialog>
#include <QString>

#include "core/document/kuoberu_doc.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace quorvel::gui {

// Shown when a list's edit field holds text that begins no entry's name.
inline const QString kChooseFromListMessage = QStringLiteral("建造物を一覧から選択してください。");

// "地価換算結果": two registered buildings side by side. "表示" words how much more or less
// oppressive the right one looks than the left, how much farther away and how much larger its site
// seems; "換算" turns that into a gain or loss on the land price typed in; the two graph buttons
// open the spectrum of the building chosen on their side. Modeless and owned by the main window,
// which stays usable; deleted when closed, together with its graph windows. It closes when the
// document's registered buildings are discarded (the view closes every window marked with
// kClosesWithDocument).
//
// Members are pushed to the controls at the end of every action, as the program always did: the
// price box shows the last converted price, each list selects the first entry whose text begins
// with its remembered name (letters compared without regard to case).
class CLandPriceResultDlg final : public QDialog {
    Q_OBJECT
public:
    explicit CLandPriceResultDlg(QWidget* owner);

    // Lists the buildings in both boxes, the first on the left and the second on the right. The
    // buildings are looked up by position in `buildings` at every action; buildings registered later
    // are not added. Fewer than two: the window closes at once.
    void FillBuildings(const CKuoberuDoc::RegisteredList& buildings);

    void OnSelChangeBuilding1(int index);
    void OnSelChangeBuilding2(int index);
    void OnShowEfficiency();
    void OnConvert();
    void OnGraph1();
    void OnGraph2();

    // What the window shows, for tests and for the report.
    const QString& ResultText() const { return m_strResult; }
    const QString& PriceResultText() const { return m_strPriceResult; }
    int Price() const { return m_nPrice; }

private:
    // Shows every member in its control.
    void PushMembers();
    // The position chosen in a list: its selected entry, or, when the user typed into its edit
    // field, the first entry whose text begins with the typed text, which then becomes the selected
    // one. Nothing when no entry matches.
    std::optional<int> ChosenPosition(QComboBox* combo, QString& name, QPushButton* graph);
    // Both positions; on failure `area` gets the message and nothing else changes.
    bool ChosenPositions(int& left, int& right, QString& area, QLabel* areaLabel);
    void OpenGraph(QComboBox* combo, QString& name, QPushButton* graph);

    QLineEdit* m_editPrice = nullptr;
    QComboBox* m_comboBuilding2 = nullptr;
    QComboBox* m_comboBuilding1 = nullptr;
    QString m_strName1;
    QString m_strName2;
    QString m_strResult;
    QString m_strPriceResult;
    int m_nPrice = 0;
    const CKuoberuDoc::RegisteredList* m_pBuildings = nullptr;

    QLabel* m_result = nullptr;
    QLabel* m_priceResult = nullptr;
    QPushButton* m_graph1 = nullptr;
    QPushButton* m_graph2 = nullptr;
};

// The dynamic property that marks a window showing the document's registered buildings.
inline constexpr const char* kClosesWithDocument = "quorvelClosesWithDocument";

} // namespace quorvel::gui
