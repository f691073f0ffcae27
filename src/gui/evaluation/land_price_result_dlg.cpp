#include "gui/evaluation/land_price_result_dlg.h"

#include <algorithm>

#include <QComboBox>
#include <QDate>
#include <QFileInfo>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionButton>

#include "core/evaluation/building_form_factor.h"
#include "core/evaluation/sky_diagram.h"
#include "gui/common/dialog_units.h"
#include "gui/evaluation/building_list.h"
#include "gui/evaluation/spectrum_dlg.h"
#include "gui/tools/tool_prompts.h"
#include "render/report_variants.h"

namespace quorvel::gui {

namespace {

const QString kGraphSuffix = QStringLiteral("のスペクトル分布表示");

// A graph button says which building's graph it opens. A name too long for the button gives way
// in the middle, never the words after it; screen readers and the tooltip have the whole text.
void ShowGraphButton(QPushButton& button, const QString& name)
{
    const QString whole = name + kGraphSuffix;
    QStyleOptionButton option;
    option.initFrom(&button);
    const int frame = button.style()->sizeFromContents(QStyle::CT_PushButton, &option, QSize(0, 0), &button).width();
    const QFontMetrics metrics(button.font());
    const int room = button.width() - frame;
    button.setText(metrics.horizontalAdvance(whole) <= room
            ? whole
            : metrics.elidedText(name, Qt::ElideMiddle, std::max(room - metrics.horizontalAdvance(kGraphSuffix), 0)) +
                kGraphSuffix);
    button.setAccessibleName(whole);
    button.setToolTip(whole);
}

QString FromUtf8(std::string_view text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// The first entry whose text begins with `name`, letters compared without regard to case.
int FirstEntryBeginningWith(const QComboBox& combo, const QString& name)
{
    for (int i = 0; i < combo.count(); ++i) {
        if (combo.itemText(i).startsWith(name, Qt::CaseInsensitive))
            return i;
    }
    return -1;
}

// What each control of the window is; they differ in how they are made.
enum class Control {
    DefaultButton, // takes Enter wherever the focus is, unless another button has it
    Button,
    PriceBox,
    BuildingList, // a drop-down list with an edit field
    Caption, // a fixed text
    PriceCaption, // the price box's caption, its buddy: Alt and the caption's key reach the box
    Text, // a result text that can be selected and copied
    Note, // the red note on normalisers
    Value, // one line with a building's value, selectable as the texts are
};

struct ControlLayout {
    Control kind;
    // The name tests and screen readers find it by; none for the fixed captions.
    const char* objectName;
    QString text;
    // Dialog units. A list's drop-down reaches below its box; the closed box is one line high.
    QRect units;
    // The accessible name of a box or list; for a text, its description (a screen reader reads a
    // label by its text, the description only says what the text is).
    QString accessible;
    void (CLandPriceResultDlg::*clicked)() = nullptr;
};

// The controls in the order of the window's template, which is also the tab order. Below the
// template's 263 x 271 units, a row for "レポート保存", two lines for the note on normalisers and
// under its right end "すべて再計算": every control of the template keeps its place. Then the
// buildings' 形態率, a line under the efficiency text inside its frame, left building and right
// side by side, and left of "すべて再計算" the note that a value is a lower bound.
const ControlLayout kControls[] = {
    {Control::DefaultButton, "convert1055", QStringLiteral("換算"), {151, 181, 50, 14}, {},
        &CLandPriceResultDlg::OnConvert},
    {Control::PriceBox, "price1010", {}, {15, 183, 106, 12}, QStringLiteral("地所価格")},
    {Control::PriceCaption, nullptr, QStringLiteral("地所価格を入力してください"), {15, 171, 83, 8}, {}},
    {Control::BuildingList, "building1028", {}, {7, 7, 48, 13}, QStringLiteral("左の建造物")},
    {Control::Caption, nullptr, QStringLiteral("と"), {59, 10, 10, 10}, {}},
    {Control::BuildingList, "building1029", {}, {69, 7, 48, 13}, QStringLiteral("右の建造物")},
    {Control::Caption, nullptr, QStringLiteral("のクオベル効率を表示します"), {118, 10, 84, 8}, {}},
    {Control::Text, "result1060", {}, {17, 42, 228, 92}, QStringLiteral("クオベル効率")},
    {Control::Text, "priceResult1061", {}, {22, 211, 219, 22}, QStringLiteral("地価換算")},
    {Control::Caption, nullptr, QStringLiteral("円"), {124, 185, 8, 8}, {}},
    {Control::Button, "show1063", QStringLiteral("表示"), {207, 7, 36, 14}, {}, &CLandPriceResultDlg::OnShowEfficiency},
    {Control::Button, "graph1066", QStringLiteral("グラフ表示"), {7, 250, 122, 14}, {}, &CLandPriceResultDlg::OnGraph1},
    {Control::Button, "graph1067", QStringLiteral("グラフ表示"), {134, 250, 122, 14}, {},
        &CLandPriceResultDlg::OnGraph2},
    {Control::Button, "saveReport", QStringLiteral("レポート保存"), {7, 268, 249, 14}, {},
        &CLandPriceResultDlg::OnSaveReport},
    {Control::Note, "normaliserWarning", {}, {7, 286, 249, 18}, QStringLiteral("注意")},
    {Control::Button, "recomputeAll", QStringLiteral("すべて再計算"), {186, 306, 70, 14}, {},
        &CLandPriceResultDlg::OnRecompute},
    {Control::Value, "formFactor1", {}, {17, 135, 112, 11}, QStringLiteral("左の建造物の形態率")},
    {Control::Value, "formFactor2", {}, {133, 135, 112, 11}, QStringLiteral("右の建造物の形態率")},
    {Control::Note, "formFactorNote", {}, {7, 305, 175, 19}, QStringLiteral("形態率の注意")},
};
constexpr QSize kWindowUnits(263, 325);
// The frames of the template, made first so that they lie under the controls and never catch
// their clicks.
constexpr QRect kFrames[] = {{7, 23, 249, 125}, {7, 157, 249, 88}, {10, 200, 242, 41}};

QLabel* MakeLabel(QWidget* parent, const QString& text)
{
    auto* label = new QLabel(text, parent);
    // Building names are the user's: "<b>案</b>" is shown as typed, never as markup.
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    return label;
}

// Makes the control `layout` describes; `buddy` is the last price box made, for its caption.
QWidget* MakeControl(CLandPriceResultDlg* dialog, const ControlLayout& layout, QWidget* buddy)
{
    switch (layout.kind) {
    case Control::DefaultButton:
    case Control::Button: {
        // Every button takes Enter while it has the focus, as a dialog's buttons do.
        auto* button = new QPushButton(layout.text, dialog);
        button->setDefault(layout.kind == Control::DefaultButton);
        QObject::connect(button, &QPushButton::clicked, dialog, layout.clicked);
        return button;
    }
    case Control::PriceBox: {
        auto* box = new QLineEdit(dialog);
        box->setAccessibleName(layout.accessible);
        return box;
    }
    case Control::BuildingList: {
        auto* list = new BuildingList(dialog);
        list->setAccessibleName(layout.accessible);
        return list;
    }
    case Control::Caption:
        return MakeLabel(dialog, layout.text);
    case Control::PriceCaption: {
        QLabel* caption = MakeLabel(dialog, layout.text);
        caption->setBuddy(buddy);
        return caption;
    }
    case Control::Text: {
        QLabel* text = MakeLabel(dialog, layout.text);
        text->setAccessibleDescription(layout.accessible);
        text->setWordWrap(true);
        text->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
        return text;
    }
    case Control::Value: {
        QLabel* value = MakeLabel(dialog, layout.text);
        value->setAccessibleDescription(layout.accessible);
        value->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
        return value;
    }
    case Control::Note: {
        QLabel* note = MakeLabel(dialog, layout.text);
        note->setAccessibleDescription(layout.accessible);
        note->setWordWrap(true);
        QPalette red = note->palette();
        red.setColor(QPalette::WindowText, render::kWarningInk);
        note->setPalette(red);
        return note;
    }
    }
    return nullptr;
}

} // namespace

CLandPriceResultDlg::CLandPriceResultDlg(QWidget* owner) :
    QDialog(owner,
        Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
            Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setModal(false);
    setProperty(kClosesWithDocument, true);
    setWindowTitle(QStringLiteral("地価換算結果"));
    setFont(DialogFont());
    const DialogUnits du(font());
    for (const QRect& frame : kFrames)
        m_placed.push_back({new QGroupBox(this), frame});

    QWidget* priceBox = nullptr;
    for (const ControlLayout& layout : kControls) {
        QWidget* control = MakeControl(this, layout, priceBox);
        if (layout.objectName != nullptr)
            control->setObjectName(QLatin1String(layout.objectName));
        m_placed.push_back({control, layout.units});
        if (layout.kind == Control::PriceBox)
            priceBox = control;
    }
    m_editPrice = findChild<QLineEdit*>(QStringLiteral("price1010"));
    m_comboBuilding1 = findChild<QComboBox*>(QStringLiteral("building1028"));
    m_comboBuilding2 = findChild<QComboBox*>(QStringLiteral("building1029"));
    m_staticResult = findChild<QLabel*>(QStringLiteral("result1060"));
    m_staticPriceResult = findChild<QLabel*>(QStringLiteral("priceResult1061"));
    m_staticWarning = findChild<QLabel*>(QStringLiteral("normaliserWarning"));
    m_buttonGraph1 = findChild<QPushButton*>(QStringLiteral("graph1066"));
    m_buttonGraph2 = findChild<QPushButton*>(QStringLiteral("graph1067"));
    m_buttonRecompute = findChild<QPushButton*>(QStringLiteral("recomputeAll"));
    m_staticFormFactor1 = findChild<QLabel*>(QStringLiteral("formFactor1"));
    m_staticFormFactor2 = findChild<QLabel*>(QStringLiteral("formFactor2"));
    m_staticFormFactorNote = findChild<QLabel*>(QStringLiteral("formFactorNote"));
    connect(m_comboBuilding1, &QComboBox::activated, this, &CLandPriceResultDlg::OnSelChangeBuilding1);
    connect(m_comboBuilding2, &QComboBox::activated, this, &CLandPriceResultDlg::OnSelChangeBuilding2);

    PushMembers();
}

void CLandPriceResultDlg::FitTexts()
{
    const DialogUnits du(font());
    // What each wrapped text needs beyond its box, and where its box lies in dialog units. Long
    // building names wrap the sentences onto more lines than the box was drawn for: the box and
    // the frames around it grow by what is missing and everything below moves down by as much, so
    // that no line, and no number in it, is cut off.
    struct Growth {
        QRect units;
        int extra = 0;
    };
    std::vector<Growth> growths;
    for (QLabel* text : {m_staticResult, m_staticPriceResult}) {
        const auto placed = std::find_if(
            m_placed.begin(), m_placed.end(), [text](const PlacedControl& each) { return each.widget == text; });
        const QRect box = du.Rect(placed->units.x(), placed->units.y(), placed->units.width(), placed->units.height());
        growths.push_back({placed->units, std::max(0, text->heightForWidth(box.width()) - box.height())});
    }
    int total = 0;
    for (const Growth& growth : growths)
        total += growth.extra;
    for (const PlacedControl& placed : m_placed) {
        const QRect& units = placed.units;
        QRect rect = du.Rect(units.x(), units.y(), units.width(), units.height());
        for (const Growth& growth : growths) {
            const int end = growth.units.y() + growth.units.height();
            if (units.y() >= end)
                rect.translate(0, growth.extra);
            else if (units.y() <= growth.units.y() && units.y() + units.height() >= end)
                rect.setHeight(rect.height() + growth.extra);
        }
        placed.widget->setGeometry(rect);
    }
    setFixedSize(du.Size(kWindowUnits.width(), kWindowUnits.height()) + QSize(0, total));
}

void CLandPriceResultDlg::FillBuildings(const CKuoberuDoc::RegisteredList& buildings)
{
    if (buildings.size() < 2) {
        close();
        return;
    }
    m_pBuildings = &buildings;
    for (const auto& building : buildings) {
        m_comboBuilding1->addItem(QString::fromStdString(building->GetNameUtf8()));
        m_comboBuilding2->addItem(QString::fromStdString(building->GetNameUtf8()));
    }
    m_comboBuilding1->setCurrentIndex(0);
    m_comboBuilding2->setCurrentIndex(1);
    OnSelChangeBuilding1(0);
    OnSelChangeBuilding2(1);
}

void CLandPriceResultDlg::OnSelChangeBuilding1(int index)
{
    m_strName1 = m_comboBuilding1->itemText(index);
    ShowGraphButton(*m_buttonGraph1, m_strName1);
    ShowFormFactors();
}

void CLandPriceResultDlg::OnSelChangeBuilding2(int index)
{
    m_strName2 = m_comboBuilding2->itemText(index);
    ShowGraphButton(*m_buttonGraph2, m_strName2);
    ShowFormFactors();
}

void CLandPriceResultDlg::ShowTexts()
{
    m_staticResult->setText(m_strResult);
    m_staticPriceResult->setText(m_strPriceResult);
    m_staticWarning->setText(m_strWarning);
    // The way out of the note is offered only with it.
    m_buttonRecompute->setVisible(!m_strWarning.isEmpty());
    FitTexts();
    ShowFormFactors();
}

void CLandPriceResultDlg::ShowFormFactors()
{
    bool lowerBound = false;
    for (const auto& [combo, label] :
        {std::pair{m_comboBuilding1, m_staticFormFactor1}, std::pair{m_comboBuilding2, m_staticFormFactor2}}) {
        const int position = combo->currentIndex();
        if (m_pBuildings == nullptr || position < 0 || static_cast<std::size_t>(position) >= m_pBuildings->size()) {
            label->clear();
            label->setAccessibleName(QString());
            continue;
        }
        const NSResultRecode& building = *(*m_pBuildings)[static_cast<std::size_t>(position)];
        const std::optional<FormFactor>& value = building.GetFormFactor();
        const QString name = FromUtf8(building.GetNameUtf8());
        const QString said = QStringLiteral(" の形態率: ") + FromUtf8(FormFactorPercentText(value));
        // A long name gives way, never the number: it is shortened to what the line leaves it.
        const QFontMetrics metrics(label->font());
        const int room = label->width() - metrics.horizontalAdvance(said);
        label->setText(metrics.elidedText(name, Qt::ElideMiddle, std::max(room, 0)) + said);
        label->setAccessibleName(name + said);
        const bool cut = HasFormFactor(value) && value->touchesTop;
        label->setToolTip(cut ? name + said + QLatin1Char('\n') + QString::fromUtf8(kTopEdgeWarning) : name + said);
        lowerBound = lowerBound || cut;
    }
    m_staticFormFactorNote->setText(lowerBound ? QString::fromUtf8(kTopEdgeWarning) : QString());
}

void CLandPriceResultDlg::PushMembers()
{
    ShowTexts();
    m_editPrice->setText(m_strPrice);
    // Each list keeps the entry chosen in it. Selecting by the remembered name instead would move
    // a list whose name begins an earlier entry's ("A" after "AB") to that other building.
    for (const auto& [combo, name] :
        {std::pair{m_comboBuilding1, m_strName1}, std::pair{m_comboBuilding2, m_strName2}}) {
        const int entry = combo->currentIndex();
        combo->setEditText(entry >= 0 ? combo->itemText(entry) : name);
        // A name longer than the box shows from its beginning, as the list shows it.
        if (QLineEdit* edit = combo->lineEdit())
            edit->setCursorPosition(0);
    }
}

std::optional<int> CLandPriceResultDlg::ChosenPosition(QComboBox* combo, QString& name, QPushButton* graph)
{
    const int selected = combo->currentIndex();
    const QString shown = combo->currentText();
    int position = selected;
    if (selected < 0 || combo->itemText(selected) != shown) {
        // Typed into the edit field: taken as if the user had chosen the entry it begins.
        position = FirstEntryBeginningWith(*combo, shown);
        if (position < 0)
            return std::nullopt;
        combo->setCurrentIndex(position);
        name = combo->itemText(position);
        ShowGraphButton(*graph, name);
    }
    if (m_pBuildings == nullptr || static_cast<std::size_t>(position) >= m_pBuildings->size())
        return std::nullopt;
    return position;
}

std::optional<std::pair<int, int>> CLandPriceResultDlg::ChosenPositions(QString& area)
{
    const std::optional<int> first = ChosenPosition(m_comboBuilding1, m_strName1, m_buttonGraph1);
    const std::optional<int> second = ChosenPosition(m_comboBuilding2, m_strName2, m_buttonGraph2);
    if (!first || !second) {
        area = kChooseFromListMessage;
        ShowTexts();
        return std::nullopt;
    }
    return std::pair(*first, *second);
}

BuildingComparison CLandPriceResultDlg::Compare(
    std::pair<int, int> positions, std::optional<std::string_view> typedPrice) const
{
    const auto& buildings = *m_pBuildings;
    return CompareBuildings(*buildings[positions.first], *buildings[positions.second], typedPrice);
}

void CLandPriceResultDlg::OnShowEfficiency()
{
    RefreshEfficiency();
}

std::optional<std::pair<int, int>> CLandPriceResultDlg::RefreshEfficiency()
{
    // Whatever the outcome, a note about buildings no longer shown would mislead.
    m_strWarning.clear();
    m_shownPair.reset();
    const std::optional<std::pair<int, int>> positions = ChosenPositions(m_strResult);
    if (!positions)
        return std::nullopt;
    const BuildingComparison comparison = Compare(*positions);
    m_strResult = FromUtf8(comparison.efficiencyText);
    m_strWarning = FromUtf8(comparison.warning);
    PushMembers();
    if (comparison.sameBuilding)
        return std::nullopt;
    m_shownPair = positions;
    return positions;
}

void CLandPriceResultDlg::OnConvert()
{
    m_convertedPair.reset();
    const std::optional<std::pair<int, int>> positions = ChosenPositions(m_strPriceResult);
    if (!positions)
        return;
    const QString typed = m_editPrice->text();
    const BuildingComparison comparison = Compare(*positions, typed.toStdString());
    m_strPriceResult = FromUtf8(comparison.priceText);
    // The same entry on both sides is refused before the price is read: the box keeps showing
    // what it showed.
    if (!comparison.sameBuilding) {
        m_nPrice = comparison.price;
        // A converted price shows as the plain number; a refused one stays as typed, to be mended.
        m_strPrice = comparison.priceReading == LandPriceReading::Converted ? QString::number(m_nPrice) : typed;
        m_convertedPair = positions;
    }
    PushMembers();
}

void CLandPriceResultDlg::OpenGraph(QComboBox* combo, QString& name, QPushButton* graph)
{
    const std::optional<int> position = ChosenPosition(combo, name, graph);
    if (!position) {
        m_strResult = kChooseFromListMessage;
        ShowTexts();
        return;
    }
    CSpectrumDlg* window = CSpectrumDlg::Open(*(*m_pBuildings)[*position], this);
    // Captioned with the entry it shows, whatever was typed to find it.
    window->setWindowTitle(combo->itemText(*position));
    window->SetPrompts(m_pPrompts);
}

void CLandPriceResultDlg::OnGraph1()
{
    OpenGraph(m_comboBuilding1, m_strName1, m_buttonGraph1);
}

void CLandPriceResultDlg::OnGraph2()
{
    OpenGraph(m_comboBuilding2, m_strName2, m_buttonGraph2);
}

void CLandPriceResultDlg::OnRecompute()
{
    if (m_fnRecompute)
        m_fnRecompute();
}

void CLandPriceResultDlg::OnBuildingsChanged()
{
    // A pair whose building is gone (its registration undone) keeps the texts it had.
    const auto present = [this](const std::optional<std::pair<int, int>>& pair) {
        return pair && m_pBuildings != nullptr &&
            static_cast<std::size_t>(std::max(pair->first, pair->second)) < m_pBuildings->size();
    };
    if (present(m_shownPair)) {
        const BuildingComparison comparison = Compare(*m_shownPair);
        m_strResult = FromUtf8(comparison.efficiencyText);
        m_strWarning = FromUtf8(comparison.warning);
    }
    if (present(m_convertedPair))
        m_strPriceResult = FromUtf8(Compare(*m_convertedPair, std::to_string(m_nPrice)).priceText);
    ShowTexts();
}

void CLandPriceResultDlg::SetReportSource(ToolPrompts* prompts, std::function<render::ReportBackdrop()> backdrop)
{
    m_pPrompts = prompts;
    m_fnBackdrop = std::move(backdrop);
}

void CLandPriceResultDlg::OnSaveReport()
{
    // The report holds what the window shows: the efficiency of the chosen pair, and the land price
    // of the last converted price, as "表示" and "換算" would show them now.
    const std::optional<std::pair<int, int>> positions = RefreshEfficiency();
    if (!positions)
        return;
    if (m_nPrice != 0) {
        m_strPriceResult = FromUtf8(Compare(*positions, std::to_string(m_nPrice)).priceText);
        PushMembers();
    }

    render::ReportContent content;
    if (m_fnBackdrop)
        content.backdrop = m_fnBackdrop();
    const QString stem = content.backdrop.documentName.isEmpty()
        ? QString()
        : QFileInfo(content.backdrop.documentName).completeBaseName() + QStringLiteral("-");
    // Nobody to ask where (a window opened without prompts, as only tests open one): nothing is saved.
    if (m_pPrompts == nullptr)
        return;
    const std::optional<QString> chosen =
        m_pPrompts->AskReportPath(stem + m_strName1 + QStringLiteral("と") + m_strName2 + QStringLiteral(".pdf"));
    if (!chosen)
        return;
    // Written under the name the dialog gave: it added ".pdf" to a name typed without an extension
    // before it asked about replacing the file.
    const QString& path = *chosen;

    content.date = QDate::currentDate();
    content.left = (*m_pBuildings)[positions->first].get();
    content.right = (*m_pBuildings)[positions->second].get();
    content.efficiencyText = m_strResult;
    if (m_nPrice != 0)
        content.priceText = m_strPriceResult;
    content.warning = m_strWarning;
    content.variants = render::ReportVariants(
        *m_pBuildings, content.left, m_nPrice != 0 ? std::optional<int32_t>(m_nPrice) : std::nullopt);
    const QString problem = render::WriteReport(path, content);
    if (!problem.isEmpty())
        m_pPrompts->ShowMessage(QStringLiteral("レポートを保存できませんでした。\n%1\n%2").arg(path, problem));
}

} // namespace quorvel::gui
