// "比較一覧" through the real main window: opened from the menu, following registrations and undo,
// sorting, marking, and its CSV read back by Python's csv module.
#include <QAbstractItemModel>
#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QProcess>
#include <QPushButton>
#include <QScrollArea>
#include <QStyle>
#include <QTableView>
#include <QtTest>

#include "core/model/cp932.h"
#include "gui/common/command_id.h"
#include "gui/evaluation/eliding_header_view.h"
#include "gui/evaluation/land_price_result_dlg.h"
#include "gui/evaluation/spectrum_dlg.h"
#include "gui/evaluation/variants_chart_widget.h"
#include "gui/evaluation/variants_table_model.h"
#include "gui/evaluation/variants_wnd.h"
#include "gui/view/kuoberu_view.h"
#include "render/dialog_units.h"
#include "render/variants_chart.h"
#include "support/comma_locale.h"
#include "support/pdf_text.h"
#include "support/scripted_tool_prompts.h"
#include "support/shell_fixture.h"
#include "support/stored_building.h"

using namespace quorvel;
using namespace quorvel::gui;
using quorvel::gui::testing::MakeRect;
using quorvel::gui::testing::ScriptedToolPrompts;
using quorvel::gui::testing::ShellFixture;

namespace {

// A building as a file holds it; its one line gives back its normaliser.
std::unique_ptr<NSResultRecode> Building(const std::string& nameUtf8, float reflection, float normaliser = 100.0f)
{
    auto building = test_buildings::StoredBuilding({{normaliser, 1.0f}});
    building->SetName(*cp932::FromUtf8(nameUtf8));
    building->SetValues(reflection, 1.0f);
    return building;
}

// The hand-worked buildings of the core's table test (tests/core/variants_table_test.cpp works out
// their rows), with one figure to register more from.
QByteArray VariantsBytes(const std::vector<std::pair<std::string, float>>& extra = {})
{
    CKuoberuDoc doc;
    doc.AddFigure(MakeRect(0, 0, 200, 50));
    doc.AddRegistered(Building("建造物1", 5000.0f));
    doc.AddRegistered(Building("建造物2", 32000.0f));
    doc.AddRegistered(Building("Taller", 20000.0f));
    doc.AddRegistered(Building("Lower", 1250.0f, 200.0f));
    doc.AddRegistered(Building("Tower", 50000.0f));
    doc.AddRegistered(Building("Empty", 0.0f));
    for (const auto& [name, value] : extra)
        doc.AddRegistered(Building(name, value));
    return testing::ToByteArray(doc.Store());
}

// The document of a design study: the building as it is and four variants, each named with ten
// characters, with ten-digit reflection values. At a land price of 20億 against 現状 the gains and
// losses take ten digits (1200000000 gained, 1080000000 lost).
QByteArray LongNamesBytes()
{
    CKuoberuDoc doc;
    doc.AddFigure(MakeRect(0, 0, 200, 50));
    doc.AddRegistered(Building("現状", 1e9f));
    doc.AddRegistered(Building("外壁を暗い色にする案", 4e9f));
    doc.AddRegistered(Building("壁面を明るくする改修", 2.5e8f));
    doc.AddRegistered(Building("窓を大きく開ける計画", 1e10f));
    doc.AddRegistered(Building("バルコニーを付ける案", 1e11f));
    return testing::ToByteArray(doc.Store());
}

bool IsTextHeading(const QString& heading)
{
    return heading == QStringLiteral("建造物名") || heading == QStringLiteral("備考");
}

// What the table shows cut, from its geometry: a cell or heading not wholly inside the visible part
// of the table (cut where nothing shows it), and, where `whole` says so (numbers, or every column),
// a cell whose text is wider than the cell. Texts too wide elsewhere must be shortened with "…".
QStringList CutTexts(const QTableView& table, bool numbersWhole, bool textsWhole)
{
    QStringList cut;
    const QAbstractItemModel& model = *table.model();
    const QRect viewport = table.viewport()->rect();
    const int margins = 2 * (table.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &table) + 1);
    const auto* headings = qobject_cast<const ElidingHeaderView*>(table.horizontalHeader());
    if (table.textElideMode() == Qt::ElideNone || headings == nullptr)
        return {QStringLiteral("texts too wide are cut without \"…\"")};
    // Wrapped, a number too wide breaks into pieces that each read as a number.
    if (table.wordWrap())
        return {QStringLiteral("texts too wide are wrapped, not shortened with \"…\"")};
    for (int c = 0; c < model.columnCount(); ++c) {
        const QString heading = model.headerData(c, Qt::Horizontal).toString();
        const int left = headings->sectionViewportPosition(c);
        if (left < 0 || left + headings->sectionSize(c) > headings->viewport()->width())
            cut << QStringLiteral("heading %1 beyond the table's edge").arg(heading);
        // A heading is whole where the texts are, else whole or shortened with "…".
        const QString shown = headings->ShownText(c);
        if (shown != heading && (textsWhole || !shown.endsWith(QChar(0x2026))))
            cut << QStringLiteral("heading %1 shown as %2").arg(heading, shown);
        const bool whole = IsTextHeading(heading) ? textsWhole : numbersWhole;
        for (int r = 0; r < model.rowCount(); ++r) {
            const QModelIndex index = model.index(r, c);
            const QRect cell = table.visualRect(index);
            // Rows scrolled out of sight are seen by scrolling: only the width counts.
            if (cell.bottom() < viewport.top() || cell.top() > viewport.bottom())
                continue;
            const QString text = index.data().toString();
            const QRect visible = cell & viewport;
            if (visible.left() != cell.left() || visible.right() != cell.right()) {
                cut << QStringLiteral("%1 (row %2) beyond the table's edge: %3 of %4 pixels in sight")
                           .arg(text)
                           .arg(r + 1)
                           .arg(visible.width())
                           .arg(cell.width());
                continue;
            }
            QFont font = table.font();
            if (const QVariant role = index.data(Qt::FontRole); role.isValid())
                font = role.value<QFont>().resolve(font);
            const int width = QFontMetrics(font).horizontalAdvance(text) + margins;
            if (whole && width > cell.width())
                cut << QStringLiteral("%1 (row %2) shortened: %3 pixels in %4")
                           .arg(text)
                           .arg(r + 1)
                           .arg(width)
                           .arg(cell.width());
        }
    }
    return cut;
}

const QString kMixedReason = QStringLiteral("※ 印の建造物は基準の建造物と異なる基準 (別の実行) で登録されているため、"
                                            "比較結果は正確ではありません。同じ実行中に登録し直してください。");

struct Variants {
    explicit Variants(const QByteArray& bytes = VariantsBytes())
    {
        shell.frame->View()->SetPrompts(&answers);
        opened = shell.frame->OpenAtStartup(shell.Write(QStringLiteral("variants.kbr"), bytes));
    }

    // Chooses "比較一覧" on the menu "表示(&V)", as a person does.
    CVariantsWnd* OpenFromMenu()
    {
        for (QAction* menu : shell.frame->menuBar()->actions()) {
            if (menu->text() != QStringLiteral("表示(&V)") || menu->menu() == nullptr)
                continue;
            for (QAction* item : menu->menu()->actions()) {
                if (item->text() == QStringLiteral("比較一覧(&L)"))
                    item->trigger();
            }
        }
        return Window();
    }
    CVariantsWnd* Window() const { return shell.frame->findChild<CVariantsWnd*>(); }

    template <typename T> T* Child(const char* name) const { return Window()->findChild<T*>(QLatin1String(name)); }
    const QAbstractItemModel& Model() const { return Window()->Model(); }

    // The cells of `column` (by heading), top to bottom.
    QStringList Column(const QString& heading) const
    {
        const QAbstractItemModel& model = Model();
        for (int c = 0; c < model.columnCount(); ++c) {
            if (model.headerData(c, Qt::Horizontal).toString() != heading)
                continue;
            QStringList cells;
            for (int r = 0; r < model.rowCount(); ++r)
                cells << model.index(r, c).data().toString();
            return cells;
        }
        return {};
    }
    QStringList Row(int row) const
    {
        QStringList cells;
        for (int c = 0; c < Model().columnCount(); ++c)
            cells << Model().index(row, c).data().toString();
        return cells;
    }
    // Clicks the heading of `heading`'s column.
    void ClickHeading(const QString& heading)
    {
        auto* table = Child<QTableView>("table");
        for (int c = 0; c < Model().columnCount(); ++c) {
            if (Model().headerData(c, Qt::Horizontal).toString() != heading)
                continue;
            QHeaderView* header = table->horizontalHeader();
            const QPoint at(header->sectionViewportPosition(c) + header->sectionSize(c) / 2, header->height() / 2);
            QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, at);
        }
    }

    ShellFixture shell;
    ScriptedToolPrompts answers;
    bool opened = false;
};

} // namespace

class EvaluationVariantsTest : public QObject {
    Q_OBJECT
private slots:
    void opensFromTheMenuBesideTheDrawing();
    void showsTheHandWorkedRowsWithTheirMarks();
    void priceBoxAddsTheGainOrLoss_data();
    void priceBoxAddsTheGainOrLoss();
    void baseChooserComparesAgainstAnotherBuilding();
    void followsRegistrationUndoRedoAndNewDocuments();
    void headingsSortByValueAndTheOrderSurvivesChanges();
    void sortedHeadingShowsItsArrow();
    void sortChosenFromTheKeyboard();
    void noNumberIsCutAtAnySize_data();
    void noNumberIsCutAtAnySize();
    void barsAtOneAreAsGreyAsTheBase();
    void oneValueShowsAsOneTextEverywhere();
    void csvReadBackEqualsTheTable();
    void csvAskedThroughThePromptsAndFailuresSaid();
    void everyControlIsNamedAndReachedByKeyboard();
    void comparisonReportAddsTheVariantsPage();
};

void EvaluationVariantsTest::opensFromTheMenuBesideTheDrawing()
{
    Variants v;
    QVERIFY(v.opened);
    QVERIFY(v.Window() == nullptr);
    CVariantsWnd* window = v.OpenFromMenu();
    QVERIFY(window != nullptr);
    QVERIFY(window->isVisible());
    QVERIFY(window->isWindow());
    QCOMPARE(window->windowTitle(), QStringLiteral("比較一覧"));
    // Non-modal: the main window stays usable, and the command opens no second window.
    QVERIFY(!window->isModal());
    QVERIFY(QApplication::activeModalWidget() == nullptr);
    QCOMPARE(v.OpenFromMenu(), window);
    QCOMPARE(v.shell.frame->findChildren<CVariantsWnd*>().size(), 1);
    // The chart stands beside the table where the table leaves it room, else under it; the table has
    // the width its columns want either way.
    const QWidget* chart = v.Child<QScrollArea>("chartArea");
    const auto* table = v.Child<QTableView>("table");
    QVERIFY(chart->isVisible() && table->isVisible());
    int wanted = 0;
    for (int c = 0; c < v.Model().columnCount(); ++c)
        wanted += std::max(static_cast<const QAbstractItemView*>(table)->sizeHintForColumn(c),
            table->horizontalHeader()->sectionSizeHint(c));
    for (const int width : {wanted + 400, wanted + 200}) {
        window->resize(width, 520);
        QTRY_COMPARE(window->width(), width);
        const QPoint tableAt = table->mapTo(window, QPoint(0, 0));
        const QPoint chartAt = chart->mapTo(window, QPoint(0, 0));
        if (width == wanted + 400) {
            QVERIFY(chartAt.x() >= tableAt.x() + table->width());
            QCOMPARE(chartAt.y(), tableAt.y());
        } else {
            QVERIFY(chartAt.y() >= tableAt.y() + table->height());
            QCOMPARE(chartAt.x(), tableAt.x());
        }
        QVERIFY(table->viewport()->width() >= wanted);
    }
}

void EvaluationVariantsTest::showsTheHandWorkedRowsWithTheirMarks()
{
    Variants v;
    v.OpenFromMenu();
    QCOMPARE(v.Child<QComboBox>("base")->currentText(), QStringLiteral("建造物1"));
    QCOMPARE(v.Model().rowCount(), 6);
    // Worked out by hand in the core's table test.
    // Buildings of a file without photographs have no 形態率: "—".
    QCOMPARE(v.Row(0), (QStringList{"1", "建造物1", "5000.000000", "1.000", "1.000", "1.000", "—", "—", "基準"}));
    QCOMPARE(v.Row(1), (QStringList{"2", "建造物2", "32000.000000", "6.400", "0.629", "0.395", "—", "—", ""}));
    QCOMPARE(v.Row(3),
        (QStringList{"4", "Lower", "1250.000000", "0.250", "1.414", "2.000", "—", "—", "※ 基準と異なる実行で登録"}));
    QCOMPARE(v.Row(4)[3], QStringLiteral("10.000"));
    QCOMPARE(v.Row(5)[3], QString());

    // The base in bold; the mixed row in red with the reason as its tooltip, and under the table.
    const QAbstractItemModel& model = v.Model();
    QVERIFY(model.index(0, 1).data(Qt::FontRole).value<QFont>().bold());
    QVERIFY(!model.index(1, 1).data(Qt::FontRole).value<QFont>().bold());
    QCOMPARE(model.index(3, 1).data(Qt::ForegroundRole).value<QColor>(), QColor(0xC0, 0x00, 0x00));
    QVERIFY(!model.index(2, 1).data(Qt::ForegroundRole).isValid());
    QCOMPARE(model.index(3, 3).data(Qt::ToolTipRole).toString(), kMixedReason);
    QCOMPARE(model.index(5, 0).data(Qt::ToolTipRole).toString(),
        QStringLiteral("Empty の反射値が 0 以下のため、クオベル効率を求めることができません。"));
    QCOMPARE(v.Window()->NoteText(), kMixedReason);
    QVERIFY(v.Child<QLabel>("note")->isVisible());
    QCOMPARE(model.index(3, 3).data(Qt::TextAlignmentRole).toInt() & Qt::AlignRight, int(Qt::AlignRight));
}

void EvaluationVariantsTest::priceBoxAddsTheGainOrLoss_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QStringList>("differences");
    QTest::addColumn<QString>("note");
    const QStringList worked{"0", "-3628291", "-3000000", "6000000", "-4102633", ""};
    QTest::newRow("plain") << "10000000" << worked << QString();
    // The price box reads prices as the comparison window does.
    QTest::newRow("units") << "1000万" << worked << QString();
    QTest::newRow("groups") << "10,000,000" << worked << QString();
    QTest::newRow("empty") << "" << QStringList() << QString();
    QTest::newRow("no digits") << "abc" << QStringList() << QStringLiteral("地所価格を入力して下さい。");
    const QString range = QStringLiteral("地所価格は 1 から 2147483647 までの整数で入力してください。");
    QTest::newRow("too large") << "99999999999" << QStringList() << range;
    // A land price is positive: below 0 there is no price column (it used to show "-0"), and the note
    // says what to type.
    QTest::newRow("small negative") << "-5" << QStringList() << range;
    QTest::newRow("large negative") << "-100000000" << QStringList() << range;
}

void EvaluationVariantsTest::priceBoxAddsTheGainOrLoss()
{
    QFETCH(QString, typed);
    QFETCH(QStringList, differences);
    QFETCH(QString, note);
    Variants v;
    v.OpenFromMenu();
    // Typed key by key; what keys cannot give (an input method's 万) is put in as one.
    auto* box = v.Child<QLineEdit>("price");
    const bool keys = std::all_of(typed.begin(), typed.end(), [](QChar c) { return c.unicode() < 0x80; });
    if (keys)
        QTest::keyClicks(box, typed);
    else
        box->insert(typed);
    QCOMPARE(v.Column(QStringLiteral("損得 (円)")), differences);
    QCOMPARE(v.Model().columnCount(), differences.isEmpty() ? 9 : 10);
    QCOMPARE(v.Child<QLabel>("priceNote")->text(), note);
    QCOMPARE(v.Child<QLabel>("priceNote")->isVisible(), !note.isEmpty());
    // What was typed stays as typed.
    QCOMPARE(box->text(), typed);
}

void EvaluationVariantsTest::baseChooserComparesAgainstAnotherBuilding()
{
    Variants v;
    v.OpenFromMenu();
    v.Child<QLineEdit>("price")->setText(QStringLiteral("10000000"));
    v.Child<QComboBox>("base")->setCurrentIndex(1);
    // Against 建造物2 the worked example is swapped: 建造物1 gains 9178933.
    QCOMPARE(
        v.Row(0), (QStringList{"1", "建造物1", "5000.000000", "0.156", "1.591", "2.530", "9178933", "—", "—", ""}));
    QCOMPARE(v.Row(1)[9], QStringLiteral("基準"));
    // Against Lower, every building of the other run is the mixed one.
    v.Child<QComboBox>("base")->setCurrentIndex(3);
    QStringList notes = v.Column(QStringLiteral("備考"));
    QCOMPARE(notes[0], QStringLiteral("※ 基準と異なる実行で登録"));
    QCOMPARE(notes[3], QStringLiteral("基準"));
    QCOMPARE(v.Row(0)[3], QStringLiteral("4.000"));
}

void EvaluationVariantsTest::followsRegistrationUndoRedoAndNewDocuments()
{
    Variants v;
    v.OpenFromMenu();
    v.Child<QComboBox>("base")->setCurrentIndex(2);
    v.answers.nameAnswers.push_back(QStringLiteral("新案"));
    v.shell.frame->Action(CommandId::RegisterAll)->trigger();
    QCOMPARE(v.shell.doc.GetRegisteredCount(), 7);
    QCOMPARE(v.Model().rowCount(), 7);
    QCOMPARE(v.Row(6)[1], QStringLiteral("新案"));
    QCOMPARE(v.Child<QComboBox>("base")->count(), 7);
    QCOMPARE(v.Child<QComboBox>("base")->currentText(), QStringLiteral("Taller"));

    v.shell.frame->Action(CommandId::EditUndo)->trigger();
    QCOMPARE(v.Model().rowCount(), 6);
    QCOMPARE(v.Child<QComboBox>("base")->count(), 6);
    QCOMPARE(v.Child<QComboBox>("base")->currentText(), QStringLiteral("Taller"));
    v.shell.frame->Action(CommandId::EditRedo)->trigger();
    QCOMPARE(v.Model().rowCount(), 7);

    // A new document takes every building away; the window stays and says so.
    v.shell.prompts.QueueSaveAnswer(ShellPrompts::SaveAnswer::No);
    v.shell.frame->Action(CommandId::FileNew)->trigger();
    QCOMPARE(v.shell.doc.GetRegisteredCount(), 0);
    QVERIFY(v.Window() != nullptr);
    QCOMPARE(v.Model().rowCount(), 0);
    QCOMPARE(v.Window()->NoteText(), QStringLiteral("登録された建造物がありません。"));
    QVERIFY(!v.Child<QPushButton>("saveCsv")->isEnabled());
}

void EvaluationVariantsTest::headingsSortByValueAndTheOrderSurvivesChanges()
{
    Variants v;
    v.OpenFromMenu();
    v.Child<QLineEdit>("price")->setText(QStringLiteral("10000000"));
    v.ClickHeading(QStringLiteral("クオベル効率"));
    // By value: "10.000" would come before "4.000" as text. Rows without numbers last.
    QCOMPARE(v.Column(QStringLiteral("番号")), (QStringList{"4", "1", "3", "2", "5", "6"}));
    v.ClickHeading(QStringLiteral("クオベル効率"));
    QCOMPARE(v.Column(QStringLiteral("番号")), (QStringList{"5", "2", "3", "1", "4", "6"}));
    v.ClickHeading(QStringLiteral("損得 (円)"));
    QCOMPARE(
        v.Column(QStringLiteral("損得 (円)")), (QStringList{"-4102633", "-3628291", "-3000000", "0", "6000000", ""}));

    // The price column goes, and the order by it with it: the list's own order, no arrow.
    v.Child<QLineEdit>("price")->clear();
    QCOMPARE(v.Model().columnCount(), 9);
    QCOMPARE(v.Column(QStringLiteral("番号")), (QStringList{"1", "2", "3", "4", "5", "6"}));
    QVERIFY(!v.Child<QTableView>("table")->horizontalHeader()->isSortIndicatorShown());
    // The efficiency order survives a registration.
    v.ClickHeading(QStringLiteral("クオベル効率"));
    v.answers.nameAnswers.push_back(QStringLiteral("Mid"));
    v.shell.frame->Action(CommandId::RegisterAll)->trigger();
    const QStringList efficiencies = v.Column(QStringLiteral("クオベル効率"));
    QCOMPARE(efficiencies.size(), 7);
    QStringList numbers = efficiencies.mid(0, efficiencies.indexOf(QString()));
    QStringList sorted = numbers;
    std::sort(
        sorted.begin(), sorted.end(), [](const QString& a, const QString& b) { return a.toDouble() < b.toDouble(); });
    QCOMPARE(numbers, sorted);
    const QHeaderView* header = v.Child<QTableView>("table")->horizontalHeader();
    QCOMPARE(v.Model().headerData(header->sortIndicatorSection(), Qt::Horizontal).toString(),
        QStringLiteral("クオベル効率"));
}

void EvaluationVariantsTest::sortedHeadingShowsItsArrow()
{
    Variants v;
    v.OpenFromMenu();
    const QHeaderView* header = v.Child<QTableView>("table")->horizontalHeader();
    // The list's own order before any sort: no arrow.
    QVERIFY(!header->isSortIndicatorShown());
    v.ClickHeading(QStringLiteral("反射値"));
    QVERIFY(header->isSortIndicatorShown());
    QCOMPARE(v.Model().headerData(header->sortIndicatorSection(), Qt::Horizontal).toString(), QStringLiteral("反射値"));
    QCOMPARE(header->sortIndicatorOrder(), Qt::AscendingOrder);
    v.ClickHeading(QStringLiteral("反射値"));
    QVERIFY(header->isSortIndicatorShown());
    QCOMPARE(header->sortIndicatorOrder(), Qt::DescendingOrder);
    QCOMPARE(v.Column(QStringLiteral("番号")), (QStringList{"5", "2", "3", "1", "4", "6"}));
    // A price typed rebuilds the table: the arrow stays on the same heading, now one place further.
    v.Child<QLineEdit>("price")->setText(QStringLiteral("10000000"));
    QVERIFY(header->isSortIndicatorShown());
    QCOMPARE(v.Model().headerData(header->sortIndicatorSection(), Qt::Horizontal).toString(), QStringLiteral("反射値"));
    // The headings drawn with the arrow differ from those drawn without it.
    QHeaderView* shown = v.Child<QTableView>("table")->horizontalHeader();
    const QImage withArrow = shown->grab().toImage();
    shown->setSortIndicatorShown(false);
    const QImage without = shown->grab().toImage();
    shown->setSortIndicatorShown(true);
    QVERIFY(withArrow != without);
}

void EvaluationVariantsTest::noNumberIsCutAtAnySize_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QString>("price");
    // Wide enough: every number and every name whole; narrower: every number whole; at the least,
    // still nothing cut unseen at the table's edge.
    QTest::addColumn<bool>("numbersWhole");
    QTest::addColumn<bool>("textsWhole");
    QTest::newRow("as opened") << QSize() << "1億2000万" << true << false;
    QTest::newRow("the default size") << QSize(1060, 520) << "20億" << true << true;
    QTest::newRow("a 1024x768 screen") << QSize(1024, 740) << "20億" << true << true;
    QTest::newRow("the default size, 1億2000万") << QSize(1060, 520) << "1億2000万" << true << true;
    QTest::newRow("narrower") << QSize(800, 500) << "20億" << true << false;
    QTest::newRow("small") << QSize(560, 400) << "20億" << false << false;
}

void EvaluationVariantsTest::noNumberIsCutAtAnySize()
{
    QFETCH(QSize, size);
    QFETCH(QString, price);
    QFETCH(bool, numbersWhole);
    QFETCH(bool, textsWhole);
    Variants v(LongNamesBytes());
    CVariantsWnd* window = v.OpenFromMenu();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    QCOMPARE(v.Child<QComboBox>("base")->currentText(), QStringLiteral("現状"));
    v.Child<QLineEdit>("price")->insert(price);
    if (size.isValid()) {
        window->resize(size);
        QTRY_COMPARE(window->size(), size);
    }
    // Sorted, as a person does: the arrow takes room in every heading.
    v.ClickHeading(QStringLiteral("番号"));
    QApplication::processEvents();
    const auto* table = v.Child<QTableView>("table");
    QVERIFY(table->horizontalHeader()->isSortIndicatorShown());
    const QStringList differences = v.Column(QStringLiteral("損得 (円)"));
    QCOMPARE(differences.size(), 5);
    if (price == QStringLiteral("20億"))
        QCOMPARE(differences, (QStringList{"0", "-600000000", "1200000000", "-820526656", "-1080000000"}));
    const QStringList cut = CutTexts(*table, numbersWhole, textsWhole);
    QVERIFY2(cut.isEmpty(), qPrintable(cut.join(QStringLiteral("\n"))));
    // The chart never covers the table: beside it, or under it.
    const QWidget* chart = v.Child<QScrollArea>("chartArea");
    const QRect tableBox(table->mapTo(window, QPoint(0, 0)), table->size());
    const QRect chartBox(chart->mapTo(window, QPoint(0, 0)), chart->size());
    QVERIFY(!tableBox.intersects(chartBox));
    QVERIFY(chart->isVisible() && chart->width() > 0 && chart->height() > 0);
    // Each bar's digits end inside the chart.
    const auto* bars = window->findChild<VariantsChartWidget*>();
    const VariantsTable& shown = window->Model().Table();
    const render::VariantsChartLayout layout = render::LayoutVariantsChart(bars->size(), shown);
    const QFontMetricsF metrics(render::DialogFont());
    for (int row = 0; row < static_cast<int>(shown.Rows().size()); ++row) {
        const VariantsRow& line = shown.Rows()[static_cast<std::size_t>(row)];
        const QString digits = QString::fromStdString(VariantsTable::CellText(line, VariantsColumn::Efficiency));
        const double end = layout.BarRect(row, static_cast<double>(*line.figures.efficiency)).right() + 4 +
            metrics.horizontalAdvance(digits);
        QVERIFY2(end <= bars->width(),
            qPrintable(QStringLiteral("%1 ends at %2 of %3").arg(digits).arg(end).arg(bars->width())));
    }
}

void EvaluationVariantsTest::barsAtOneAreAsGreyAsTheBase()
{
    CKuoberuDoc doc;
    doc.AddFigure(MakeRect(0, 0, 200, 50));
    doc.AddRegistered(Building("基準", 5000.0f));
    doc.AddRegistered(Building("同じ", 5000.0f));
    // 1.0001, shown as 1.000: the colour follows the digits.
    doc.AddRegistered(Building("ほぼ同じ", 5000.5f));
    doc.AddRegistered(Building("高い", 20000.0f));
    doc.AddRegistered(Building("低い", 1250.0f));
    Variants v(testing::ToByteArray(doc.Store()));
    v.OpenFromMenu();
    QCOMPARE(v.Column(QStringLiteral("クオベル効率")), (QStringList{"1.000", "1.000", "1.000", "4.000", "0.250"}));
    auto* chart = v.Window()->findChild<VariantsChartWidget*>();
    QVERIFY(chart != nullptr);
    const QImage picture = chart->grab().toImage();
    const render::VariantsChartLayout layout = render::LayoutVariantsChart(chart->size(), v.Window()->Model().Table());
    const QColor expected[] = {render::kChartBaseBar, render::kChartBaseBar, render::kChartBaseBar,
        render::kChartMoreBar, render::kChartLessBar};
    const double efficiencies[] = {1.0, 1.0, 1.0001, 4.0, 0.25};
    for (int row = 0; row < 5; ++row) {
        const QPoint middle = layout.BarRect(row, efficiencies[row]).center().toPoint();
        QCOMPARE(QColor(picture.pixel(middle)), expected[row]);
    }
}

void EvaluationVariantsTest::oneValueShowsAsOneTextEverywhere()
{
    // 130903.2265625 is a float and a tie in the sixth decimal: printf's "%f" rounds it to even.
    CKuoberuDoc doc;
    doc.AddFigure(MakeRect(0, 0, 200, 50));
    doc.AddRegistered(Building("現状", 130903.2265625f));
    doc.AddRegistered(Building("案", 5000.0f));
    Variants v(testing::ToByteArray(doc.Store()));
    const QString expected = QStringLiteral("130903.226562");

    v.OpenFromMenu();
    QCOMPARE(v.Row(0)[2], expected);
    // The graph window, opened from the comparison window.
    v.shell.frame->Action(CommandId::Result)->trigger();
    auto* comparison = v.shell.frame->findChild<CLandPriceResultDlg*>();
    QVERIFY(comparison != nullptr);
    QTest::mouseClick(comparison->findChild<QPushButton*>(QStringLiteral("graph1066")), Qt::LeftButton);
    auto* graph = comparison->findChild<CSpectrumDlg*>();
    QVERIFY(graph != nullptr);
    QCOMPARE(graph->accessibleDescription(), expected);
    // The command-line tool's table, as text and as CSV.
    const QString file = v.shell.Path(QStringLiteral("variants.kbr"));
    for (const QString& format : {QStringLiteral("text"), QStringLiteral("csv")}) {
        QProcess cli;
        cli.start(QStringLiteral(QUORVEL_CLI),
            {QStringLiteral("table"), file, QStringLiteral("--base"), QStringLiteral("1"), QStringLiteral("--format"),
                format});
        QVERIFY(cli.waitForFinished(30000));
        QCOMPARE(cli.exitCode(), 0);
        const QString printed = QString::fromUtf8(cli.readAllStandardOutput());
        QVERIFY2(printed.contains(expected), qPrintable(printed));
        QVERIFY2(!printed.contains(QStringLiteral("130903.226563")), qPrintable(printed));
    }
}

void EvaluationVariantsTest::sortChosenFromTheKeyboard()
{
    Variants v;
    v.OpenFromMenu();
    auto* column = v.Child<QComboBox>("sortColumn");
    auto* descending = v.Child<QCheckBox>("sortDescending");
    QVERIFY(column != nullptr && descending != nullptr);
    QCOMPARE(column->currentText(), QStringLiteral("番号"));
    QVERIFY(!descending->isChecked());
    // Down to the efficiency, then descending: the same order as two clicks on its heading.
    column->setFocus();
    for (int i = 0; i < 3; ++i)
        QTest::keyClick(column, Qt::Key_Down);
    QCOMPARE(column->currentText(), QStringLiteral("クオベル効率"));
    QCOMPARE(v.Column(QStringLiteral("番号")), (QStringList{"4", "1", "3", "2", "5", "6"}));
    descending->setFocus();
    QTest::keyClick(descending, Qt::Key_Space);
    QCOMPARE(v.Column(QStringLiteral("番号")), (QStringList{"5", "2", "3", "1", "4", "6"}));
    // Through the accessibility interface: toggled, not clicked.
    descending->setChecked(false);
    QCOMPARE(v.Column(QStringLiteral("番号")), (QStringList{"4", "1", "3", "2", "5", "6"}));
    // A click on a heading shows in the chooser.
    v.ClickHeading(QStringLiteral("反射値"));
    QCOMPARE(column->currentText(), QStringLiteral("反射値"));
    QVERIFY(!descending->isChecked());
}

void EvaluationVariantsTest::csvReadBackEqualsTheTable()
{
    // Numbers keep their point whatever the user's locale.
    test::CommaDecimalLocale comma;
    const QLocale previous;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    Variants v(VariantsBytes({{"Plan \"B\", low", 2500.0f}, {"二行\nの名前", 7500.0f}}));
    v.OpenFromMenu();
    v.Child<QLineEdit>("price")->setText(QStringLiteral("10000000"));
    v.ClickHeading(QStringLiteral("見かけの敷地面積 (倍)"));
    const QString path = v.shell.Path(QStringLiteral("table.csv"));
    v.answers.csvPathAnswers.push_back(path);
    QTest::mouseClick(v.Child<QPushButton>("saveCsv"), Qt::LeftButton);
    QLocale::setDefault(previous);
    QCOMPARE(v.answers.suggestedCsv, QStringList{QStringLiteral("variants-比較一覧.csv")});
    QVERIFY(v.answers.messages.isEmpty());

    const QByteArray bytes = v.shell.Read(path);
    QVERIFY(bytes.startsWith("\xEF\xBB\xBF"));
    QProcess python;
    python.start(QStringLiteral("python3"),
        {QStringLiteral("-c"),
            QStringLiteral("import csv, json, sys\n"
                           "with open(sys.argv[1], newline='', encoding='utf-8-sig') as f:\n"
                           "    print(json.dumps(list(csv.reader(f))))\n"),
            path});
    QVERIFY(python.waitForFinished(30000));
    QCOMPARE(python.exitCode(), 0);
    const QJsonArray rows = QJsonDocument::fromJson(python.readAllStandardOutput()).array();

    // One header line, then the rows as shown; each line goes on with the base and the price it was
    // computed with, and ends with the 形態率's columns, as numbers (none here: these buildings have
    // no camera), and whether they are lower bounds.
    const QAbstractItemModel& model = v.Model();
    QCOMPARE(rows.size(), model.rowCount() + 1);
    const QStringList sky{QStringLiteral("形態率 %"), QStringLiteral("立体角 sr")};
    for (int r = 0; r <= model.rowCount(); ++r) {
        QStringList expected;
        QStringList skyCells;
        for (int c = 0; c < model.columnCount(); ++c) {
            const QString heading = model.headerData(c, Qt::Horizontal).toString();
            const QString shown = r == 0 ? heading : model.index(r - 1, c).data().toString();
            if (!sky.contains(heading))
                expected << shown;
            else
                skyCells << (shown == QStringLiteral("—") ? QString() : shown);
        }
        QCOMPARE(skyCells.size(), 2);
        expected << (r == 0 ? QStringList{QStringLiteral("基準の建造物"), QStringLiteral("地所価格 (円)")}
                            : QStringList{QStringLiteral("建造物1"), QStringLiteral("10000000")});
        expected << skyCells << (r == 0 ? QStringLiteral("写真の上端で切れている (値は下限)") : QString());
        QStringList cells;
        for (const QJsonValue& cell : rows[r].toArray())
            cells << cell.toString();
        QCOMPARE(cells, expected);
    }
    // Read back in the order shown, commas inside names kept.
    QCOMPARE(rows[1].toArray()[1].toString(), QStringLiteral("Tower"));
    QVERIFY(bytes.contains("\"Plan \"\"B\"\", low\""));
    QVERIFY(!bytes.contains("0,395"));
    QVERIFY(bytes.contains("0.395"));
}

void EvaluationVariantsTest::csvAskedThroughThePromptsAndFailuresSaid()
{
    Variants v;
    v.OpenFromMenu();
    // Cancel writes nothing.
    v.answers.csvPathAnswers.push_back(std::nullopt);
    v.Window()->OnSaveCsv();
    QCOMPARE(v.answers.suggestedCsv.size(), 1);
    QVERIFY(QDir(v.shell.dir.path()).entryList({QStringLiteral("*.csv")}).isEmpty());
    // A folder that is not there: the message, and no file.
    const QString nowhere = v.shell.Path(QStringLiteral("missing/table.csv"));
    v.answers.csvPathAnswers.push_back(nowhere);
    v.Window()->OnSaveCsv();
    QCOMPARE(v.answers.messages.size(), 1);
    QVERIFY(v.answers.messages.front().startsWith(QStringLiteral("CSVを保存できませんでした。\n") + nowhere));
    QVERIFY(!QFile::exists(nowhere));
    QVERIFY(v.answers.unanswered.isEmpty());
}

void EvaluationVariantsTest::everyControlIsNamedAndReachedByKeyboard()
{
    Variants v;
    CVariantsWnd* window = v.OpenFromMenu();
    QWidget* base = v.Child<QComboBox>("base");
    QWidget* price = v.Child<QLineEdit>("price");
    QWidget* csv = v.Child<QPushButton>("saveCsv");
    QWidget* sortColumn = v.Child<QComboBox>("sortColumn");
    QWidget* descending = v.Child<QCheckBox>("sortDescending");
    QWidget* table = v.Child<QTableView>("table");
    QWidget* chart = v.Child<QScrollArea>("chartArea");
    const QList<QWidget*> order{base, price, csv, sortColumn, descending, table, chart};
    for (QWidget* control : order)
        QVERIFY2(!control->accessibleName().isEmpty(), qPrintable(control->objectName()));
    // Tab goes through them in order; the captions' keys reach their controls.
    for (qsizetype i = 0; i + 1 < order.size(); ++i) {
        QWidget* next = order[i]->nextInFocusChain();
        while (next->focusPolicy() == Qt::NoFocus || !next->isVisibleTo(window))
            next = next->nextInFocusChain();
        QCOMPARE(next, order[i + 1]);
    }
    const QList<QLabel*> labels = window->findChildren<QLabel*>();
    QVERIFY(std::any_of(labels.begin(), labels.end(), [base](QLabel* l) { return l->buddy() == base; }));
    QVERIFY(std::any_of(labels.begin(), labels.end(), [price](QLabel* l) { return l->buddy() == price; }));
    QVERIFY(std::any_of(labels.begin(), labels.end(), [sortColumn](QLabel* l) { return l->buddy() == sortColumn; }));
    // The base list answers the arrow keys.
    base->setFocus();
    QTest::keyClick(base, Qt::Key_Down);
    QCOMPARE(v.Child<QComboBox>("base")->currentIndex(), 1);
    QCOMPARE(v.Row(1).last(), QStringLiteral("基準"));
}

void EvaluationVariantsTest::comparisonReportAddsTheVariantsPage()
{
    QUORVEL_REQUIRE_POPPLER();
    Variants v;
    v.shell.frame->Action(CommandId::Result)->trigger();
    auto* comparison = v.shell.frame->findChild<CLandPriceResultDlg*>();
    QVERIFY(comparison != nullptr);
    // Taller (A) against 建造物1 (B), converted at 10000000.
    comparison->findChild<QComboBox*>(QStringLiteral("building1028"))->setCurrentIndex(2);
    comparison->findChild<QComboBox*>(QStringLiteral("building1029"))->setCurrentIndex(0);
    comparison->findChild<QLineEdit*>(QStringLiteral("price1010"))->setText(QStringLiteral("10000000"));
    comparison->OnConvert();
    const QString path = v.shell.Path(QStringLiteral("report.pdf"));
    v.answers.reportPathAnswers.push_back(path);
    comparison->OnSaveReport();
    QVERIFY(v.answers.messages.isEmpty());
    QCOMPARE(gui::testing::PdfPageCount(path), 2);
    const QString text = gui::testing::Squeezed(gui::testing::PdfText(path));
    const QString variants = text.mid(text.indexOf(QStringLiteral("比較一覧")));
    // Every building against A, as the window's table would show it against Taller: 建造物2 is
    // 32000 / 20000 = 1.6 and loses; 建造物1 gains what the comparison itself says.
    for (const QString& expected : {QStringLiteral("基準の建造物:Taller"), QStringLiteral("地所価格10000000円"),
             QStringLiteral("1.600"), QStringLiteral("Tower"), QStringLiteral("2.500")})
        QVERIFY2(variants.contains(expected), qPrintable(expected));
    const QString gain = comparison->PriceResultText().section(QStringLiteral("によって "), 1).section(u' ', 0, 0);
    QVERIFY2(!gain.isEmpty() && variants.contains(gain), qPrintable(comparison->PriceResultText()));
}

QTEST_MAIN(EvaluationVariantsTest)
#include "evaluation_variants_test.moc"
