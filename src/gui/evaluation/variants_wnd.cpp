#include "gui/evaluation/variants_wnd.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSaveFile>
#include <QScrollArea>
#include <QSplitter>
#include <QTableView>
#include <QVBoxLayout>

#include "core/document/kuoberu_doc.h"
#include "core/evaluation/price_text.h"
#include "core/evaluation/result_texts.h"
#include "gui/evaluation/variants_chart_widget.h"
#include "gui/evaluation/variants_table_model.h"
#include "gui/tools/tool_prompts.h"
#include "render/report_writer.h"

namespace quorvel::gui {

namespace {

const QString kNoBuildings = QStringLiteral("登録された建造物がありません。");
const QString kPriceOutOfRange =
    QStringLiteral("地所価格は -2147483648 から 2147483647 までの整数で入力してください。");

} // namespace

CVariantsWnd::CVariantsWnd(
    CKuoberuDoc& doc, ToolPrompts* prompts, std::function<QString()> documentName, QWidget* owner) :
    QWidget(owner, Qt::Window),
    m_doc(doc),
    m_pPrompts(prompts),
    m_fnDocumentName(std::move(documentName))
{
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("比較一覧"));
    setObjectName(QStringLiteral("variants"));

    auto* baseCaption = new QLabel(QStringLiteral("基準の建造物(&B)"), this);
    m_comboBase = new QComboBox(this);
    m_comboBase->setObjectName(QStringLiteral("base"));
    m_comboBase->setAccessibleName(QStringLiteral("基準の建造物"));
    baseCaption->setBuddy(m_comboBase);
    auto* priceCaption = new QLabel(QStringLiteral("地所価格(&P)"), this);
    m_editPrice = new QLineEdit(this);
    m_editPrice->setObjectName(QStringLiteral("price"));
    m_editPrice->setAccessibleName(QStringLiteral("地所価格"));
    priceCaption->setBuddy(m_editPrice);
    auto* yen = new QLabel(QStringLiteral("円"), this);
    m_buttonCsv = new QPushButton(QStringLiteral("CSV保存(&S)"), this);
    m_buttonCsv->setObjectName(QStringLiteral("saveCsv"));
    m_buttonCsv->setAccessibleName(QStringLiteral("CSV保存"));
    m_buttonCsv->setAutoDefault(false);

    m_model = new VariantsTableModel(this);
    m_table = new QTableView(this);
    m_table->setObjectName(QStringLiteral("table"));
    m_table->setAccessibleName(QStringLiteral("比較一覧の表"));
    m_table->setModel(m_model);
    m_table->setSortingEnabled(true);
    // Until a heading is clicked, the list's own order.
    m_table->horizontalHeader()->setSortIndicatorShown(false);
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->verticalHeader()->hide();
    m_table->setTabKeyNavigation(false);

    // The headings sort with the mouse only: the same choice from the keyboard.
    auto* sortCaption = new QLabel(QStringLiteral("並べ替え(&O)"), this);
    m_comboSort = new QComboBox(this);
    m_comboSort->setObjectName(QStringLiteral("sortColumn"));
    m_comboSort->setAccessibleName(QStringLiteral("並べ替え"));
    sortCaption->setBuddy(m_comboSort);
    m_checkDescending = new QCheckBox(QStringLiteral("降順(&D)"), this);
    m_checkDescending->setObjectName(QStringLiteral("sortDescending"));
    m_checkDescending->setAccessibleName(QStringLiteral("降順"));

    m_chart = new VariantsChartWidget(m_model->Table(), this);
    auto* chartArea = new QScrollArea(this);
    chartArea->setObjectName(QStringLiteral("chartArea"));
    chartArea->setAccessibleName(QStringLiteral("クオベル効率のグラフ"));
    chartArea->setWidget(m_chart);
    chartArea->setWidgetResizable(true);

    auto* splitter = new QSplitter(Qt::Horizontal, this);
    splitter->addWidget(m_table);
    splitter->addWidget(chartArea);
    splitter->setStretchFactor(0, 3);
    splitter->setStretchFactor(1, 2);

    m_staticNote = new QLabel(this);
    m_staticNote->setObjectName(QStringLiteral("note"));
    m_staticNote->setAccessibleDescription(QStringLiteral("注意"));
    m_staticNote->setWordWrap(true);
    m_staticNote->setTextFormat(Qt::PlainText);
    m_staticNote->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    QPalette red = m_staticNote->palette();
    red.setColor(QPalette::WindowText, render::kWarningInk);
    m_staticNote->setPalette(red);
    m_staticPriceNote = new QLabel(this);
    m_staticPriceNote->setObjectName(QStringLiteral("priceNote"));
    m_staticPriceNote->setTextFormat(Qt::PlainText);
    m_staticPriceNote->setAccessibleDescription(QStringLiteral("地所価格"));

    auto* top = new QHBoxLayout;
    top->addWidget(baseCaption);
    top->addWidget(m_comboBase, 1);
    top->addSpacing(12);
    top->addWidget(priceCaption);
    top->addWidget(m_editPrice, 1);
    top->addWidget(yen);
    top->addSpacing(12);
    top->addWidget(m_buttonCsv);
    auto* sorting = new QHBoxLayout;
    sorting->addWidget(sortCaption);
    sorting->addWidget(m_comboSort);
    sorting->addWidget(m_checkDescending);
    sorting->addStretch(1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(sorting);
    layout->addWidget(m_staticPriceNote);
    layout->addWidget(splitter, 1);
    layout->addWidget(m_staticNote);
    setTabOrder(m_comboBase, m_editPrice);
    setTabOrder(m_editPrice, m_buttonCsv);
    setTabOrder(m_buttonCsv, m_comboSort);
    setTabOrder(m_comboSort, m_checkDescending);
    setTabOrder(m_checkDescending, m_table);
    setTabOrder(m_table, chartArea);
    resize(1000, 420);
    // The table's columns want more room than the chart's bars.
    splitter->setSizes({620, 380});

    connect(m_comboBase, &QComboBox::currentIndexChanged, this, [this] { Refresh(); });
    connect(m_editPrice, &QLineEdit::textChanged, this, [this] { Refresh(); });
    connect(m_buttonCsv, &QPushButton::clicked, this, &CVariantsWnd::OnSaveCsv);
    connect(m_comboSort, &QComboBox::activated, this, &CVariantsWnd::SortAsChosen);
    // Toggled, not clicked: a screen reader's toggle action sorts too.
    connect(m_checkDescending, &QCheckBox::toggled, this, &CVariantsWnd::SortAsChosen);
    connect(m_table->horizontalHeader(), &QHeaderView::sortIndicatorChanged, this, &CVariantsWnd::FillSortChooser);
    // The chart follows the table's order.
    connect(m_model, &QAbstractItemModel::layoutChanged, m_chart, &VariantsChartWidget::TableChanged);
    connect(m_model, &QAbstractItemModel::modelReset, m_chart, &VariantsChartWidget::TableChanged);
    // Registrations, undo and redo, New and Open: every change of the document passes its history.
    m_historyListener = m_doc.History().AddCleanListener([this](bool) { Refresh(); });
    Refresh();
}

CVariantsWnd::~CVariantsWnd()
{
    m_doc.History().RemoveCleanListener(m_historyListener);
}

QString CVariantsWnd::NoteText() const
{
    return m_staticNote->text();
}

void CVariantsWnd::FillBaseList()
{
    const auto& registered = m_doc.GetRegistered();
    QStringList names;
    for (const auto& building : registered)
        names << ToQString(building->GetNameUtf8());
    QStringList shown;
    for (int i = 0; i < m_comboBase->count(); ++i)
        shown << m_comboBase->itemText(i);
    if (names == shown)
        return;
    // Positions stay: the base is the building at the same place in the list, as long as there is one.
    const int kept = m_comboBase->currentIndex();
    const QSignalBlocker quiet(m_comboBase);
    m_comboBase->clear();
    m_comboBase->addItems(names);
    m_comboBase->setCurrentIndex(kept >= 0 && kept < names.size() ? kept : (names.isEmpty() ? -1 : 0));
}

void CVariantsWnd::FillSortChooser()
{
    const QSignalBlocker quietColumn(m_comboSort);
    const QSignalBlocker quietOrder(m_checkDescending);
    m_comboSort->clear();
    for (int column = 0; column < m_model->columnCount(); ++column)
        m_comboSort->addItem(m_model->headerData(column, Qt::Horizontal).toString());
    const std::optional<int> section = m_model->SortSection();
    m_comboSort->setCurrentIndex(section.value_or(0));
    m_checkDescending->setChecked(section.has_value() && !m_model->SortedAscending());
}

void CVariantsWnd::SortAsChosen()
{
    if (m_comboSort->currentIndex() < 0)
        return;
    m_table->horizontalHeader()->setSortIndicatorShown(true);
    m_table->sortByColumn(
        m_comboSort->currentIndex(), m_checkDescending->isChecked() ? Qt::DescendingOrder : Qt::AscendingOrder);
}

void CVariantsWnd::Refresh()
{
    FillBaseList();
    const QByteArray typed = m_editPrice->text().toUtf8();
    std::optional<int32_t> price;
    QString priceNote;
    if (!typed.trimmed().isEmpty()) {
        price = ParseLandPrice(std::string_view(typed.constData(), static_cast<std::size_t>(typed.size())));
        if (!price)
            priceNote = kPriceOutOfRange;
        else if (*price == 0)
            priceNote = ToQString(std::string(kEnterLandPrice));
    }
    m_staticPriceNote->setText(priceNote);
    m_staticPriceNote->setVisible(!priceNote.isEmpty());

    const int base = m_comboBase->currentIndex();
    m_model->SetTable(
        base >= 0 ? VariantsTable(m_doc.GetRegistered(), static_cast<std::size_t>(base), price) : VariantsTable());
    if (const std::optional<int> section = m_model->SortSection())
        m_table->horizontalHeader()->setSortIndicator(
            *section, m_model->SortedAscending() ? Qt::AscendingOrder : Qt::DescendingOrder);
    m_table->resizeColumnsToContents();
    FillSortChooser();

    QString note;
    if (base < 0)
        note = kNoBuildings;
    else if (m_model->Table().HasMixedNormalisers())
        note = ToQString(std::string(kMixedNormaliserReason));
    m_staticNote->setText(note);
    m_staticNote->setVisible(!note.isEmpty());
    m_buttonCsv->setEnabled(base >= 0);
}

void CVariantsWnd::OnSaveCsv()
{
    if (m_pPrompts == nullptr || m_model->rowCount() == 0)
        return;
    const QString document = m_fnDocumentName ? m_fnDocumentName() : QString();
    const QString stem = document.isEmpty() ? QString() : QFileInfo(document).completeBaseName() + QStringLiteral("-");
    const std::optional<QString> chosen = m_pPrompts->AskCsvPath(stem + QStringLiteral("比較一覧.csv"));
    if (!chosen)
        return;
    const std::string csv = VariantsCsv(m_model->Table());
    QSaveFile file(*chosen);
    if (!file.open(QIODevice::WriteOnly) ||
        file.write(csv.data(), static_cast<qint64>(csv.size())) != qint64(csv.size()) || !file.commit())
        m_pPrompts->ShowMessage(QStringLiteral("CSVを保存できませんでした。\n%1\n%2").arg(*chosen, file.errorString()));
}

} // namespace quorvel::gui
