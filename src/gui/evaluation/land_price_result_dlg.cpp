#include "gui/evaluation/land_price_result_dlg.h"

#include <QComboBox>
#include <QDate>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "core/evaluation/normaliser_check.h"
#include "core/evaluation/result_texts.h"
#include "core/model/cp932.h"
#include "gui/common/dialog_units.h"
#include "gui/evaluation/spectrum_dlg.h"
#include "gui/tools/tool_prompts.h"
#include "gui/view/dialog_prompts.h"

namespace quorvel::gui {

namespace {

const QString kGraphSuffix = QStringLiteral("のスペクトル分布表示");
const QColor kWarningColour(192, 0, 0);

QString NameOf(const NSResultRecode& building)
{
    return QString::fromStdString(cp932::ToUtf8Lossy(building.GetName()));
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

QLabel* MakeStatic(QWidget* parent, const QString& text, const QRect& geometry)
{
    auto* label = new QLabel(text, parent);
    // Building names are the user's: "<b>案</b>" is shown as typed, never as markup.
    label->setTextFormat(Qt::PlainText);
    label->setGeometry(geometry);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    return label;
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
    // The template's 263 x 271 units, and below them a row for "レポート保存" and two lines for the
    // note on normalisers: every control of the template keeps its place.
    setFixedSize(du.Size(263, 309));

    // The frames first, so that they lie under the controls and never catch their clicks.
    for (const QRect& frame : {du.Rect(7, 23, 249, 125), du.Rect(7, 157, 249, 88), du.Rect(10, 200, 242, 41)})
        (new QGroupBox(this))->setGeometry(frame);

    // The controls in the order of the window's template, which is also the tab order. Every button
    // takes Enter while it has the focus (as a dialog's buttons do); otherwise Enter is 換算's.
    auto* convert = new QPushButton(QStringLiteral("換算"), this);
    convert->setObjectName(QStringLiteral("convert1055"));
    convert->setGeometry(du.Rect(151, 181, 50, 14));
    convert->setDefault(true);
    connect(convert, &QPushButton::clicked, this, &CLandPriceResultDlg::OnConvert);

    m_editPrice = new QLineEdit(this);
    m_editPrice->setObjectName(QStringLiteral("price1010"));
    m_editPrice->setGeometry(du.Rect(15, 183, 106, 12));
    m_editPrice->setAccessibleName(QStringLiteral("地所価格"));
    MakeStatic(this, QStringLiteral("地所価格を入力してください"), du.Rect(15, 171, 83, 8))->setBuddy(m_editPrice);

    auto makeCombo = [&](const QString& objectName, const QString& accessibleName, const QRect& geometry) {
        auto* combo = new QComboBox(this);
        combo->setObjectName(objectName);
        combo->setEditable(true);
        combo->setInsertPolicy(QComboBox::NoInsert);
        combo->setAccessibleName(accessibleName);
        // The drop-down list reaches below the box; the closed box is one line high.
        combo->setGeometry(geometry);
        return combo;
    };
    m_comboBuilding1 = makeCombo(QStringLiteral("building1028"), QStringLiteral("左の建造物"), du.Rect(7, 7, 48, 13));
    MakeStatic(this, QStringLiteral("と"), du.Rect(59, 10, 10, 10));
    m_comboBuilding2 = makeCombo(QStringLiteral("building1029"), QStringLiteral("右の建造物"), du.Rect(69, 7, 48, 13));
    MakeStatic(this, QStringLiteral("のクオベル効率を表示します"), du.Rect(118, 10, 84, 8));
    connect(m_comboBuilding1, &QComboBox::activated, this, &CLandPriceResultDlg::OnSelChangeBuilding1);
    connect(m_comboBuilding2, &QComboBox::activated, this, &CLandPriceResultDlg::OnSelChangeBuilding2);

    // The texts can be selected and copied.
    m_result = MakeStatic(this, QString(), du.Rect(17, 42, 228, 92));
    m_result->setObjectName(QStringLiteral("result1060"));
    // A screen reader reads a label by its text; the caption only says what the text is.
    m_result->setAccessibleDescription(QStringLiteral("クオベル効率"));
    m_priceResult = MakeStatic(this, QString(), du.Rect(22, 211, 219, 22));
    m_priceResult->setObjectName(QStringLiteral("priceResult1061"));
    m_priceResult->setAccessibleDescription(QStringLiteral("地価換算"));
    for (QLabel* text : {m_result, m_priceResult}) {
        text->setWordWrap(true);
        text->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    }
    MakeStatic(this, QStringLiteral("円"), du.Rect(124, 185, 8, 8));

    auto* show = new QPushButton(QStringLiteral("表示"), this);
    show->setObjectName(QStringLiteral("show1063"));
    show->setGeometry(du.Rect(207, 7, 36, 14));
    connect(show, &QPushButton::clicked, this, &CLandPriceResultDlg::OnShowEfficiency);

    m_graph1 = new QPushButton(QStringLiteral("グラフ表示"), this);
    m_graph1->setObjectName(QStringLiteral("graph1066"));
    m_graph1->setGeometry(du.Rect(7, 250, 122, 14));
    connect(m_graph1, &QPushButton::clicked, this, &CLandPriceResultDlg::OnGraph1);
    m_graph2 = new QPushButton(QStringLiteral("グラフ表示"), this);
    m_graph2->setObjectName(QStringLiteral("graph1067"));
    m_graph2->setGeometry(du.Rect(134, 250, 122, 14));
    connect(m_graph2, &QPushButton::clicked, this, &CLandPriceResultDlg::OnGraph2);

    auto* report = new QPushButton(QStringLiteral("レポート保存"), this);
    report->setObjectName(QStringLiteral("saveReport"));
    report->setGeometry(du.Rect(7, 268, 249, 14));
    connect(report, &QPushButton::clicked, this, &CLandPriceResultDlg::OnSaveReport);

    m_warning = MakeStatic(this, QString(), du.Rect(7, 286, 249, 18));
    m_warning->setObjectName(QStringLiteral("normaliserWarning"));
    m_warning->setAccessibleDescription(QStringLiteral("注意"));
    m_warning->setWordWrap(true);
    QPalette red = m_warning->palette();
    red.setColor(QPalette::WindowText, kWarningColour);
    m_warning->setPalette(red);

    m_ownPrompts = std::make_unique<DialogPrompts>(this);
    m_prompts = m_ownPrompts.get();

    PushMembers();
}

void CLandPriceResultDlg::FillBuildings(const CKuoberuDoc::RegisteredList& buildings)
{
    if (buildings.size() < 2) {
        close();
        return;
    }
    m_pBuildings = &buildings;
    for (const auto& building : buildings) {
        m_comboBuilding1->addItem(NameOf(*building));
        m_comboBuilding2->addItem(NameOf(*building));
    }
    m_comboBuilding1->setCurrentIndex(0);
    m_comboBuilding2->setCurrentIndex(1);
    OnSelChangeBuilding1(0);
    OnSelChangeBuilding2(1);
}

void CLandPriceResultDlg::OnSelChangeBuilding1(int index)
{
    m_strName1 = m_comboBuilding1->itemText(index);
    m_graph1->setText(m_strName1 + kGraphSuffix);
}

void CLandPriceResultDlg::OnSelChangeBuilding2(int index)
{
    m_strName2 = m_comboBuilding2->itemText(index);
    m_graph2->setText(m_strName2 + kGraphSuffix);
}

void CLandPriceResultDlg::PushMembers()
{
    m_result->setText(m_strResult);
    m_priceResult->setText(m_strPriceResult);
    m_warning->setText(m_strWarning);
    m_editPrice->setText(QString::number(m_nPrice));
    // Each list keeps the entry chosen in it. Selecting by the remembered name instead would move
    // a list whose name begins an earlier entry's ("A" after "AB") to that other building.
    for (const auto& [combo, name] :
        {std::pair{m_comboBuilding1, m_strName1}, std::pair{m_comboBuilding2, m_strName2}}) {
        const int entry = combo->currentIndex();
        combo->setEditText(entry >= 0 ? combo->itemText(entry) : name);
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
        graph->setText(name + kGraphSuffix);
    }
    if (m_pBuildings == nullptr || static_cast<std::size_t>(position) >= m_pBuildings->size())
        return std::nullopt;
    return position;
}

bool CLandPriceResultDlg::ChosenPositions(int& left, int& right, QString& area, QLabel* areaLabel)
{
    const std::optional<int> first = ChosenPosition(m_comboBuilding1, m_strName1, m_graph1);
    const std::optional<int> second = ChosenPosition(m_comboBuilding2, m_strName2, m_graph2);
    if (!first || !second) {
        area = kChooseFromListMessage;
        areaLabel->setText(area);
        return false;
    }
    left = *first;
    right = *second;
    return true;
}

void CLandPriceResultDlg::OnShowEfficiency()
{
    RefreshEfficiency();
}

std::optional<std::pair<int, int>> CLandPriceResultDlg::RefreshEfficiency()
{
    // Whatever the outcome, a note about buildings no longer shown would mislead.
    m_strWarning.clear();
    m_warning->clear();
    int left = 0;
    int right = 0;
    if (!ChosenPositions(left, right, m_strResult, m_result))
        return std::nullopt;
    if (left == right) {
        m_strResult = FromUtf8(kChooseDifferentBuildings);
        PushMembers();
        return std::nullopt;
    }
    ShowEfficiencyOf(left, right);
    PushMembers();
    return std::pair(left, right);
}

void CLandPriceResultDlg::ShowEfficiencyOf(int left, int right)
{
    const auto& buildings = *m_pBuildings;
    m_strResult = FromUtf8(EfficiencyText(*buildings[left], *buildings[right]));
    m_strWarning = HaveDifferentNormalisers(*buildings[left], *buildings[right])
        ? FromUtf8(kDifferentNormalisersWarning)
        : QString();
}

void CLandPriceResultDlg::OnConvert()
{
    int left = 0;
    int right = 0;
    if (!ChosenPositions(left, right, m_strPriceResult, m_priceResult))
        return;
    if (left == right) {
        // Before the price is read: the box keeps showing the last converted price.
        m_strPriceResult = FromUtf8(kChooseDifferentBuildings);
    } else {
        const auto& buildings = *m_pBuildings;
        int32_t price = 0;
        m_strPriceResult =
            FromUtf8(LandPriceText(*buildings[left], *buildings[right], m_editPrice->text().toStdString(), &price));
        m_nPrice = price;
    }
    PushMembers();
}

void CLandPriceResultDlg::OpenGraph(QComboBox* combo, QString& name, QPushButton* graph)
{
    const std::optional<int> position = ChosenPosition(combo, name, graph);
    if (!position) {
        m_strResult = kChooseFromListMessage;
        m_result->setText(m_strResult);
        return;
    }
    CSpectrumDlg* window = CSpectrumDlg::Open(*(*m_pBuildings)[*position], this);
    // Captioned with the entry it shows, whatever was typed to find it.
    window->setWindowTitle(combo->itemText(*position));
    window->SetPrompts(m_prompts);
}

void CLandPriceResultDlg::OnGraph1()
{
    OpenGraph(m_comboBuilding1, m_strName1, m_graph1);
}

void CLandPriceResultDlg::OnGraph2()
{
    OpenGraph(m_comboBuilding2, m_strName2, m_graph2);
}

void CLandPriceResultDlg::SetReportSource(ToolPrompts* prompts, std::function<render::ReportBackdrop()> backdrop)
{
    m_prompts = prompts != nullptr ? prompts : m_ownPrompts.get();
    m_backdrop = std::move(backdrop);
}

ToolPrompts& CLandPriceResultDlg::Prompts()
{
    return *m_prompts;
}

void CLandPriceResultDlg::OnSaveReport()
{
    // The report holds what the window shows: the efficiency of the chosen pair, and the land price
    // of the last converted price, as "表示" and "換算" would show them now.
    const std::optional<std::pair<int, int>> pair = RefreshEfficiency();
    if (!pair)
        return;
    const auto [left, right] = *pair;
    const auto& buildings = *m_pBuildings;
    if (m_nPrice != 0) {
        m_strPriceResult = FromUtf8(LandPriceText(*buildings[left], *buildings[right], std::to_string(m_nPrice)));
        PushMembers();
    }

    render::ReportContent content;
    if (m_backdrop)
        content.backdrop = m_backdrop();
    const QString stem = content.backdrop.documentName.isEmpty()
        ? QString()
        : QFileInfo(content.backdrop.documentName).completeBaseName() + QStringLiteral("-");
    const std::optional<QString> chosen =
        Prompts().AskReportPath(stem + m_strName1 + QStringLiteral("と") + m_strName2 + QStringLiteral(".pdf"));
    if (!chosen)
        return;
    // Written under the name the dialog gave: it added ".pdf" to a name typed without an extension
    // before it asked about replacing the file.
    const QString& path = *chosen;

    content.date = QDate::currentDate();
    content.left = buildings[left].get();
    content.right = buildings[right].get();
    content.efficiencyText = m_strResult;
    if (m_nPrice != 0)
        content.priceText = m_strPriceResult;
    content.warning = m_strWarning;
    const QString problem = render::WriteReport(path, content);
    if (!problem.isEmpty())
        Prompts().ShowMessage(QStringLiteral("レポートを保存できませんでした。\n%1\n%2").arg(path, problem));
}

} // namespace quorvel::gui
