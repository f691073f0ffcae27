// The result command and the comparison window over the worked example's two buildings
// (samples/two-buildings.kbr: 建造物1 with reflection value 5000, 建造物2 with 32000).
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QtTest>

#include "core/model/cp932.h"
#include "gui/common/command_id.h"
#include "gui/evaluation/few_buildings_dlg.h"
#include "gui/evaluation/land_price_result_dlg.h"
#include "gui/evaluation/result_command.h"
#include "gui/evaluation/spectrum_dlg.h"
#include "gui/view/dialog_prompts.h"
#include "gui/view/kuoberu_view.h"
#include "support/dialog_font.h"
#include "support/fake_tool_environment.h"
#include "support/scripted_tool_prompts.h"
#include "support/shell_fixture.h"

using namespace quorvel;
using namespace quorvel::gui;
using quorvel::gui::testing::FakeToolEnvironment;
using quorvel::gui::testing::MakeRect;
using quorvel::gui::testing::ScriptedToolPrompts;
using quorvel::gui::testing::ShellFixture;

namespace {

const QString kWorkedExample = QStringLiteral(QUORVEL_SAMPLES "/two-buildings.kbr");

// The efficiency text of the worked example, line by line as the window must show it.
const QString kWorkedEfficiency =
    QStringLiteral("建造物1 のクオベル効率を 1 とすると\n"
                   "\n"
                   "建造物2 のクオベル効率は 6.400 です。つまり、\n"
                   "\n"
                   "クオベル効率により圧迫感が増加しています。このため、\n"
                   "\n"
                   "建造物2 は 建造物1 にくらべ 0.629 倍遠くに見える事になります\n"
                   "( つまり、圧迫感が増えた分だけ近く見えます。)\n"
                   "\n"
                   "同様に建物の前の敷地面積も見かけ上 0.395 倍広く感じられる事になります\n"
                   "( つまり、圧迫感が増えた分だけ狭く見えます。)");

const QString kDifferent = QStringLiteral("異なる建造物を選択してください。");

QList<CLandPriceResultDlg*> WindowsOf(QWidget& owner)
{
    return owner.findChildren<CLandPriceResultDlg*>(QString(), Qt::FindDirectChildrenOnly);
}

// A comparison window over the document's buildings, owned by its own top-level widget.
struct Comparison {
    explicit Comparison(CKuoberuDoc& doc) : window(new CLandPriceResultDlg(&owner))
    {
        window->FillBuildings(doc.GetRegistered());
        window->show();
    }
    ~Comparison() { delete window.data(); }

    QComboBox* Left() const { return window->findChild<QComboBox*>(QStringLiteral("building1028")); }
    QComboBox* Right() const { return window->findChild<QComboBox*>(QStringLiteral("building1029")); }
    QLineEdit* PriceBox() const { return window->findChild<QLineEdit*>(QStringLiteral("price1010")); }
    QString Shown(const char* name) const { return window->findChild<QLabel*>(QLatin1String(name))->text(); }
    QPushButton* Button(const char* name) const { return window->findChild<QPushButton*>(QLatin1String(name)); }
    void Click(const char* name) const { QTest::mouseClick(Button(name), Qt::LeftButton); }
    void Choose(QComboBox* combo, int index) const
    {
        // As the user does it: the box changes and says it was chosen.
        combo->setCurrentIndex(index);
        emit combo->activated(index);
    }
    void Convert(const QString& price) const
    {
        PriceBox()->setText(price);
        Click("convert1055");
    }

    QWidget owner;
    QPointer<CLandPriceResultDlg> window;
};

// Two buildings registered from the same figures: equal reflection values.
void RegisterTwice(CKuoberuDoc& doc, const char* first, const char* second)
{
    doc.AddFigure(MakeRect(0, 0, 200, 50));
    QVERIFY(doc.Register(*cp932::FromUtf8(first)));
    QVERIFY(doc.Register(*cp932::FromUtf8(second)));
}

} // namespace

class EvaluationComparisonTest : public QObject {
    Q_OBJECT
private slots:
    void noticeLooksAsGiven();
    void noticeOpensAtTheTopLeftOfTheWindow();
    void resultWithoutFiguresShowsNothing();
    void resultWithOneBuildingShowsTheNotice();
    void eachResultOpensAnotherWindow();

    void windowStartsWithTheFirstTwoBuildings();
    void showGivesTheWorkedText();
    void convertGivesTheGainOrLoss_data();
    void convertGivesTheGainOrLoss();
    void convertReadsThePriceAsTheCLibraryDoes_data();
    void convertReadsThePriceAsTheCLibraryDoes();
    void equalReflectionValuesGiveOneAndBothRemarks();
    void showPutsBackTheLastConvertedPrice();
    void sameEntryOnBothSidesWritesTheMessageInItsOwnArea();
    void sameNamesAreDifferentEntries();
    void typedNamesAreResolvedOrRefused();
    void graphButtonsFollowTheChoiceAndOpenGraphs();
    void closingTheWindowClosesItsGraphs();
    void tabOrderAndNames();
    void newDocumentClosesTheWindows();
};

void EvaluationComparisonTest::noticeLooksAsGiven()
{
    QUORVEL_REQUIRE_DIALOG_FONT();
    CFewBuildingsDlg notice;
    QCOMPARE(notice.windowTitle(), QStringLiteral("建造物の登録数が足りません"));
    // 187 x 93 units = 331.56 x 150.03 px for the dialog font.
    QCOMPARE(notice.size(), QSize(332, 150));
    QVERIFY(!(notice.windowFlags() & Qt::WindowSystemMenuHint));
    const QImage picture = notice.findChild<QLabel*>(QStringLiteral("picture"))->pixmap().toImage();
    QCOMPARE(picture.size(), QSize(48, 48));
    int drawn = 0;
    for (int y = 0; y < 48; ++y) {
        for (int x = 0; x < 48; ++x)
            drawn += qAlpha(picture.pixel(x, y)) > 0 ? 1 : 0;
    }
    QVERIFY2(drawn > 200, "the register button's picture is drawn");
    bool hasText = false;
    for (QLabel* label : notice.findChildren<QLabel*>())
        hasText = hasText || label->text().startsWith(QStringLiteral("　結果を表示するためには\n"));
    QVERIFY(hasText);
    auto* ok = notice.findChild<QPushButton*>(QStringLiteral("ok1"));
    QVERIFY(ok && ok->isDefault());
    notice.show();
    QTest::keyClick(&notice, Qt::Key_Return);
    QCOMPARE(notice.result(), int(QDialog::Accepted));
}

void EvaluationComparisonTest::noticeOpensAtTheTopLeftOfTheWindow()
{
    QWidget window;
    window.setGeometry(150, 120, 800, 600);
    window.show();
    DialogPrompts prompts(&window);
    QPoint shownAt;
    bool modal = false;
    QTimer::singleShot(0, [&] {
        auto* notice = qobject_cast<CFewBuildingsDlg*>(QApplication::activeModalWidget());
        if (notice == nullptr)
            return;
        shownAt = notice->pos();
        modal = notice->isModal();
        notice->accept();
    });
    // Should the notice not appear, nothing waits: the timer above finds nothing, and this closes it.
    QTimer watchdog;
    watchdog.setSingleShot(true);
    QObject::connect(&watchdog, &QTimer::timeout, [] {
        if (QWidget* modalWidget = QApplication::activeModalWidget())
            modalWidget->close();
    });
    watchdog.start(5000);
    prompts.ShowFewBuildingsNotice();
    QVERIFY(modal);
    QCOMPARE(shownAt, window.mapToGlobal(QPoint(0, 0)));
}

void EvaluationComparisonTest::resultWithoutFiguresShowsNothing()
{
    QWidget owner;
    FakeToolEnvironment env;
    env.owner = &owner;
    QCOMPARE(env.doc.LoadFromFile(kWorkedExample.toStdString()).Ok(), true);
    env.doc.RemoveFigure(env.doc.GetFigure(0));
    QCOMPARE(env.doc.GetRegisteredCount(), 2);

    QCOMPARE(CResultCommand(env).Start(), kToolFinished);
    QCOMPARE(env.prompts.fewBuildingsNotices, 0);
    QVERIFY(WindowsOf(owner).isEmpty());
}

void EvaluationComparisonTest::resultWithOneBuildingShowsTheNotice()
{
    QWidget owner;
    FakeToolEnvironment env;
    env.owner = &owner;
    env.doc.AddFigure(MakeRect(0, 0, 100, 50));
    for (int registered = 0; registered < 2; ++registered) {
        CResultCommand(env).Start();
        QCOMPARE(env.prompts.fewBuildingsNotices, registered + 1);
        QVERIFY(WindowsOf(owner).isEmpty());
        QVERIFY(env.doc.Register("A"));
    }
}

void EvaluationComparisonTest::eachResultOpensAnotherWindow()
{
    QWidget owner;
    FakeToolEnvironment env;
    env.owner = &owner;
    QVERIFY(env.doc.LoadFromFile(kWorkedExample.toStdString()).Ok());

    CResultCommand(env).Start();
    QCOMPARE(WindowsOf(owner).size(), 1);
    CResultCommand(env).Start();
    const QList<CLandPriceResultDlg*> windows = WindowsOf(owner);
    QCOMPARE(windows.size(), 2);
    QCOMPARE(env.prompts.fewBuildingsNotices, 0);
    for (CLandPriceResultDlg* window : windows) {
        QVERIFY(window->isVisible());
        QVERIFY(!window->isModal());
        QCOMPARE(window->windowTitle(), QStringLiteral("地価換算結果"));
        // 263 x 309 units (the template's 271 and the report's row and the note below it); a
        // horizontal unit is 1.77306 px and a vertical one 1.61328 px for the dialog font, so
        // 466.31 x 498.52 px.
        QCOMPARE(window->size(), QSize(466, 499));
        QVERIFY(window->testAttribute(Qt::WA_DeleteOnClose));
    }
}

void EvaluationComparisonTest::windowStartsWithTheFirstTwoBuildings()
{
    CKuoberuDoc doc;
    QVERIFY(doc.LoadFromFile(kWorkedExample.toStdString()).Ok());
    Comparison c(doc);
    QCOMPARE(c.Left()->count(), 2);
    QCOMPARE(c.Left()->currentText(), QStringLiteral("建造物1"));
    QCOMPARE(c.Right()->currentText(), QStringLiteral("建造物2"));
    QVERIFY(c.Left()->isEditable() && c.Right()->isEditable());
    QCOMPARE(c.PriceBox()->text(), QStringLiteral("0"));
    QCOMPARE(c.Button("graph1066")->text(), QStringLiteral("建造物1のスペクトル分布表示"));
    QCOMPARE(c.Button("graph1067")->text(), QStringLiteral("建造物2のスペクトル分布表示"));
    QVERIFY(c.Shown("result1060").isEmpty());
    QVERIFY(c.Shown("priceResult1061").isEmpty());

    // Buildings registered later are not added.
    doc.AddFigure(MakeRect(0, 0, 10, 10));
    QVERIFY(doc.Register("C"));
    c.Click("show1063");
    QCOMPARE(c.Left()->count(), 2);
}

void EvaluationComparisonTest::showGivesTheWorkedText()
{
    CKuoberuDoc doc;
    QVERIFY(doc.LoadFromFile(kWorkedExample.toStdString()).Ok());
    Comparison c(doc);
    c.Click("show1063");
    QCOMPARE(c.Shown("result1060"), kWorkedEfficiency);
    QCOMPARE(c.window->ResultText(), kWorkedEfficiency);
    QVERIFY(c.Shown("priceResult1061").isEmpty());
    // The text can be selected and copied.
    QVERIFY(
        c.window->findChild<QLabel*>(QStringLiteral("result1060"))->textInteractionFlags() & Qt::TextSelectableByMouse);
}

void EvaluationComparisonTest::convertGivesTheGainOrLoss_data()
{
    QTest::addColumn<bool>("swapped");
    QTest::addColumn<QString>("expected");
    // v = 10000000 + 10000000 x (0.395 - 1) x 0.6 = 6371708.25: 3628291.75 lost, truncated.
    QTest::newRow("建造物1 left") << false << "建造物2 の場合、クオベル効率によって 3628291 円、損をすることになります";
    // v = 19178932.77; the difference 9178932.77 is the float 9178933 before truncation.
    QTest::newRow("swapped") << true << "建造物1 の場合、クオベル効率によって 9178933 円、得をすることになります";
}

void EvaluationComparisonTest::convertGivesTheGainOrLoss()
{
    QFETCH(bool, swapped);
    QFETCH(QString, expected);
    CKuoberuDoc doc;
    QVERIFY(doc.LoadFromFile(kWorkedExample.toStdString()).Ok());
    Comparison c(doc);
    if (swapped) {
        c.Choose(c.Left(), 1);
        c.Choose(c.Right(), 0);
    }
    c.Convert(QStringLiteral("10000000"));
    QCOMPARE(c.Shown("priceResult1061"), expected);
    QCOMPARE(c.PriceBox()->text(), QStringLiteral("10000000"));
    QCOMPARE(c.window->Price(), 10000000);
    QVERIFY(c.Shown("result1060").isEmpty());
}

void EvaluationComparisonTest::convertReadsThePriceAsTheCLibraryDoes_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("read");
    QTest::newRow("digits then letters") << "12abc" << 12;
    QTest::newRow("a leading space") << " 700" << 700;
    QTest::newRow("a sign") << "-500" << -500;
    QTest::newRow("no digits") << "abc" << 0;
    QTest::newRow("empty") << "" << 0;
}

void EvaluationComparisonTest::convertReadsThePriceAsTheCLibraryDoes()
{
    QFETCH(QString, typed);
    QFETCH(int, read);
    CKuoberuDoc doc;
    QVERIFY(doc.LoadFromFile(kWorkedExample.toStdString()).Ok());
    Comparison c(doc);
    c.Convert(typed);
    QCOMPARE(c.window->Price(), read);
    QCOMPARE(c.PriceBox()->text(), QString::number(read));
    if (read == 0) {
        QCOMPARE(c.Shown("priceResult1061"), QStringLiteral("地所価格を入力して下さい。"));
        return;
    }
    // The opposite price gives the opposite result: 500 loses, -500 gains the same amount.
    const QString shown = c.Shown("priceResult1061");
    c.Convert(QString::number(-read));
    const QString opposite = c.Shown("priceResult1061");
    QVERIFY(
        shown.endsWith(read > 0 ? QStringLiteral("損をすることになります") : QStringLiteral("得をすることになります")));
    QVERIFY(opposite.endsWith(
        read > 0 ? QStringLiteral("得をすることになります") : QStringLiteral("損をすることになります")));
    const auto amount = [](const QString& text) {
        return text.section(QStringLiteral("によって "), 1).section(QStringLiteral(" 円"), 0, 0);
    };
    QCOMPARE(amount(shown), amount(opposite));
}

void EvaluationComparisonTest::equalReflectionValuesGiveOneAndBothRemarks()
{
    CKuoberuDoc doc;
    RegisterTwice(doc, "東", "西");
    Comparison c(doc);
    c.Click("show1063");
    const QString text = c.Shown("result1060");
    QVERIFY(text.contains(QStringLiteral("西 のクオベル効率は 1.000 です。")));
    QVERIFY(text.contains(QStringLiteral("圧迫感が増加しています")));
    QVERIFY(text.contains(
        QStringLiteral("1.000 倍遠くに見える事になります\n( つまり、圧迫感が増えた分だけ近く見えます。)")));
    QVERIFY(text.endsWith(
        QStringLiteral("1.000 倍広く感じられる事になります\n( つまり、圧迫感が増えた分だけ狭く見えます。)")));
}

void EvaluationComparisonTest::showPutsBackTheLastConvertedPrice()
{
    CKuoberuDoc doc;
    QVERIFY(doc.LoadFromFile(kWorkedExample.toStdString()).Ok());
    Comparison c(doc);
    c.PriceBox()->setText(QStringLiteral("123"));
    c.Click("show1063");
    QCOMPARE(c.PriceBox()->text(), QStringLiteral("0"));
    c.Convert(QStringLiteral("5000"));
    c.PriceBox()->setText(QStringLiteral("777"));
    c.Click("show1063");
    QCOMPARE(c.PriceBox()->text(), QStringLiteral("5000"));
}

void EvaluationComparisonTest::sameEntryOnBothSidesWritesTheMessageInItsOwnArea()
{
    CKuoberuDoc doc;
    QVERIFY(doc.LoadFromFile(kWorkedExample.toStdString()).Ok());
    Comparison c(doc);
    c.Convert(QStringLiteral("10000000"));
    const QString converted = c.Shown("priceResult1061");
    c.Choose(c.Right(), 0);

    c.Click("show1063");
    QCOMPARE(c.Shown("result1060"), kDifferent);
    QCOMPARE(c.Shown("priceResult1061"), converted);

    // 換算 says so before it reads the price: the box keeps the last converted price.
    c.Convert(QStringLiteral("42"));
    QCOMPARE(c.Shown("priceResult1061"), kDifferent);
    QCOMPARE(c.PriceBox()->text(), QStringLiteral("10000000"));
}

void EvaluationComparisonTest::sameNamesAreDifferentEntries()
{
    CKuoberuDoc doc;
    RegisterTwice(doc, "東側", "東側");
    Comparison c(doc);
    c.Click("show1063");
    QVERIFY(c.Shown("result1060").startsWith(QStringLiteral("東側 のクオベル効率を 1 とすると")));
    // Both boxes now select the first entry of that name, so the next 表示 finds them equal.
    QCOMPARE(c.Left()->currentIndex(), 0);
    QCOMPARE(c.Right()->currentIndex(), 0);
    c.Click("show1063");
    QCOMPARE(c.Shown("result1060"), kDifferent);
}

void EvaluationComparisonTest::typedNamesAreResolvedOrRefused()
{
    CKuoberuDoc doc;
    QVERIFY(doc.LoadFromFile(kWorkedExample.toStdString()).Ok());
    Comparison c(doc);
    // Typed, not chosen: the first entry the text begins counts as chosen.
    c.Left()->setEditText(QStringLiteral("建造物2"));
    c.Right()->setEditText(QStringLiteral("建造物1"));
    c.Click("show1063");
    QVERIFY(c.Shown("result1060").startsWith(QStringLiteral("建造物2 のクオベル効率を 1 とすると")));
    QCOMPARE(c.Left()->currentIndex(), 1);
    QCOMPARE(c.Button("graph1066")->text(), QStringLiteral("建造物2のスペクトル分布表示"));

    // Text that begins no entry: a message, and nothing else changes.
    c.Convert(QStringLiteral("100"));
    const QString efficiency = c.Shown("result1060");
    c.Left()->setEditText(QStringLiteral("公民館"));
    c.Click("show1063");
    QCOMPARE(c.Shown("result1060"), QStringLiteral("建造物を一覧から選択してください。"));
    QCOMPARE(c.Left()->currentText(), QStringLiteral("公民館"));
    QCOMPARE(c.Button("graph1066")->text(), QStringLiteral("建造物2のスペクトル分布表示"));
    c.PriceBox()->setText(QStringLiteral("200"));
    c.Click("convert1055");
    QCOMPARE(c.Shown("priceResult1061"), QStringLiteral("建造物を一覧から選択してください。"));
    QCOMPARE(c.window->Price(), 100);
    QVERIFY(efficiency != c.Shown("result1060"));
}

void EvaluationComparisonTest::graphButtonsFollowTheChoiceAndOpenGraphs()
{
    CKuoberuDoc doc;
    QVERIFY(doc.LoadFromFile(kWorkedExample.toStdString()).Ok());
    Comparison c(doc);
    c.Choose(c.Left(), 1);
    QCOMPARE(c.Button("graph1066")->text(), QStringLiteral("建造物2のスペクトル分布表示"));
    c.Choose(c.Left(), 0);

    c.Click("graph1066");
    c.Click("graph1067");
    c.Click("graph1067");
    const QList<CSpectrumDlg*> graphs = c.window->findChildren<CSpectrumDlg*>();
    QCOMPARE(graphs.size(), 3);
    QStringList captions;
    for (CSpectrumDlg* graph : graphs) {
        captions << graph->windowTitle();
        QVERIFY(graph->isVisible());
    }
    captions.sort();
    QCOMPARE(captions, (QStringList{QStringLiteral("建造物1"), QStringLiteral("建造物2"), QStringLiteral("建造物2")}));
}

void EvaluationComparisonTest::closingTheWindowClosesItsGraphs()
{
    CKuoberuDoc doc;
    QVERIFY(doc.LoadFromFile(kWorkedExample.toStdString()).Ok());
    Comparison c(doc);
    c.Click("graph1066");
    QPointer<CSpectrumDlg> graph = c.window->findChild<CSpectrumDlg*>();
    QVERIFY(graph);
    QTest::keyClick(c.window.data(), Qt::Key_Escape);
    QTRY_VERIFY(c.window.isNull());
    QVERIFY(graph.isNull());
}

void EvaluationComparisonTest::tabOrderAndNames()
{
    CKuoberuDoc doc;
    QVERIFY(doc.LoadFromFile(kWorkedExample.toStdString()).Ok());
    Comparison c(doc);
    // The order of the window's template: 換算, the price box, the two lists, the two texts, 表示, the
    // graph buttons.
    // An editable list and its line edit both take the focus: they count as one control.
    QList<QWidget*> chain;
    QWidget* w = c.Button("convert1055");
    while (chain.size() < 9) {
        QWidget* control = qobject_cast<QComboBox*>(w->parentWidget()) ? w->parentWidget() : w;
        if (w->focusPolicy() != Qt::NoFocus && w->isVisible() && w->isEnabled() &&
            (chain.isEmpty() || chain.back() != control))
            chain << control;
        w = w->nextInFocusChain();
    }
    // The two texts take the focus too, so that they can be selected and copied from the keyboard.
    const QList<QWidget*> expected{c.Button("convert1055"), c.PriceBox(), c.Left(), c.Right(),
        c.window->findChild<QLabel*>(QStringLiteral("result1060")),
        c.window->findChild<QLabel*>(QStringLiteral("priceResult1061")), c.Button("show1063"), c.Button("graph1066"),
        c.Button("graph1067")};
    QCOMPARE(chain, expected);

    QCOMPARE(c.Left()->accessibleName(), QStringLiteral("左の建造物"));
    QCOMPARE(c.Right()->accessibleName(), QStringLiteral("右の建造物"));
    QCOMPARE(c.PriceBox()->accessibleName(), QStringLiteral("地所価格"));
    QVERIFY(c.Button("convert1055")->isDefault());
}

void EvaluationComparisonTest::newDocumentClosesTheWindows()
{
    ShellFixture shell;
    ScriptedToolPrompts answers;
    shell.frame->View()->SetPrompts(&answers);
    QVERIFY(shell.doc.LoadFromFile(kWorkedExample.toStdString()).Ok());
    shell.doc.SetModified(false);
    shell.frame->OnCommand(CommandId::Result);
    shell.frame->OnCommand(CommandId::Result);
    QList<QPointer<CLandPriceResultDlg>> windows;
    for (CLandPriceResultDlg* window : WindowsOf(*shell.frame))
        windows << window;
    QCOMPARE(windows.size(), 2);
    windows.front()->OnGraph1();
    QPointer<CSpectrumDlg> graph = windows.front()->findChild<CSpectrumDlg*>();
    QVERIFY(graph);

    shell.frame->OnCommand(CommandId::FileNew);
    QCOMPARE(shell.doc.GetRegisteredCount(), 0);
    for (const auto& window : windows)
        QTRY_VERIFY(window.isNull());
    QVERIFY(graph.isNull());
}

QTEST_MAIN(EvaluationComparisonTest)
#include "evaluation_comparison_test.moc"
