// The result command and the comparison window over the worked example's two buildings
// (samples/two-buildings.kbr: 建造物1 with reflection value 5000, 建造物2 with 32000).
#include <QAbstractItemView>
#include <QAccessible>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QtTest>

#include "core/model/cp932.h"
#include "gui/common/command_id.h"
#include "gui/evaluation/comparison_windows.h"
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
#include "support/worked_example.h"

using namespace quorvel;
using namespace quorvel::gui;
using quorvel::gui::testing::FakeToolEnvironment;
using quorvel::gui::testing::MakeRect;
using quorvel::gui::testing::ScriptedToolPrompts;
using quorvel::gui::testing::ShellFixture;

namespace {

// The samples directory comes from the build as a macro, joined to the slash at compile time. The
// path is absolute or relative just as the build gives it, so the tests add no search of their
// own.
const QString kWorkedExample = QStringLiteral(QUORVEL_SAMPLES "/") + QString::fromUtf8(worked_example::kFileName);

// The efficiency text of the worked example, line by line as the window must show it.
const QString kWorkedEfficiency = QString::fromUtf8(worked_example::kEfficiencyText);

// What the window writes when both lists stand on the same entry. 表示 and 換算 share the wording,
// each in its own label.
const QString kDifferent = QStringLiteral("異なる建造物を選択してください。");

// Only direct children count, so a comparison window parented to an inner widget would be missed
// and the size checks would fail. A window that is closing stays in the list until its deferred
// deletion has run.
QList<CLandPriceResultDlg*> WindowsOf(QWidget& owner)
{
    return owner.findChildren<CLandPriceResultDlg*>(QString(), Qt::FindDirectChildrenOnly);
}

// A comparison window over the document's buildings, owned by its own top-level widget.
struct Comparison {
    // The members are built in the order they are declared, so owner exists by the time the window
    // takes it as its parent. The buildings go in before the window shows, as a list is filled
    // once and later registrations do not reach it.
    explicit Comparison(CKuoberuDoc& doc) : window(new CLandPriceResultDlg(&owner))
    {
        window->FillBuildings(doc.GetRegistered());
        window->show();
    }
    // A test may have closed the window already, which deletes it. The QPointer is null by then
    // and deleting null does nothing, so both cases end here.
    ~Comparison() { delete window.data(); }

    // The controls are found by object name, 1028 being the left list and 1029 the right one. The
    // name must match exactly: the helpers below use what the search returns without a null check.
    QComboBox* Left() const { return window->findChild<QComboBox*>(QStringLiteral("building1028")); }
    QComboBox* Right() const { return window->findChild<QComboBox*>(QStringLiteral("building1029")); }
    QLineEdit* PriceBox() const { return window->findChild<QLineEdit*>(QStringLiteral("price1010")); }
    QString Shown(const char* name) const { return window->findChild<QLabel*>(QLatin1String(name))->text(); }
    QPushButton* Button(const char* name) const { return window->findChild<QPushButton*>(QLatin1String(name)); }
    void Click(const char* name) const { QTest::mouseClick(Button(name), Qt::LeftButton); }
    // Setting the index alone is a change by program, and Qt then does not emit activated. The
    // signal is emitted by hand so that the code listening for a user's choice runs too.
    void Choose(QComboBox* combo, int index) const
    {
        // As the user does it: the box changes and says it was chosen.
        combo->setCurrentIndex(index);
        emit combo->activated(index);
    }
    // Replaces the whole content of the price box, then presses 換算 with the mouse. The text need
    // not be a number: the refusal tests pass letters, an empty string and amounts out of range
    // through here.
    void Convert(const QString& price) const
    {
        PriceBox()->setText(price);
        Click("convert1055");
    }
    // The graph window opened last.
    CSpectrumDlg* LastGraph() const
    {
        // The children are searched in the order they were added, so the last one found is the
        // newest. With no graph open the result is null, which callers check before using it.
        const QList<CSpectrumDlg*> graphs = window->findChildren<CSpectrumDlg*>();
        return graphs.isEmpty() ? nullptr : graphs.back();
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

// Buildings registered one after another, each over one more figure than the one before: every
// building has a reflection value of its own.
void RegisterGrowing(CKuoberuDoc& doc, const QStringList& names)
{
    for (int i = 0; i < names.size(); ++i) {
        doc.AddFigure(MakeRect(0, 0, 100 + 60 * i, 50 + 10 * i));
        QVERIFY(doc.Register(*cp932::FromUtf8(names[i].toStdString())));
    }
}

// Whether Qt draws the label's text as markup rather than as the characters it holds.
bool ShownAsMarkup(const QLabel& label)
{
    return label.textFormat() == Qt::RichText ||
        (label.textFormat() == Qt::AutoText && Qt::mightBeRichText(label.text()));
}

// Without an interface the placeholder text comes back, so the comparison in the test fails with a
// readable message where a null pointer would have crashed it.
QString AccessibleText(QWidget* widget, QAccessible::Text which)
{
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(widget);
    return accessible != nullptr ? accessible->text(which) : QStringLiteral("(no accessible interface)");
}

// Two buildings registered in different runs (made by the command-line tool as in the report's
// tests), so that the note under the texts shows.
QString DifferentRunsDocument(const QTemporaryDir& dir)
{
    const QString path = dir.filePath(QStringLiteral("different-runs.kbr"));
    // The call waits for the tool to end. A tool that cannot start or crashes gives a negative
    // status, so those cases return the empty path just as an error exit does.
    const int status = QProcess::execute(QStringLiteral(QUORVEL_CLI),
        {QStringLiteral("from-json"), QStringLiteral(QUORVEL_TEST_DATA "/different-runs.json"), path});
    return status == 0 ? path : QString();
}

// The bytes of a document that holds registered buildings and no figures.
QByteArray RegisteredOnlyBytes(int buildings)
{
    CKuoberuDoc doc;
    doc.AddFigure(MakeRect(0, 0, 200, 50));
    for (int i = 0; i < buildings; ++i) {
        if (!doc.Register(*cp932::FromUtf8("棟" + std::to_string(i + 1))))
            return {};
    }
    // The figure goes only after the registrations, which were made over it. The registered
    // buildings stay in the document without it, and that is the state the result command has to
    // cope with.
    doc.RemoveFigure(doc.GetFigure(0));
    return testing::ToByteArray(doc.Store());
}

} // namespace

// Qt Test runs the private slots in the order declared here. A slot ending in _data is not a test
// of its own: it fills the table of rows for the slot of the same name, which then runs once for
// each row. The class holds no state, so the tests do not depend on each other.
class EvaluationComparisonTest : public QObject {
    Q_OBJECT
private slots:
    void noticeLooksAsGiven();
    void noticeOpensAtTheTopLeftOfTheWindow();
    void resultWithoutFiguresComparesTheRegisteredBuildings_data();
    void resultWithoutFiguresComparesTheRegisteredBuildings();
    void resultOpensOverADocumentOfRegisteredBuildingsOnly();
    void resultWithOneBuildingShowsTheNotice();
    void eachResultOpensAnotherWindow();

    void windowStartsWithTheFirstTwoBuildings();
    void showGivesTheWorkedText();
    void convertGivesTheGainOrLoss_data();
    void convertGivesTheGainOrLoss();
    void convertReadsThePriceAsTheCLibraryDoes_data();
    void convertReadsThePriceAsTheCLibraryDoes();
    void convertReadsPricesAsPeopleWriteThem_data();
    void convertReadsPricesAsPeopleWriteThem();
    void pricesOfZeroOrBelowAreRefusedAndKeptAsTyped_data();
    void pricesOfZeroOrBelowAreRefusedAndKeptAsTyped();
    void equalReflectionValuesGiveOneAndBothRemarks();
    void showPutsBackTheLastConvertedPrice();
    void sameEntryOnBothSidesWritesTheMessageInItsOwnArea();
    void actionsKeepTheChosenBuildings_data();
    void actionsKeepTheChosenBuildings();
    void namesThatLookLikeMarkupAreShownAsTyped_data();
    void namesThatLookLikeMarkupAreShownAsTyped();
    void screenReadersReadTheTextsShown();
    void enterOnAFocusedButtonRunsThatButton_data();
    void enterOnAFocusedButtonRunsThatButton();
    void typedNamesAreResolvedOrRefused();
    void keysThatOpenAListKeepTheName_data();
    void keysThatOpenAListKeepTheName();
    void spaceIsTypedWhereANameGoesOnWithIt();
    void theOpenListShowsWholeNames();
    void longNamesNeverCutTheTexts_data();
    void longNamesNeverCutTheTexts();
    void graphButtonsFollowTheChoiceAndOpenGraphs();
    void closingTheWindowClosesItsGraphs();
    void tabOrderAndNames();
    void newDocumentClosesTheWindows();
    void closingTheWindowsLeavesOtherWindowsComparisons();
};

void EvaluationComparisonTest::noticeLooksAsGiven()
{
    // The size compared below is in pixels and follows from the metrics of the dialog font, so it
    // holds for that font alone.
    QUORVEL_REQUIRE_DIALOG_FONT();
    CFewBuildingsDlg notice;
    QCOMPARE(notice.windowTitle(), QStringLiteral("建造物の登録数が足りません"));
    // 187 x 93 units = 331.56 x 150.03 px for the dialog font.
    QCOMPARE(notice.size(), QSize(332, 150));
    QVERIFY(!(notice.windowFlags() & Qt::WindowSystemMenuHint));
    const QImage picture = notice.findChild<QLabel*>(QStringLiteral("picture"))->pixmap().toImage();
    QCOMPARE(picture.size(), QSize(48, 48));
    // Counts the pixels that are not fully transparent. A 48 x 48 picture has 2304 of them, and an
    // empty one would give 0, so the limit of 200 asks for a real drawing without fixing its exact
    // shape.
    int drawn = 0;
    for (int y = 0; y < 48; ++y) {
        for (int x = 0; x < 48; ++x)
            drawn += qAlpha(picture.pixel(x, y)) > 0 ? 1 : 0;
    }
    QVERIFY2(drawn > 200, "the register button's picture is drawn");
    // The notice holds more than one label, the picture being one of them, so the text is looked
    // for in each. It begins with a full-width space, which is part of what is compared.
    bool hasText = false;
    for (QLabel* label : notice.findChildren<QLabel*>())
        hasText = hasText || label->text().startsWith(QStringLiteral("　結果を表示するためには\n"));
    QVERIFY(hasText);
    auto* ok = notice.findChild<QPushButton*>(QStringLiteral("ok1"));
    QVERIFY(ok && ok->isDefault());
    notice.show();
    // The key goes to the dialog, not to the button. QDialog hands Return to its default button,
    // so this also shows that the default button accepts the notice.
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
    // The notice is modal and holds the call below until it is closed, so nothing after that call
    // can look at it while it is open. The zero timer is queued first and fires inside the
    // notice's own event loop, where it takes the position and then accepts the notice.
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
    // A modal window of another type would not be closed by the first timer, and the test would
    // then wait without end. After five seconds this one closes whatever modal widget is active.
    watchdog.setSingleShot(true);
    QObject::connect(&watchdog, &QTimer::timeout, [] {
        if (QWidget* modalWidget = QApplication::activeModalWidget())
            modalWidget->close();
    });
    watchdog.start(5000);
    prompts.ShowFewBuildingsNotice();
    // This flag is set only when the notice was found, so a missing notice fails here and not with
    // a misleading position below.
    QVERIFY(modal);
    // The notice's outer corner is compared with the top left of the window's client area, in
    // screen coordinates.
    QCOMPARE(shownAt, window.mapToGlobal(QPoint(0, 0)));
}

void EvaluationComparisonTest::resultWithoutFiguresComparesTheRegisteredBuildings_data()
{
    QTest::addColumn<int>("registered");
    QTest::newRow("none") << 0;
    QTest::newRow("one") << 1;
    QTest::newRow("two") << 2;
    QTest::newRow("three") << 3;
}

void EvaluationComparisonTest::resultWithoutFiguresComparesTheRegisteredBuildings()
{
    // The comparison needs the registered buildings only; with fewer than two, the notice says how
    // to get them, figures or not.
    QFETCH(int, registered);
    // The widget stands in for the main window: the comparison windows become its children, which
    // is how WindowsOf finds them.
    QWidget owner;
    FakeToolEnvironment env;
    const ComparisonWindows comparisons(&owner);
    env.doc.AddFigure(MakeRect(0, 0, 200, 50));
    for (int i = 0; i < registered; ++i)
        QVERIFY(env.doc.Register("B" + std::to_string(i)));
    // The figure was needed for registering only. In the row with no buildings the loop does
    // nothing and the figure is added and removed all the same, so each row starts the command
    // from zero figures.
    env.doc.RemoveFigure(env.doc.GetFigure(0));
    QCOMPARE(env.doc.GetFigureCount(), 0);

    // The command is finished at once whether it shows the notice or opens a window; it leaves no
    // tool waiting for input.
    QCOMPARE(CResultCommand(env, comparisons).Start(), kToolFinished);
    const QList<CLandPriceResultDlg*> windows = WindowsOf(owner);
    QCOMPARE(env.prompts.fewBuildingsNotices, registered < 2 ? 1 : 0);
    QCOMPARE(windows.size(), registered < 2 ? 0 : 1);
    if (registered >= 2) {
        QVERIFY(windows.front()->isVisible());
        // The list offers each registered building: with three registered it has three entries,
        // although the window compares two at a time.
        QCOMPARE(windows.front()->findChild<QComboBox*>(QStringLiteral("building1029"))->count(), registered);
    }
}

void EvaluationComparisonTest::resultOpensOverADocumentOfRegisteredBuildingsOnly()
{
    ShellFixture shell;
    ScriptedToolPrompts answers;
    // The scripted prompts take the place of the view's own, so that a notice would be counted in
    // answers, which is checked to be zero below.
    shell.frame->View()->SetPrompts(&answers);
    const QByteArray bytes = RegisteredOnlyBytes(2);
    QVERIFY(!bytes.isEmpty());
    QVERIFY(shell.frame->OpenAtStartup(shell.Write(QStringLiteral("registered-only.kbr"), bytes)));
    QCOMPARE(shell.doc.GetFigureCount(), 0);
    QCOMPARE(shell.doc.GetRegisteredCount(), 2);

    QAction* result = shell.frame->Action(CommandId::Result);
    // The action must be enabled without any figure in the document. Triggering a disabled action
    // does nothing, so this check explains a missing window better than the count after it would.
    QVERIFY(result->isEnabled());
    result->trigger();
    const QList<CLandPriceResultDlg*> windows = WindowsOf(*shell.frame);
    QCOMPARE(windows.size(), 1);
    CLandPriceResultDlg* window = windows.front();
    QVERIFY(window->isVisible());
    QCOMPARE(answers.fewBuildingsNotices, 0);
    QCOMPARE(window->findChild<QComboBox*>(QStringLiteral("building1028"))->currentText(), QStringLiteral("棟1"));
    QCOMPARE(window->findChild<QComboBox*>(QStringLiteral("building1029"))->currentText(), QStringLiteral("棟2"));
    // The slot is called directly, as the button itself is tested elsewhere. The left building is
    // the reference of the text, so 棟1 has to come first.
    window->OnShowEfficiency();
    QVERIFY2(window->ResultText().startsWith(QStringLiteral("棟1 のクオベル効率を 1 とすると")),
        qPrintable(window->ResultText()));
}

void EvaluationComparisonTest::resultWithOneBuildingShowsTheNotice()
{
    QWidget owner;
    FakeToolEnvironment env;
    const ComparisonWindows comparisons(&owner);
    env.doc.AddFigure(MakeRect(0, 0, 100, 50));
    // The first pass has no registered building and the second has one; both are too few. The
    // notice counter runs on across the passes, from 1 to 2, and no window may open in either. The
    // registration comes last so that it counts for the next pass only.
    for (int registered = 0; registered < 2; ++registered) {
        CResultCommand(env, comparisons).Start();
        QCOMPARE(env.prompts.fewBuildingsNotices, registered + 1);
        QVERIFY(WindowsOf(owner).isEmpty());
        QVERIFY(env.doc.Register("A"));
    }
}

void EvaluationComparisonTest::eachResultOpensAnotherWindow()
{
    QWidget owner;
    FakeToolEnvironment env;
    const ComparisonWindows comparisons(&owner);
    QVERIFY(env.doc.LoadFromFile(kWorkedExample.toStdString()).Ok());

    // The command is a temporary that is gone at the end of the statement. The window must live on
    // without it, as a child of the owner.
    CResultCommand(env, comparisons).Start();
    QCOMPARE(WindowsOf(owner).size(), 1);
    // The second run must not reuse or raise the first window. Two comparisons side by side are
    // wanted, which is also why the windows are checked to be modeless below.
    CResultCommand(env, comparisons).Start();
    const QList<CLandPriceResultDlg*> windows = WindowsOf(owner);
    QCOMPARE(windows.size(), 2);
    QCOMPARE(env.prompts.fewBuildingsNotices, 0);
    for (CLandPriceResultDlg* window : windows) {
        QVERIFY(window->isVisible());
        QVERIFY(!window->isModal());
        QCOMPARE(window->windowTitle(), QStringLiteral("地価換算結果"));
        // 263 x 325 units (the template's 271, the report's row, the note and the row of its button); a
        // horizontal unit is 1.77306 px and a vertical one 1.61328 px for the dialog font, so
        // 466.31 x 524.32 px.
        QCOMPARE(window->size(), QSize(466, 524));
        // The command keeps no hold on the window, so closing it has to free it. Other tests rely
        // on this when they wait for their pointers to turn null.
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
    // Both lists can be typed into, which is why the window has to resolve typed names when a
    // button is pressed.
    QVERIFY(c.Left()->isEditable() && c.Right()->isEditable());
    QCOMPARE(c.PriceBox()->text(), QStringLiteral("0"));
    QCOMPARE(c.Button("graph1066")->text(), QStringLiteral("建造物1のスペクトル分布表示"));
    QCOMPARE(c.Button("graph1067")->text(), QStringLiteral("建造物2のスペクトル分布表示"));
    // Nothing is calculated on opening: the two texts stay empty until 表示 or 換算 is pressed.
    QVERIFY(c.Shown("result1060").isEmpty());
    QVERIFY(c.Shown("priceResult1061").isEmpty());

    // Buildings registered later are not added.
    doc.AddFigure(MakeRect(0, 0, 10, 10));
    // The document now holds three buildings while the lists were filled with two. 表示 is pressed
    // as well, to see that an action does not refill them.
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
    // Each button writes to its own label, so 表示 leaves the price text empty. The conversion test
    // checks the reverse.
    QVERIFY(c.Shown("priceResult1061").isEmpty());
    // The text can be selected and copied.
    QVERIFY(
        c.window->findChild<QLabel*>(QStringLiteral("result1060"))->textInteractionFlags() & Qt::TextSelectableByMouse);
}

void EvaluationComparisonTest::convertGivesTheGainOrLoss_data()
{
    QTest::addColumn<bool>("swapped");
    QTest::addColumn<QString>("expected");
    QTest::newRow("建造物1 left") << false << QString::fromUtf8(worked_example::kLandPriceText);
    QTest::newRow("swapped") << true << QString::fromUtf8(worked_example::kSwappedLandPriceText);
}

void EvaluationComparisonTest::convertGivesTheGainOrLoss()
{
    QFETCH(bool, swapped);
    QFETCH(QString, expected);
    CKuoberuDoc doc;
    QVERIFY(doc.LoadFromFile(kWorkedExample.toStdString()).Ok());
    Comparison c(doc);
    // The order of the two choices does not matter here, but after the first one both sides stand
    // on 建造物2. No button may be pressed between them, or the window would answer with the message
    // about different buildings.
    if (swapped) {
        c.Choose(c.Left(), 1);
        c.Choose(c.Right(), 0);
    }
    c.Convert(QStringLiteral("10000000"));
    QCOMPARE(c.Shown("priceResult1061"), expected);
    QCOMPARE(c.PriceBox()->text(), QStringLiteral("10000000"));
    // The window's own value is checked apart from the box, since the two can differ: a refused
    // price leaves the typing in the box and 0 here.
    QCOMPARE(c.window->Price(), 10000000);
    QVERIFY(c.Shown("result1060").isEmpty());
}

void EvaluationComparisonTest::convertReadsThePriceAsTheCLibraryDoes_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("read");
    // The number ends at the first character that cannot belong to it, so "12abc" is 12. Leading
    // spaces and a plus sign are passed over, and a text without digits reads as 0, which the
    // window then refuses.
    QTest::newRow("digits then letters") << "12abc" << 12;
    QTest::newRow("a leading space") << " 700" << 700;
    QTest::newRow("a plus sign") << "+500" << 500;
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
    // The value 0 stands for a refusal in this table, as no accepted price can be 0. Those rows
    // end here because they have no converted text to compare.
    if (read == 0) {
        QCOMPARE(c.Shown("priceResult1061"), QStringLiteral("地所価格を入力して下さい。"));
        // Refused: the box keeps what was typed.
        QCOMPARE(c.PriceBox()->text(), typed);
        return;
    }
    // Converted: the box shows the plain number, and the text is that of the number typed plainly.
    QCOMPARE(c.PriceBox()->text(), QString::number(read));
    // The text is kept before the next conversion overwrites the label. For "12abc" the second
    // conversion types "12", and both texts must be equal.
    const QString shown = c.Shown("priceResult1061");
    QVERIFY(shown.endsWith(QStringLiteral("損をすることになります")));
    c.Convert(QString::number(read));
    QCOMPARE(c.Shown("priceResult1061"), shown);
}

void EvaluationComparisonTest::convertReadsPricesAsPeopleWriteThem_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("read");
    // Empty: the text of the same price typed as plain digits.
    QTest::addColumn<QString>("expected");
    QTest::newRow("ten million in 万") << "1,000万" << 10000000 << QString::fromUtf8(worked_example::kLandPriceText);
    // The units add up: 1 x 100,000,000 plus 2000 x 10,000 gives 120,000,000.
    QTest::newRow("億 and 万") << "1億2000万" << 120000000 << "";
    QTest::newRow("万") << "5000万" << 50000000 << "";
    QTest::newRow("group commas") << "1,000,000" << 1000000 << "";
    QTest::newRow("full-width digits") << "１２３" << 123 << "";
    QTest::newRow("full-width commas and sign") << "＋１，０００，０００" << 1000000 << "";
    QTest::newRow("followed by 円") << "3,000万円" << 30000000 << "";
    QTest::newRow("digits then letters") << "12abc" << 12 << "";
    // A comma counts as grouping only when three digits follow it. Here two follow, so reading
    // stops at the comma and leaves 1.
    QTest::newRow("a comma that groups no three digits") << "1,00" << 1 << "";
    // A unit with no digits before it is treated as nothing entered, not as a price out of range,
    // so it gets the other message.
    QTest::newRow("a unit without digits") << "万" << 0 << "地所価格を入力して下さい。";
    // 22 x 100,000,000 is 2,200,000,000, just above the largest accepted price of 2,147,483,647.
    // The amount must be refused and not wrapped round to a negative number.
    QTest::newRow("beyond 32 bits") << "22億" << 0 << "地所価格は 1 から 2147483647 までの整数で入力してください。";
    QTest::newRow("a full-width minus") << "－１，０００，０００" << 0
                                        << "地所価格は 1 から 2147483647 までの整数で入力してください。";
}

void EvaluationComparisonTest::convertReadsPricesAsPeopleWriteThem()
{
    QFETCH(QString, typed);
    QFETCH(int, read);
    QFETCH(QString, expected);
    CKuoberuDoc doc;
    QVERIFY(doc.LoadFromFile(kWorkedExample.toStdString()).Ok());
    Comparison c(doc);
    c.Convert(typed);
    QCOMPARE(c.window->Price(), read);
    // A converted price shows as the plain number; a refused one stays as typed.
    QCOMPARE(c.PriceBox()->text(), read != 0 ? QString::number(read) : typed);
    const QString shown = c.Shown("priceResult1061");
    // Rows without a text of their own are compared with the same price typed plainly. The first
    // result has been saved above, because this conversion replaces it in the label.
    if (expected.isEmpty()) {
        c.Convert(QString::number(read));
        expected = c.Shown("priceResult1061");
        // Two refusals would also be equal to each other. Asking for words of the converted text
        // makes sure that the price was really accepted.
        QVERIFY(expected.contains(QStringLiteral("クオベル効率によって")));
    }
    QCOMPARE(shown, expected);
}

void EvaluationComparisonTest::pricesOfZeroOrBelowAreRefusedAndKeptAsTyped_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("said");
    // Two refusals are told apart: an amount below zero or too large gets this range message,
    // while zero gets the request to enter a price. "-0" has a sign but its value is zero, so it
    // belongs with the second.
    const QString range = QStringLiteral("地所価格は 1 から 2147483647 までの整数で入力してください。");
    // An improved design used to "lose" at a negative price, and "-5" to lose 0 yen.
    QTest::newRow("large negative") << "-100000000" << range;
    QTest::newRow("small negative") << "-5" << range;
    QTest::newRow("minus one") << "-1" << range;
    QTest::newRow("beyond 32 bits") << "99999999999" << range;
    QTest::newRow("zero") << "0"
                          << "地所価格を入力して下さい。";
    QTest::newRow("minus zero") << "-0"
                                << "地所価格を入力して下さい。";
}

void EvaluationComparisonTest::pricesOfZeroOrBelowAreRefusedAndKeptAsTyped()
{
    // Typed into the window "結果" opens, as a person does: keys, then Enter for 換算.
    QFETCH(QString, typed);
    QFETCH(QString, said);
    ShellFixture shell;
    ScriptedToolPrompts answers;
    shell.frame->View()->SetPrompts(&answers);
    QVERIFY(shell.frame->OpenAtStartup(kWorkedExample));
    // The frame is shown before the command runs, since the keys below are meant to reach a window
    // that is visible on the screen.
    shell.frame->show();
    shell.frame->Action(CommandId::Result)->trigger();
    const QList<CLandPriceResultDlg*> windows = WindowsOf(*shell.frame);
    QCOMPARE(windows.size(), 1);
    CLandPriceResultDlg* window = windows.front();
    // Swapped, so that the right building is the less oppressive one: it gains at a positive price.
    auto* left = window->findChild<QComboBox*>(QStringLiteral("building1028"));
    auto* right = window->findChild<QComboBox*>(QStringLiteral("building1029"));
    // Sets the index and emits the signal by hand, as Choose does in the Comparison helper, which
    // cannot be used here because the main window opened this one.
    left->setCurrentIndex(1);
    emit left->activated(1);
    right->setCurrentIndex(0);
    emit right->activated(0);
    auto* box = window->findChild<QLineEdit*>(QStringLiteral("price1010"));
    auto* result = window->findChild<QLabel*>(QStringLiteral("priceResult1061"));

    // A price converted first: a refusal afterwards must not leave its text or its price behind.
    box->setFocus();
    QTest::keyClicks(box, QStringLiteral("10000000"));
    QTest::keyClick(box, Qt::Key_Return);
    QCOMPARE(result->text(), QString::fromUtf8(worked_example::kSwappedLandPriceText));
    // With the old price selected, the first key typed replaces it. Without this the new
    // characters would be added to "10000000" and a different text would be read.
    box->selectAll();
    QTest::keyClicks(box, typed);
    QTest::keyClick(box, Qt::Key_Return);
    QCOMPARE(result->text(), said);
    QCOMPARE(box->text(), typed);
    // The price converted before was 10000000. A refusal puts the window's value to 0, so no later
    // step can go on using the earlier price.
    QCOMPARE(window->Price(), 0);
    // 表示 pushes every member to its control: the typing still stays.
    QTest::mouseClick(window->findChild<QPushButton*>(QStringLiteral("show1063")), Qt::LeftButton);
    // Typing that was never converted is replaced by the last price when 表示 is pressed, but text
    // that was refused stays. The user can then correct it next to the message that explains it.
    QCOMPARE(box->text(), typed);
    QCOMPARE(result->text(), said);
    QVERIFY(window->ResultText().startsWith(QStringLiteral("建造物2 のクオベル効率を 1 とすると")));
}

void EvaluationComparisonTest::equalReflectionValuesGiveOneAndBothRemarks()
{
    CKuoberuDoc doc;
    // Two different names over equal values: the ratio is exactly 1 although the buildings are not
    // the same entry, so the window has to compare them and not refuse them.
    RegisterTwice(doc, "東", "西");
    Comparison c(doc);
    c.Click("show1063");
    const QString text = c.Shown("result1060");
    QVERIFY(text.contains(QStringLiteral("西 のクオベル効率は 1.000 です。")));
    // A ratio of exactly 1 takes the wording of an increase, and both the distance and the width
    // sentence carry the matching remark.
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
    // Typed but not converted, so the window's value is still the 0 it started with, and 表示 writes
    // that value back over the 123. After the conversion of 5000 the same happens to 777, which
    // gives way to 5000.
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
    // The left list is still on its first entry, so this puts the same building on both sides.
    c.Choose(c.Right(), 0);

    c.Click("show1063");
    QCOMPARE(c.Shown("result1060"), kDifferent);
    // 表示 reports in the efficiency label only. The earlier price text stays, even though it no
    // longer matches the two lists.
    QCOMPARE(c.Shown("priceResult1061"), converted);

    // 換算 says so before it reads the price: the box keeps the last converted price.
    c.Convert(QStringLiteral("42"));
    QCOMPARE(c.Shown("priceResult1061"), kDifferent);
    QCOMPARE(c.PriceBox()->text(), QStringLiteral("10000000"));
}

void EvaluationComparisonTest::actionsKeepTheChosenBuildings_data()
{
    // Registered in this order: the first on the left, the second on the right.
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("second");
    // In each row a search by text would pick the wrong entry: "A" begins "AB", "abc" equals "ABC"
    // when case is ignored, and two equal names cannot be told apart at all. The window must
    // therefore go by the position chosen and resolve text only when it was typed.
    QTest::newRow("the right name begins the left") << "AB"
                                                    << "A";
    QTest::newRow("the same letters in another case") << "abc"
                                                      << "ABC";
    QTest::newRow("the left name begins the right") << "A"
                                                    << "AB";
    // Told apart by position: choosing both compares them, each time.
    QTest::newRow("the same name twice") << "東側"
                                         << "東側";
}

void EvaluationComparisonTest::actionsKeepTheChosenBuildings()
{
    QFETCH(QString, first);
    QFETCH(QString, second);
    CKuoberuDoc doc;
    RegisterGrowing(doc, {first, second});
    const auto& registered = doc.GetRegistered();
    // The rest of the test depends on this. With equal values a graph of the wrong building could
    // not be noticed, above all in the row where both buildings have the same name.
    QVERIFY(registered[0]->GetReflectionValue() != registered[1]->GetReflectionValue());
    Comparison c(doc);

    const QString opening =
        first + QStringLiteral(" のクオベル効率を 1 とすると\n\n") + second + QStringLiteral(" のクオベル効率は ");
    QString firstText;
    // Pressed twice because the first press could itself move a list to another entry. The second
    // press would then compare different buildings and give another text.
    for (int press = 0; press < 2; ++press) {
        c.Click("show1063");
        QCOMPARE(c.Left()->currentIndex(), 0);
        QCOMPARE(c.Right()->currentIndex(), 1);
        QCOMPARE(c.Left()->currentText(), first);
        QCOMPARE(c.Right()->currentText(), second);
        QVERIFY2(c.Shown("result1060").startsWith(opening), qPrintable(c.Shown("result1060")));
        if (press == 0)
            firstText = c.Shown("result1060");
        QCOMPARE(c.Shown("result1060"), firstText);
    }
    // 換算 reads the two lists as well, so it gets the same check. Its text begins with the right
    // building, whose gain or loss it states.
    c.Convert(QStringLiteral("1000"));
    QCOMPARE(c.Right()->currentIndex(), 1);
    QVERIFY2(c.Shown("priceResult1061").startsWith(second + QStringLiteral(" の場合、")),
        qPrintable(c.Shown("priceResult1061")));
    QCOMPARE(c.Button("graph1066")->text(), first + QStringLiteral("のスペクトル分布表示"));
    QCOMPARE(c.Button("graph1067")->text(), second + QStringLiteral("のスペクトル分布表示"));

    // Each graph is captioned with the building it shows.
    c.Click("graph1067");
    CSpectrumDlg* right = c.LastGraph();
    QVERIFY(right);
    QCOMPARE(right->windowTitle(), second);
    // The caption proves nothing when both names are equal, so the value decides whether the graph
    // belongs to the right building.
    QCOMPARE(right->Value(), registered[1]->GetReflectionValue());
    c.Click("graph1066");
    CSpectrumDlg* left = c.LastGraph();
    // The left graph must be a new window: had the click opened nothing, LastGraph would still
    // return the right one.
    QVERIFY(left && left != right);
    QCOMPARE(left->windowTitle(), first);
    QCOMPARE(left->Value(), registered[0]->GetReflectionValue());
}

void EvaluationComparisonTest::namesThatLookLikeMarkupAreShownAsTyped_data()
{
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("second");
    QTest::newRow("bold") << "<b>案</b>"
                          << "案<B>";
    QTest::newRow("a tag and an entity") << "<A>"
                                         << "&lt;";
}

void EvaluationComparisonTest::namesThatLookLikeMarkupAreShownAsTyped()
{
    QFETCH(QString, first);
    QFETCH(QString, second);
    CKuoberuDoc doc;
    RegisterGrowing(doc, {first, second});
    Comparison c(doc);
    c.Click("show1063");
    c.Convert(QStringLiteral("1000"));
    QVERIFY(c.Shown("result1060").startsWith(first + QStringLiteral(" のクオベル効率を 1 とすると\n\n")));
    QVERIFY(c.Shown("priceResult1061").startsWith(second + QStringLiteral(" の場合、")));
    // This goes through each label of the window, not just the two results, since a name could
    // also be inserted in another one. The two buttons are pressed first so that the texts are
    // there to be judged.
    for (QLabel* label : c.window->findChildren<QLabel*>())
        QVERIFY2(!ShownAsMarkup(*label), qPrintable(label->text()));
    // What is drawn is the text itself, names and line breaks and all.
    QCOMPARE(AccessibleText(c.window->findChild<QLabel*>(QStringLiteral("result1060")), QAccessible::Name),
        c.window->ResultText());
    QCOMPARE(c.Button("graph1067")->text(), second + QStringLiteral("のスペクトル分布表示"));

    CFewBuildingsDlg notice;
    for (QLabel* label : notice.findChildren<QLabel*>())
        QVERIFY2(!ShownAsMarkup(*label), qPrintable(label->text()));
}

void EvaluationComparisonTest::screenReadersReadTheTextsShown()
{
    // A label is read out by its text; what it is for is its description.
    QTemporaryDir dir;
    CKuoberuDoc doc;
    // If the tool could not make the document, the path is empty and the test stops here.
    QVERIFY(doc.LoadFromFile(DifferentRunsDocument(dir).toStdString()).Ok());
    Comparison c(doc);
    c.Click("show1063");
    c.Convert(QStringLiteral("10000000"));
    // The third label is the note about different runs. It has text only because this document's
    // buildings come from different runs.
    const struct {
        const char* label;
        QString description;
    } texts[] = {{"result1060", QStringLiteral("クオベル効率")}, {"priceResult1061", QStringLiteral("地価換算")},
        {"normaliserWarning", QStringLiteral("注意")}};
    for (const auto& text : texts) {
        QLabel* label = c.window->findChild<QLabel*>(QLatin1String(text.label));
        // An empty label would agree with an empty accessible name, so the text is asked for
        // first.
        QVERIFY2(!label->text().isEmpty(), text.label);
        QCOMPARE(AccessibleText(label, QAccessible::Name), label->text());
        QCOMPARE(AccessibleText(label, QAccessible::Description), text.description);
    }
    QCOMPARE(AccessibleText(c.window->findChild<QLabel*>(QStringLiteral("result1060")), QAccessible::Name),
        c.window->ResultText());

    CFewBuildingsDlg notice;
    for (QLabel* label : notice.findChildren<QLabel*>()) {
        // The picture's label has no text to read out, so labels without text are passed over.
        if (!label->text().isEmpty())
            QCOMPARE(AccessibleText(label, QAccessible::Name), label->text());
    }
}

void EvaluationComparisonTest::enterOnAFocusedButtonRunsThatButton_data()
{
    QTest::addColumn<QString>("focused");
    QTest::addColumn<bool>("converts");
    QTest::newRow("表示") << "show1063" << false;
    QTest::newRow("left graph") << "graph1066" << false;
    QTest::newRow("right graph") << "graph1067" << false;
    QTest::newRow("レポート保存") << "saveReport" << false;
    QTest::newRow("換算") << "convert1055" << true;
    // Elsewhere Enter is 換算's, the default button.
    QTest::newRow("the price box") << "price1010" << true;
    QTest::newRow("a list") << "building1028" << true;
}

void EvaluationComparisonTest::enterOnAFocusedButtonRunsThatButton()
{
    QFETCH(QString, focused);
    QFETCH(bool, converts);
    CKuoberuDoc doc;
    QVERIFY(doc.LoadFromFile(kWorkedExample.toStdString()).Ok());
    Comparison c(doc);
    ScriptedToolPrompts prompts;
    c.window->SetReportSource(&prompts, {});
    // The one answer waiting for the report's path holds no path, so the save button can be
    // pressed without a file being chosen. That the question was asked at all is seen below in
    // suggestedReports.
    prompts.reportPathAnswers.push_back(std::nullopt);
    c.window->activateWindow();
    // A widget gets the keyboard focus only in the active window. Without the wait, the focus
    // check below could run too early.
    QVERIFY(QTest::qWaitForWindowActive(c.window.data()));
    QWidget* target = c.window->findChild<QWidget*>(focused);
    QVERIFY(target);
    target->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), target);

    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    // No price has been entered, so a conversion answers with the request for one. That message
    // shows that 換算 ran, and an empty label shows that it did not.
    QCOMPARE(c.Shown("priceResult1061"), converts ? QStringLiteral("地所価格を入力して下さい。") : QString());
    // Saving a report fills in the efficiency text as 表示 does, even when no path is chosen
    // afterwards.
    const bool shows = focused == QLatin1String("show1063") || focused == QLatin1String("saveReport");
    QCOMPARE(c.Shown("result1060"), shows ? kWorkedEfficiency : QString());
    QCOMPARE(c.window->findChildren<CSpectrumDlg*>().size(), focused.startsWith(QLatin1String("graph")) ? 1 : 0);
    QCOMPARE(prompts.suggestedReports.size(), focused == QLatin1String("saveReport") ? 1 : 0);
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
    // The names are resolved before the price is read, so the 200 is never taken over and the
    // value stays at the 100 converted earlier.
    c.PriceBox()->setText(QStringLiteral("200"));
    c.Click("convert1055");
    QCOMPARE(c.Shown("priceResult1061"), QStringLiteral("建造物を一覧から選択してください。"));
    QCOMPARE(c.window->Price(), 100);
    QVERIFY(efficiency != c.Shown("result1060"));
}

void EvaluationComparisonTest::keysThatOpenAListKeepTheName_data()
{
    // Test data columns hold plain integers here, so the key and its modifiers are cast back to
    // their Qt types when the key is pressed.
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<bool>("selected");
    // Focus reached with Tab selects the whole name, which a typed key replaces.
    QTest::newRow("Space on the selected name") << int(Qt::Key_Space) << 0 << true;
    QTest::newRow("Space after the name") << int(Qt::Key_Space) << 0 << false;
    QTest::newRow("F4") << int(Qt::Key_F4) << 0 << true;
    QTest::newRow("Alt+Down") << int(Qt::Key_Down) << int(Qt::AltModifier) << true;
}

void EvaluationComparisonTest::keysThatOpenAListKeepTheName()
{
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(bool, selected);
    ShellFixture shell;
    ScriptedToolPrompts answers;
    shell.frame->View()->SetPrompts(&answers);
    QVERIFY(shell.frame->OpenAtStartup(kWorkedExample));
    shell.frame->show();
    shell.frame->Action(CommandId::Result)->trigger();
    // value(0) gives null for an empty list, so a window that did not open fails the next check
    // and does not crash.
    CLandPriceResultDlg* window = WindowsOf(*shell.frame).value(0);
    QVERIFY(window != nullptr);
    window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window));
    auto* left = window->findChild<QComboBox*>(QStringLiteral("building1028"));
    auto* right = window->findChild<QComboBox*>(QStringLiteral("building1029"));
    left->setFocus(Qt::TabFocusReason);
    QTRY_COMPARE(QApplication::focusWidget(), left);
    // The two states differ in what a typed Space would do: with the name selected it would
    // replace the name, and with the caret at the end it would be added to it. The list must open
    // without either happening.
    if (selected)
        left->lineEdit()->selectAll();
    else
        left->lineEdit()->end(false);

    QTest::keyClick(QApplication::focusWidget(), Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    QVERIFY(left->view()->isVisible());
    QCOMPARE(left->currentText(), QStringLiteral("建造物1"));
    // Closed without a choice: the name stays, and 表示 compares it.
    QTest::keyClick(left->view(), Qt::Key_Escape);
    QTRY_VERIFY(!left->view()->isVisible());
    QCOMPARE(left->currentText(), QStringLiteral("建造物1"));
    QTest::mouseClick(window->findChild<QPushButton*>(QStringLiteral("show1063")), Qt::LeftButton);
    QCOMPARE(window->ResultText(), kWorkedEfficiency);

    // Chosen in the list from the keyboard: the other building, on both sides in turn.
    left->setFocus(Qt::TabFocusReason);
    // The name is selected here whatever the row says; the caret position matters for the first
    // opening only.
    left->lineEdit()->selectAll();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    QVERIFY(left->view()->isVisible());
    // The list opens on the current entry 建造物1, so one step down reaches 建造物2. On the right it
    // opens on 建造物2, so the key there is Up.
    QTest::keyClick(left->view(), Qt::Key_Down);
    QTest::keyClick(left->view(), Qt::Key_Return);
    QTRY_VERIFY(!left->view()->isVisible());
    QCOMPARE(left->currentText(), QStringLiteral("建造物2"));
    right->setFocus(Qt::TabFocusReason);
    right->lineEdit()->selectAll();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    QVERIFY(right->view()->isVisible());
    QTest::keyClick(right->view(), Qt::Key_Up);
    QTest::keyClick(right->view(), Qt::Key_Return);
    QTRY_VERIFY(!right->view()->isVisible());
    QCOMPARE(right->currentText(), QStringLiteral("建造物1"));
    QTest::mouseClick(window->findChild<QPushButton*>(QStringLiteral("show1063")), Qt::LeftButton);
    // With the sides exchanged the ratio is 5000 / 32000 = 0.15625, which is shown with three
    // decimals as 0.156.
    QVERIFY2(window->ResultText().startsWith(
                 QStringLiteral("建造物2 のクオベル効率を 1 とすると\n\n建造物1 のクオベル効率は 0.156")),
        qPrintable(window->ResultText()));
    QCOMPARE(window->findChild<QPushButton*>(QStringLiteral("graph1066"))->text(),
        QStringLiteral("建造物2のスペクトル分布表示"));
}

void EvaluationComparisonTest::spaceIsTypedWhereANameGoesOnWithIt()
{
    // Names may hold spaces: typed after "Plan", Space goes on towards "Plan B".
    CKuoberuDoc doc;
    // Both names begin with "Plan " including the space, so Space after "Plan" can be the next
    // letter of an entry. After a complete name such as 建造物1 it leads to no entry, and there it
    // opens the list.
    RegisterGrowing(doc, {QStringLiteral("Plan A"), QStringLiteral("Plan B")});
    Comparison c(doc);
    c.window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(c.window.data()));
    c.Right()->setFocus(Qt::TabFocusReason);
    QTRY_COMPARE(QApplication::focusWidget(), c.Right());
    c.Right()->lineEdit()->selectAll();
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("plan"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    QVERIFY(!c.Right()->view()->isVisible());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_B);
    // The text stays in the small letters typed. 表示 then finds the entry without regard to case
    // and uses its own spelling, "Plan B".
    QCOMPARE(c.Right()->currentText(), QStringLiteral("plan b"));
    c.Click("show1063");
    QVERIFY2(c.Shown("result1060")
                 .startsWith(QStringLiteral("Plan A のクオベル効率を 1 とすると\n\nPlan B のクオベル効率は")),
        qPrintable(c.Shown("result1060")));
}

void EvaluationComparisonTest::longNamesNeverCutTheTexts_data()
{
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<bool>("grows");
    QTest::newRow("short names: the template's size")
        << QStringList{QStringLiteral("現状"), QStringLiteral("案")} << false;
    // Names as long as the name dialog takes (20 bytes) wrap the sentences that hold both.
    QTest::newRow("longest names") << QStringList{QStringLiteral("南青山三丁目計画案Ａ"),
                                          QStringLiteral("Minami-Aoyama Plan B")}
                                   << true;
}

void EvaluationComparisonTest::longNamesNeverCutTheTexts()
{
    QUORVEL_REQUIRE_DIALOG_FONT();
    QFETCH(QStringList, names);
    QFETCH(bool, grows);
    CKuoberuDoc doc;
    RegisterGrowing(doc, names);
    Comparison c(doc);
    // Taken before any text is shown. The height may grow from here for long names, while the
    // width must stay as it is.
    const QSize templateSize = c.window->size();
    c.Click("show1063");
    c.Convert(QStringLiteral("10000000"));
    // Pressed again now that both labels hold text, so that the positions are checked after each
    // button has followed the other.
    c.Click("show1063");
    QVERIFY(!c.Shown("result1060").isEmpty());
    QVERIFY(!c.Shown("priceResult1061").isEmpty());
    // Every line of both texts fits in its box, and what lies below a text starts below it.
    const auto* result = c.window->findChild<QLabel*>(QStringLiteral("result1060"));
    const auto* price = c.window->findChild<QLabel*>(QStringLiteral("priceResult1061"));
    // The height a label needs at its present width, line wrapping included, must not exceed the
    // height it has. A sentence that wraps without the window making room would fail here.
    for (const QLabel* text : {result, price})
        QVERIFY2(text->heightForWidth(text->width()) <= text->height(), qPrintable(text->text()));
    for (const char* below : {"formFactor1", "formFactor2", "price1010"}) {
        const QWidget* control = c.window->findChild<QWidget*>(QLatin1String(below));
        QVERIFY2(control->geometry().top() > result->geometry().bottom(), below);
    }
    for (const char* below : {"graph1066", "graph1067", "saveReport"})
        QVERIFY2(c.Button(below)->geometry().top() > price->geometry().bottom(), below);
    // Moving the controls down is not enough: the save button must still lie inside the window, so
    // the window has to grow with them.
    QVERIFY(c.window->rect().contains(c.Button("saveReport")->geometry()));
    QCOMPARE(c.window->size().height() > templateSize.height(), grows);
    // The graph buttons keep the words after the name whole and within the button; a screen reader
    // hears the whole name.
    const QString suffix = QStringLiteral("のスペクトル分布表示");
    for (const auto& [button, name] : {std::pair{"graph1066", names[0]}, std::pair{"graph1067", names[1]}}) {
        QPushButton* graph = c.Button(button);
        QVERIFY2(graph->text().endsWith(suffix), qPrintable(graph->text()));
        QVERIFY2(graph->fontMetrics().horizontalAdvance(graph->text()) < graph->width(), qPrintable(graph->text()));
        // A name too long for the button is shortened on it, so the caption equals the full one
        // only in the row with short names. The accessible name below is the full one in both
        // rows.
        QCOMPARE(graph->text() == name + suffix, !grows);
        QCOMPARE(AccessibleText(graph, QAccessible::Name), name + suffix);
    }
    // The lists show a long name from its beginning.
    QCOMPARE(c.Right()->lineEdit()->cursorPosition(), 0);
    QCOMPARE(c.window->size().width(), templateSize.width());
}

void EvaluationComparisonTest::theOpenListShowsWholeNames()
{
    // The box is the window's narrow one; the list it opens is as wide as the longest name.
    CKuoberuDoc doc;
    RegisterGrowing(doc,
        {QStringLiteral("現状"), QStringLiteral("外壁を暗い色にする案"), QStringLiteral("バルコニーを付ける案その二")});
    Comparison c(doc);
    c.Left()->showPopup();
    QAbstractItemView* list = c.Left()->view();
    QVERIFY(list->isVisible());
    for (int row = 0; row < c.Left()->count(); ++row) {
        const QModelIndex entry = list->model()->index(row, 0);
        // The width this row needs for its whole name. The failure message gives the name, the
        // width needed and the width there is.
        const int wanted = static_cast<const QAbstractItemView*>(list)->sizeHintForIndex(entry).width();
        QVERIFY2(wanted <= list->viewport()->width(),
            qPrintable(QStringLiteral("%1: %2 of %3")
                           .arg(entry.data().toString())
                           .arg(wanted)
                           .arg(list->viewport()->width())));
    }
    // Guards the test itself: the list must have become wider than the box, or the names would not
    // have been long enough to prove anything.
    QVERIFY(list->viewport()->width() > c.Left()->width());
    c.Left()->hidePopup();
}

void EvaluationComparisonTest::graphButtonsFollowTheChoiceAndOpenGraphs()
{
    CKuoberuDoc doc;
    QVERIFY(doc.LoadFromFile(kWorkedExample.toStdString()).Ok());
    Comparison c(doc);
    // The caption has to change on the choice alone, before any button is pressed.
    c.Choose(c.Left(), 1);
    QCOMPARE(c.Button("graph1066")->text(), QStringLiteral("建造物2のスペクトル分布表示"));
    c.Choose(c.Left(), 0);

    c.Click("graph1066");
    c.Click("graph1067");
    // A second press for the same building opens another graph, so three are expected and not two.
    c.Click("graph1067");
    const QList<CSpectrumDlg*> graphs = c.window->findChildren<CSpectrumDlg*>();
    QCOMPARE(graphs.size(), 3);
    QStringList captions;
    for (CSpectrumDlg* graph : graphs) {
        captions << graph->windowTitle();
        QVERIFY(graph->isVisible());
    }
    // Sorted so that the comparison does not depend on the order in which the graphs are found.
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
    // Closing only schedules the deletion, so the event loop has to run before the pointer turns
    // null. The graph is a child of the window and is destroyed with it, so it needs no wait of
    // its own.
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
    // The focus chain is a ring without a beginning, so the walk starts at 換算, the first control
    // of the order expected.
    QWidget* w = c.Button("convert1055");
    // Stops after nine controls. If fewer could take the focus, the walk would come round again
    // and add the first ones a second time, and the comparison would fail. The save button is not
    // among the nine.
    while (chain.size() < 9) {
        QWidget* control = qobject_cast<QComboBox*>(w->parentWidget()) ? w->parentWidget() : w;
        // The chain also runs through widgets that Tab does not stop at, such as hidden ones or
        // those that take no focus. They are passed over, and a list is not added again for its
        // line edit.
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
    // The document was filled without going through the frame. Marked as unmodified, it gives the
    // command for a new document no changes to save.
    shell.doc.SetModified(false);
    shell.frame->OnCommand(CommandId::Result);
    shell.frame->OnCommand(CommandId::Result);
    // Plain pointers would dangle once the windows are gone. These turn null by themselves, which
    // is what the checks at the end look at.
    QList<QPointer<CLandPriceResultDlg>> windows;
    for (CLandPriceResultDlg* window : WindowsOf(*shell.frame))
        windows << window;
    QCOMPARE(windows.size(), 2);
    // A graph on one of the windows shows that closing reaches the windows opened from a
    // comparison too.
    windows.front()->OnGraph1();
    QPointer<CSpectrumDlg> graph = windows.front()->findChild<CSpectrumDlg*>();
    QVERIFY(graph);

    shell.frame->OnCommand(CommandId::FileNew);
    QCOMPARE(shell.doc.GetRegisteredCount(), 0);
    for (const auto& window : windows)
        QTRY_VERIFY(window.isNull());
    QVERIFY(graph.isNull());
}

void EvaluationComparisonTest::closingTheWindowsLeavesOtherWindowsComparisons()
{
    // Each view's comparisons belong to its own main window, whatever widget of it anchors them.
    CKuoberuDoc doc;
    QVERIFY(doc.LoadFromFile(kWorkedExample.toStdString()).Ok());
    // Declared ahead of the two widgets and so destroyed after them: the prompts passed to Open
    // outlast the windows, which are children of those widgets.
    ScriptedToolPrompts prompts;
    QWidget first;
    QWidget second;
    auto* anchor = new QWidget(&first);
    // The anchor is an inner widget, and the window opened through it must still become a child of
    // first, its top-level window. In the second case the anchor is the top-level widget itself.
    const ComparisonWindows mine(anchor);
    const ComparisonWindows theirs(&second);
    const QPointer<CLandPriceResultDlg> opened = mine.Open(doc.GetRegistered(), prompts);
    const QPointer<CLandPriceResultDlg> kept = theirs.Open(doc.GetRegistered(), prompts);
    QCOMPARE(opened->parentWidget(), &first);
    QVERIFY(opened->isVisible() && kept->isVisible());

    mine.CloseAll();
    QTRY_VERIFY(opened.isNull());
    // The wait above has already run the event loop, so a deletion wrongly scheduled for this
    // window would have been carried out by now.
    QVERIFY(!kept.isNull());
    QVERIFY(kept->isVisible());
    theirs.CloseAll();
    QTRY_VERIFY(kept.isNull());
}

// Supplies main with a QApplication, which the widgets need. The generated moc file is included
// after it because the class with Q_OBJECT is declared in a source file and not in a header.
QTEST_MAIN(EvaluationComparisonTest)
#include "evaluation_comparison_test.moc"
