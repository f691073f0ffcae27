#pragma once

#include <functional>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include <QDialog>
#include <QRect>
#include <QString>

#include "core/document/kuoberu_doc.h"
#include "core/evaluation/building_comparison.h"
#include "gui/tools/tool_prompts.h"
#include "render/report_writer.h"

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
// document's registered buildings are discarded (ComparisonWindows closes every window marked with
// kClosesWithDocument).
//
// Members are pushed to the controls at the end of every action, as the program always did: the
// price box shows the last converted price (the plain number, however it was typed), or, when
// "換算" refused what was typed (no price, 0 or below, beyond 32 bits), the text as typed. Each list
// keeps the entry chosen in it; a name typed into its edit field is taken, once, as the first entry
// whose text begins with it (letters compared without regard to case); Space opens the list (see
// BuildingList). The texts are plain text and are read out by screen readers as shown.
//
// Beyond the program's original window: a red note under the texts when the two buildings were
// registered under different normalisers, with "すべて再計算" beside it as the way out,
// "レポート保存", which writes the comparison as a PDF, and the 形態率 of the building chosen in
// each list under the efficiency text ("—" for one without a camera; "≥" and a red note where the
// photograph's top edge cut a building off), read out by screen readers with the name whole.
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
    // "レポート保存": shows the efficiency of the chosen pair (and its land price, when a price has
    // been converted), asks where to save, and writes the report of what the window then shows.
    void OnSaveReport();
    // "すべて再計算", shown beside the note on normalisers: evaluates every registered building
    // again in this run through the function given to SetRecompute.
    void OnRecompute();
    // The buildings' values changed (re-evaluated, or that undone): the texts shown for a pair are
    // worded again from the values as they are now. Texts not yet asked for stay empty.
    void OnBuildingsChanged();
    void SetRecompute(std::function<void()> recompute) { m_fnRecompute = std::move(recompute); }

    // Who is asked for file names and told of failures (and passes that on to the graph windows);
    // `backdrop` gives the document's name and its buildings' photographs when a report is
    // written. Both must outlive the window. Until this is called the window knows no document and
    // has nobody to ask, so neither it nor its graphs save anything.
    void SetReportSource(ToolPrompts* prompts, std::function<render::ReportBackdrop()> backdrop);

    // What the window shows, for tests and for the report.
    const QString& ResultText() const { return m_strResult; }
    const QString& PriceResultText() const { return m_strPriceResult; }
    // The note under the texts; empty when the buildings share a normaliser.
    const QString& WarningText() const { return m_strWarning; }
    int Price() const { return m_nPrice; }

private:
    // Shows every member in its control.
    void PushMembers();
    // Shows the three texts in their statics, leaving the price box and the lists as they are. The
    // texts are set only through their members, and shown only here.
    void ShowTexts();
    // Shows the 形態率 of the building chosen in each list as it is now.
    void ShowFormFactors();
    // Lays the controls out, the window a little taller than its template where a text needs more
    // lines than its box holds.
    void FitTexts();
    // The position chosen in a list: its selected entry, or, when the user typed into its edit
    // field, the first entry whose text begins with the typed text, which then becomes the selected
    // one. Nothing when no entry matches.
    std::optional<int> ChosenPosition(QComboBox* combo, QString& name, QPushButton* graph);
    // Both positions; on failure `area` (one of the text members) gets the message and nothing else
    // changes.
    std::optional<std::pair<int, int>> ChosenPositions(QString& area);
    // The comparison of the two positions, with `typedPrice` read when given.
    BuildingComparison Compare(std::pair<int, int> positions, std::optional<std::string_view> typedPrice = {}) const;
    void OpenGraph(QComboBox* combo, QString& name, QPushButton* graph);
    // What "表示" does: the chosen pair's efficiency (and the note, where it applies), or the
    // message why there is none. The pair when both sides were chosen and differ.
    std::optional<std::pair<int, int>> RefreshEfficiency();

    // The members the program's window had, in its order.
    QLineEdit* m_editPrice = nullptr;
    QComboBox* m_comboBuilding2 = nullptr;
    QComboBox* m_comboBuilding1 = nullptr;
    QString m_strName1;
    QString m_strName2;
    QString m_strResult;
    QString m_strPriceResult;
    int m_nPrice = 0;
    const CKuoberuDoc::RegisteredList* m_pBuildings = nullptr;
    // What the price box shows when the members are pushed: m_nPrice as converted, or the text the
    // last "換算" refused.
    QString m_strPrice = QStringLiteral("0");

    QString m_strWarning;
    QLabel* m_staticResult = nullptr;
    QLabel* m_staticPriceResult = nullptr;
    QLabel* m_staticWarning = nullptr;
    QPushButton* m_buttonGraph1 = nullptr;
    QPushButton* m_buttonGraph2 = nullptr;
    ToolPrompts* m_pPrompts = nullptr;
    std::function<render::ReportBackdrop()> m_fnBackdrop;
    QPushButton* m_buttonRecompute = nullptr;
    QLabel* m_staticFormFactor1 = nullptr;
    QLabel* m_staticFormFactor2 = nullptr;
    QLabel* m_staticFormFactorNote = nullptr;
    std::function<void()> m_fnRecompute;
    // Every frame and control with its place in the template, in dialog units.
    struct PlacedControl {
        QWidget* widget = nullptr;
        QRect units;
    };
    std::vector<PlacedControl> m_placed;
    // The pairs the efficiency text and the land-price text were last worded for.
    std::optional<std::pair<int, int>> m_shownPair;
    std::optional<std::pair<int, int>> m_convertedPair;
};

// The dynamic property that marks a window showing the document's registered buildings.
inline constexpr const char* kClosesWithDocument = "quorvelClosesWithDocument";

} // namespace quorvel::gui
