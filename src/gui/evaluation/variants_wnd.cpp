#include "gui/evaluation/variants_wnd.h"

#include <algorithm>

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSaveFile>
#include <QScreen>
#include <QScrollArea>
#include <QSplitter>
#include <QStyle>
#include <QTableView>
#include <QVBoxLayout>

#include "core/document/kuoberu_doc.h"
#include "core/evaluation/price_text.h"
#include "core/evaluation/result_texts.h"
#include "gui/evaluation/eliding_header_view.h"
#include "gui/evaluation/variants_chart_widget.h"
#include "gui/evaluation/variants_table_model.h"
#include "gui/tools/tool_prompts.h"
#include "render/report_writer.h"

namespace quorvel::gui {

namespace {

const QString kNoBuildings = QStringLiteral("登録された建造物がありません。");
// Below this width the chart leaves the table's side and goes under it.
constexpr int kChartBesideWidth = 300;
// Under the table, the chart keeps at least this share of the height.
constexpr double kChartBelowShare = 0.4;

bool IsTextColumn(VariantsColumn column)
{
    return column == VariantsColumn::Name || column == VariantsColumn::Note;
}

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
    m_table->setHorizontalHeader(new ElidingHeaderView(m_table));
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
    // Every column stays in sight (FitColumns): a column scrolled half out of view would cut its
    // numbers where nothing shows it, and a right-aligned number cut on the right reads smaller.
    // A column too narrow for its text shortens it with "…", in the cells and in the heading.
    m_table->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_table->setTextElideMode(Qt::ElideRight);
    // One line a cell: wrapped, "1.414" would break at its point into "1." and "414".
    m_table->setWordWrap(false);
    QHeaderView* headings = m_table->horizontalHeader();
    headings->setStretchLastSection(false);
    // Every row counts when a column's width is worked out, not only the rows in sight.
    headings->setResizeContentsPrecision(-1);
    m_table->viewport()->installEventFilter(this);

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
    m_chartArea = new QScrollArea(this);
    m_chartArea->setObjectName(QStringLiteral("chartArea"));
    m_chartArea->setAccessibleName(QStringLiteral("クオベル効率のグラフ"));
    m_chartArea->setWidget(m_chart);
    m_chartArea->setWidgetResizable(true);

    m_splitter = new QSplitter(Qt::Horizontal, this);
    m_splitter->setObjectName(QStringLiteral("tableAndChart"));
    m_splitter->addWidget(m_table);
    m_splitter->addWidget(m_chartArea);
    m_splitter->setChildrenCollapsible(false);
    m_splitter->installEventFilter(this);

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
    layout->addWidget(m_splitter, 1);
    layout->addWidget(m_staticNote);
    setTabOrder(m_comboBase, m_editPrice);
    setTabOrder(m_editPrice, m_buttonCsv);
    setTabOrder(m_buttonCsv, m_comboSort);
    setTabOrder(m_comboSort, m_checkDescending);
    setTabOrder(m_checkDescending, m_table);
    setTabOrder(m_table, m_chartArea);
    // Wide enough for the table of a few buildings with the chart beside it, on any screen that has
    // the room; a smaller screen gets a smaller window, and the chart goes under the table.
    QSize size(1060, 520);
    if (const QScreen* shown = owner != nullptr ? owner->screen() : screen())
        size = size.boundedTo(shown->availableGeometry().size() * 0.95);
    resize(size);

    connect(m_comboBase, &QComboBox::currentIndexChanged, this, [this] { Refresh(); });
    connect(m_editPrice, &QLineEdit::textChanged, this, [this] { Refresh(); });
    connect(m_buttonCsv, &QPushButton::clicked, this, &CVariantsWnd::OnSaveCsv);
    connect(m_comboSort, &QComboBox::activated, this, &CVariantsWnd::SortAsChosen);
    // Toggled, not clicked: a screen reader's toggle action sorts too.
    connect(m_checkDescending, &QCheckBox::toggled, this, &CVariantsWnd::SortAsChosen);
    connect(headings, &QHeaderView::sortIndicatorChanged, this, [this] {
        ShowSortIndicator();
        FillSortChooser();
        // The arrow takes room in the headings.
        m_columnWants = ColumnWants();
        FitColumns();
        ArrangeTableAndChart();
    });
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
    m_table->sortByColumn(
        m_comboSort->currentIndex(), m_checkDescending->isChecked() ? Qt::DescendingOrder : Qt::AscendingOrder);
}

void CVariantsWnd::ShowSortIndicator()
{
    QHeaderView* headings = m_table->horizontalHeader();
    const std::optional<int> section = m_model->SortSection();
    if (section) {
        const QSignalBlocker quiet(headings);
        headings->setSortIndicator(*section, m_model->SortedAscending() ? Qt::AscendingOrder : Qt::DescendingOrder);
    }
    headings->setSortIndicatorShown(section.has_value());
}

std::vector<ColumnWant> CVariantsWnd::ColumnWants() const
{
    // A shortened text keeps a few characters before its "…".
    const int margins = 2 * (m_table->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, m_table) + 1);
    const int textFloor = m_table->fontMetrics().horizontalAdvance(QStringLiteral("建造物…")) + margins;
    // No section is made narrower than its heading's "…" (the header would not draw it narrower than
    // its minimum anyway, and the columns would then run past the table's edge).
    const int floor = static_cast<const ElidingHeaderView*>(m_table->horizontalHeader())->ShortenedSectionSize();
    std::vector<ColumnWant> wants;
    for (int column = 0; column < m_model->columnCount(); ++column) {
        // Every row's cell, not only those in sight (the heading's resize precision). Public on the
        // base class only.
        const QAbstractItemView& view = *m_table;
        const int cells = std::max(view.sizeHintForColumn(column), 0);
        ColumnWant want;
        want.wanted = std::max(cells, m_table->horizontalHeader()->sectionSizeHint(column));
        want.elastic = IsTextColumn(m_model->Table().Columns()[static_cast<std::size_t>(column)]);
        want.least = want.elastic ? std::min(want.wanted, textFloor) : cells;
        want.floor = floor;
        want.wanted = std::max(want.wanted, floor);
        want.least = std::max(want.least, floor);
        wants.push_back(want);
    }
    return wants;
}

void CVariantsWnd::FitColumns()
{
    const std::vector<int> widths = FitColumnWidths(m_columnWants, m_table->viewport()->width());
    QHeaderView* headings = m_table->horizontalHeader();
    for (std::size_t column = 0; column < widths.size() && static_cast<int>(column) < headings->count(); ++column)
        headings->resizeSection(static_cast<int>(column), widths[column]);
}

void CVariantsWnd::ArrangeTableAndChart()
{
    const int frame = 2 * m_table->frameWidth();
    const int rowsHeight = m_table->horizontalHeader()->height() + m_table->verticalHeader()->length() + frame;
    const int scrollBar = m_table->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, m_table);
    const int handle = m_splitter->handleWidth();
    int tableWidth = frame;
    for (const ColumnWant& want : m_columnWants)
        tableWidth += want.wanted;
    // Beside the chart the table is as high as the splitter: rows beyond that scroll.
    if (rowsHeight > m_splitter->height())
        tableWidth += scrollBar;
    const int room = m_splitter->width();
    if (room - handle - tableWidth >= kChartBesideWidth) {
        m_splitter->setOrientation(Qt::Horizontal);
        m_splitter->setSizes({tableWidth, room - handle - tableWidth});
        return;
    }
    // Under the table the chart takes the whole width; the table is as high as its rows, as long as
    // that leaves the chart its share.
    m_splitter->setOrientation(Qt::Vertical);
    const int height = m_splitter->height() - handle;
    const int tableHeight = std::min(rowsHeight, static_cast<int>(height * (1.0 - kChartBelowShare)));
    m_splitter->setSizes({tableHeight, height - tableHeight});
}

bool CVariantsWnd::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Resize) {
        if (watched == m_splitter)
            ArrangeTableAndChart();
        else if (watched == m_table->viewport())
            FitColumns();
    }
    return QWidget::eventFilter(watched, event);
}

void CVariantsWnd::Refresh()
{
    FillBaseList();
    const QByteArray typed = m_editPrice->text().toUtf8();
    std::optional<int32_t> price;
    QString priceNote;
    if (!typed.trimmed().isEmpty()) {
        const std::optional<int32_t> read =
            ParseLandPrice(std::string_view(typed.constData(), static_cast<std::size_t>(typed.size())));
        // A refused price gives no price column, only the reason.
        if (const std::optional<std::string_view> refusal = LandPriceRefusal(read))
            priceNote = ToQString(std::string(*refusal));
        else
            price = read;
    }
    m_staticPriceNote->setText(priceNote);
    m_staticPriceNote->setVisible(!priceNote.isEmpty());

    const int base = m_comboBase->currentIndex();
    m_model->SetTable(base >= 0
            ? VariantsTable(m_doc.GetRegistered(), static_cast<std::size_t>(base), price, SkyColumns::Shown)
            : VariantsTable());
    ShowSortIndicator();
    m_columnWants = ColumnWants();
    FitColumns();
    ArrangeTableAndChart();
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
