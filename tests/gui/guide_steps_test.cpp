// The guide: the mode choice, the chain of steps in both modes, cancelling and finishing, a second
// run over the first, where the steps appear, what stays alive, the keyboard, and the examples.
#include <QAbstractButton>
#include <QAccessible>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTest>
#include <QToolBar>

#include "gui/common/dialog_units.h"
#include "gui/common/window_placement.h"
#include "gui/guide/guide_example.h"
#include "gui/view/kuoberu_view.h"
#include "support/dialog_font.h"
#include "support/guide_driver.h"
#include "support/scripted_tool_prompts.h"
#include "support/shell_fixture.h"

using namespace quorvel;
using namespace quorvel::gui;
using namespace quorvel::gui::testing;

namespace {

// Drives the guide over a shown main window and checks captions, texts, the run's state and window
// positions after the presses. GuideFixture joins the shell, the scripted prompts and the driver;
// tests start a run through the mode choice, press buttons by their numbers and read the state
// that the view holds, which is null when no run exists. kRoad lists what a user should see, while
// kInputRoad lists the presses from "手順1-1" to "手順4-1". The tests of example pictures and of
// companion placement call MakeGuideExample() and BesideOnScreen() directly, without a window.
struct Expected {
    const char* caption;
    const char* heading;
    int next; // the button that leads on; 0 where the road branches or ends
};

// The road of one building, "手順1-1" to "手順4-1", as the user sees it.
const Expected kRoad[] = {
    {"手順1-1", "1.1 建物の写真を取り込みます", 1028},
    {"手順1-2", "1.2 面の輪郭を入力します", 1029},
    {"手順1-3", "手順1.3 面の明度を入力します", 1031},
    {"手順1-4", "手順1.4 面の傾斜を入力します", 1033},
    {"手順1-5", "手順1.5 面の直角の凹み入力", 1035},
    {"手順1-7", "手順1.7 次の面を入力します", 1038},
    {"手順2-1", "手順2.1 周期的に並んでいる面の入力します", 1039},
    {"手順2-2", "手順2.2 周期的に並んでいる面の明度を入力します", 1041},
    {"手順2-3", "手順2.3 次の面を入力します", 1042},
    {"手順3-1", "手順3.1 凹凸部分を入力します", 1043},
    {"手順3-2", "手順3.2 面の種類を選択します", 1044},
    {"手順3-3", "手順3.3 次の面を入力します", 1046},
    {"手順4-1", "手順4.1 入力した建物を登録します", 0},
};

// Texts checked word for word: leading ideographic spaces, runs of empty lines, breaks inside a
// parenthesis.
const QString kText1_1 =
    QStringLiteral("　左の図と同じものをツールバーから探しクリックして建物の写真を取得して下さい。\n\n"
                   "( [ファイル] メニューの [ 画像を開く ] からでも取得できます "
                   ")\n\n画面に写真が表示されたら次へをクリックしてください");
// Four line breaks in a row make three empty lines, and they count in the comparison.
const QString kText1_7 =
    QStringLiteral("　同様な手順で他の面も繰返し入力します\n\n\n\n入力し終えたら次の手順へを押してください");
// Neighbouring literals join without a break, even in the middle of a word; only the written \n
// are line breaks in the expected text.
const QString kText4_1 = QStringLiteral(
    "　一通り面の入力を終えましたので登録します\n\n( 左の図と同じものをツールバーから探しクリックすると\n"
    "登録名を入力するダイアログが表示されますが、今回は\nあらかじめ入力されている登録名を変更せずにOKボタンを押してくだ"
    "さい。 )\n\n　結果を表示するためには登録したものが二つ必要です。二つ目の建物を入力するには建造物入力ボタンを押し"
    "てください。\n\n二つ目の建物を登録済みなら結果表示を押してください");
const QString kTextDesignChange = QStringLiteral(
    "これまで入力したものに変更します\n\n( 新たな図を付け加えたり、変形したり、明度を変化させたり、あるいは削除したりし"
    "てデザインの変更を行います。 )\n\n\n変更したら次へを押してください。");
// The break between "クリック" and "します" is part of the expected text, although it splits a phrase.
const QString kText4_2 = QStringLiteral(
    "全ての入力を終えました。結果を表示します\n\n( "
    "左の図と同じものをツールバーから探しクリック\nします。結果表示画面が現"
    "れたら左上に登録名を選択する欄が二つあることを確認し、三角をクリックして登録名を選び、となりにある表示ボタンを押し"
    "ます。 )\n\n\n\nおつかれさまでした。これで全工程を終了しました\n\n( 完了ボタンを押して入力支援を終了します )");

// A missing step or label gives an empty string, so the caller's comparison fails with a readable
// message instead of dereferencing null.
QString HeadingOf(const QWidget* step)
{
    const auto* heading = step != nullptr ? step->findChild<QLabel*>(QStringLiteral("heading")) : nullptr;
    return heading != nullptr ? heading->text() : QString();
}

// Reads the name through the accessibility interface, as a screen reader would, rather than from
// the widget's own text.
QString AccessibleName(QObject* object)
{
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(object);
    return face != nullptr ? face->text(QAccessible::Name) : QString();
}

// A main window on screen, the guide's driver, and the view's questions answered by a script.
struct GuideFixture {
    // The driver needs the frame, so it is built in the initializer list once shell exists.
    GuideFixture() : guide(*shell.frame)
    {
        shell.frame->View()->SetPrompts(&prompts);
        shell.frame->resize(700, 500);
        // The window's top left corner goes to the screen's origin; stepsStayOnTheScreen() relies
        // on this when it expects a step at the left edge below the drawing bar.
        shell.frame->move(0, 0);
        shell.frame->show();
    }
    // A test may end, or fail, with steps still open. They are deleted here because the body of a
    // destructor runs before the members go, so the main window still exists.
    ~GuideFixture()
    {
        for (CGuideStepDlg* step : guide.Alive())
            delete step;
    }
    const CGuideState* State() const { return shell.frame->View()->GuideState(); }
    // Starts a run with `mode` clicked (none for 0), then OK.
    void StartWith(int radio)
    {
        // The callback works on the mode choice while it is open. Radio 1002 is mode A and 1003 is
        // mode B; with 0 the choice is confirmed untouched.
        guide.Start([radio](CModeSelectDlg& choice) {
            if (radio != 0)
                GuideDriver::Click(choice, QStringLiteral("radio%1").arg(radio));
            GuideDriver::Ok(choice);
        });
    }
    // Presses the next buttons from "手順1-1" to "手順3-3".
    bool WalkToStep4_1()
    {
        // Stops at the first button that cannot be pressed, so a false result leaves the guide at
        // the step where the road broke. The caption check then confirms where the twelve presses
        // ended.
        for (int id : kInputRoad)
            if (!guide.Press(id))
                return false;
        return guide.CurrentCaption() == QStringLiteral("手順4-1");
    }

    // Declaration order matters: shell is built before guide, which takes its frame, and is
    // destroyed after guide and prompts.
    ShellFixture shell;
    ScriptedToolPrompts prompts;
    GuideDriver guide;
};

} // namespace

// QTest calls initTestCase() first, and a slot ending in _data supplies the rows for the slot of
// the same name without that ending.
class GuideStepsTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void modeARoadComesBackToTheFirstStep();
    void modeBRoadGoesThroughTheDesignChange();
    void withoutModeBuildingInputEndsAndResultStillWorks();
    void lastModeClickDecides();
    void accessibleActionChoosesTheMode_data();
    void accessibleActionChoosesTheMode();
    void cancelEndsTheRun_data();
    void cancelEndsTheRun();
    void finishEndsTheRunAndEscOnlyClosesTheLastStep();
    void secondStartWhileStepsAreShown();
    void resultStepNeverCountsBuildings();
    void stepsOpenAtTheirOpenersClientArea();
    void stepsStayOnTheScreen();
    void twentyLoopsKeepOnlyTheStepOnScreen();
    void mainWindowStaysUsable();
    void enterAdvancesEscCancels();
    void layoutOfEveryStep();
    void modeChoiceLayout();
    void arrowKeysChooseTheMode();
    void examplesHighlightWhatTheStepAsksFor_data();
    void examplesHighlightWhatTheStepAsksFor();
    void exampleWindowGoesWithItsStep();
    void exampleStandsBesideItsStep_data();
    void exampleStandsBesideItsStep();
    void companionGoesWhereTheScreenHasRoom_data();
    void companionGoesWhereTheScreenHasRoom();
};

void GuideStepsTest::initTestCase()
{
    // The layout tests compute their expected sizes from DialogFont(), so the font requirement is
    // settled before they run.
    QUORVEL_REQUIRE_DIALOG_FONT();
}

void GuideStepsTest::modeARoadComesBackToTheFirstStep()
{
    GuideFixture f;
    f.StartWith(1002);
    QVERIFY(f.guide.seenModeChoice);
    QVERIFY(f.guide.modeChoiceWasModal);
    QVERIFY(f.State() != nullptr);
    QCOMPARE(f.State()->m_nMode, CGuideState::MODE_A);
    QCOMPARE(f.guide.CurrentText(), kText1_1);
    // A row is compared before its button is pressed, so a failure points at the step on screen.
    // The last row has next 0, which leaves "手順4-1" open for the text check after the loop.
    for (const Expected& step : kRoad) {
        QCOMPARE(f.guide.CurrentCaption(), QString::fromUtf8(step.caption));
        QCOMPARE(HeadingOf(f.guide.Current()), QString::fromUtf8(step.heading));
        if (f.guide.CurrentCaption() == QStringLiteral("手順1-7"))
            QCOMPARE(f.guide.CurrentText(), kText1_7);
        if (step.next != 0)
            QVERIFY(f.guide.Press(step.next));
    }
    QCOMPARE(f.guide.CurrentText(), kText4_1);
    // "建造物入力" in mode A: the second building, from the first step again.
    QVERIFY(f.guide.Press(1048));
    QCOMPARE(f.guide.CurrentCaption(), QStringLiteral("手順1-1"));
    // The step that was pressed must have closed when the new one opened.
    QCOMPARE(f.guide.Shown().size(), 1);
    // Walking the road again shows that the second round is complete and not just a first step
    // with the right caption.
    QVERIFY(f.WalkToStep4_1());
}

void GuideStepsTest::modeBRoadGoesThroughTheDesignChange()
{
    GuideFixture f;
    f.StartWith(1003);
    QCOMPARE(f.State()->m_nMode, CGuideState::MODE_B);
    QVERIFY(f.WalkToStep4_1());
    // Two rounds are needed: the second starts from a "手順4-1" opened by the design change, which
    // must still know mode B.
    for (int loop = 0; loop < 2; ++loop) {
        QVERIFY(f.guide.Press(1048));
        QCOMPARE(f.guide.CurrentCaption(), QStringLiteral("デザインの変更"));
        QCOMPARE(HeadingOf(f.guide.Current()), QStringLiteral("手順4b デザインの変更をします"));
        QCOMPARE(f.guide.CurrentText(), kTextDesignChange);
        QVERIFY(f.guide.Press(1065));
        QCOMPARE(f.guide.CurrentCaption(), QStringLiteral("手順4-1"));
    }
}

void GuideStepsTest::withoutModeBuildingInputEndsAndResultStillWorks()
{
    GuideFixture f;
    f.StartWith(0);
    QVERIFY(f.State() != nullptr);
    // OK is accepted without a choice, and the run then exists with the no-mode value, which
    // differs from having no state at all.
    QCOMPARE(f.State()->m_nMode, CGuideState::kNoMode);
    // Nothing checks the mode on the way.
    QVERIFY(f.WalkToStep4_1());
    // With neither mode set there is no step to go to, so the press only closes "手順4-1".
    QVERIFY(f.guide.Press(1048));
    QVERIFY(f.guide.Shown().isEmpty());
    // Being hidden is not enough: the closed step must no longer exist either.
    QVERIFY(f.guide.Alive().isEmpty());
    // The state stays, without a mode, until a cancel or "完了" of a later run.
    QVERIFY(f.State() != nullptr);

    // This run starts while the state of the previous one is still there.
    f.StartWith(0);
    QVERIFY(f.WalkToStep4_1());
    // The way to the result step does not depend on the mode, unlike the button pressed above.
    QVERIFY(f.guide.Press(1049));
    QCOMPARE(f.guide.CurrentCaption(), QStringLiteral("手順4-2"));
    QCOMPARE(HeadingOf(f.guide.Current()), QStringLiteral("手順4.2 結果を表示します"));
    QCOMPARE(f.guide.CurrentText(), kText4_2);
}

void GuideStepsTest::lastModeClickDecides()
{
    GuideFixture f;
    // Both orders are tested: with this one alone, a dialog that gave B whatever was clicked would
    // pass.
    f.guide.Start([](CModeSelectDlg& choice) {
        GuideDriver::ChooseA(choice);
        GuideDriver::ChooseB(choice);
        GuideDriver::Ok(choice);
    });
    QCOMPARE(f.State()->m_nMode, CGuideState::MODE_B);
    // The first run is still open with mode B; the new choice has to win over that as well as over
    // its own first click.
    f.guide.Start([](CModeSelectDlg& choice) {
        GuideDriver::ChooseB(choice);
        GuideDriver::ChooseA(choice);
        GuideDriver::Ok(choice);
    });
    QCOMPARE(f.State()->m_nMode, CGuideState::MODE_A);
}

void GuideStepsTest::accessibleActionChoosesTheMode_data()
{
    QTest::addColumn<int>("radio");
    QTest::addColumn<int>("mode");
    // The mode is cast to int because the type put in a row must be exactly the type of its
    // column.
    QTest::newRow("A") << 1002 << int(CGuideState::MODE_A);
    QTest::newRow("B") << 1003 << int(CGuideState::MODE_B);
}

void GuideStepsTest::accessibleActionChoosesTheMode()
{
    // A screen reader chooses through the button's accessible action, which checks the button
    // without clicking it.
    QFETCH(int, radio);
    QFETCH(int, mode);
    GuideFixture f;
    // The findings are kept outside the callback and verified after Start(), since a failing
    // QVERIFY leaves only the function it stands in, here the lambda.
    QStringList offered;
    bool checked = false;
    f.guide.Start([&](CModeSelectDlg& choice) {
        auto* button = choice.findChild<QRadioButton*>(QStringLiteral("radio%1").arg(radio));
        QAccessibleInterface* face = button != nullptr ? QAccessible::queryAccessibleInterface(button) : nullptr;
        QAccessibleActionInterface* actions = face != nullptr ? face->actionInterface() : nullptr;
        if (actions != nullptr) {
            offered = actions->actionNames();
            // Toggling is preferred because it changes the checked state without a click, the path
            // that a handler listening only for clicks would miss. Pressing is the fallback for a
            // button that offers no toggle.
            const QString action = offered.contains(QAccessibleActionInterface::toggleAction())
                ? QAccessibleActionInterface::toggleAction()
                : QAccessibleActionInterface::pressAction();
            actions->doAction(action);
            // A press is animated: it lands a moment later.
            QTRY_VERIFY_WITH_TIMEOUT(button->isChecked(), 1000);
            checked = button->isChecked();
        }
        GuideDriver::Ok(choice);
    });
    // The list stays empty if the button, its accessible interface or its action interface is
    // missing, so this one check covers the three cases.
    QVERIFY2(!offered.isEmpty(), "the mode's button offers no accessible action");
    QVERIFY(checked);
    QVERIFY(f.State() != nullptr);
    QCOMPARE(f.State()->m_nMode, mode);
}

void GuideStepsTest::cancelEndsTheRun_data()
{
    QTest::addColumn<int>("stepsBefore"); // next buttons pressed before the cancel; -1: the mode choice
    QTest::addColumn<bool>("withEsc");
    // A negative count makes the test cancel inside the mode choice, before any step exists.
    QTest::newRow("mode choice, button") << -1 << false;
    QTest::newRow("mode choice, Esc") << -1 << true;
    QTest::newRow("手順1-1") << 0 << false;
    // No press leaves "手順1-1" on screen, so seven presses lead to the eighth step of the road,
    // "手順2-2".
    QTest::newRow("手順2-2, Esc") << 7 << true;
    QTest::newRow("手順4-1") << 12 << false;
    // Twelve presses reach "手順4-1", and the thirteenth is the building input button, which opens
    // the design change in mode B.
    QTest::newRow("デザインの変更") << 13 << false;
}

void GuideStepsTest::cancelEndsTheRun()
{
    QFETCH(int, stepsBefore);
    QFETCH(bool, withEsc);
    GuideFixture f;
    if (stepsBefore < 0) {
        f.guide.Start([withEsc](CModeSelectDlg& choice) {
            GuideDriver::ChooseA(choice);
            if (withEsc)
                QTest::keyClick(&choice, Qt::Key_Escape);
            else
                GuideDriver::Cancel(choice);
        });
        QVERIFY(f.guide.seenModeChoice);
    } else {
        // Mode B is required by the row with 13 presses: in mode A the last press would lead back
        // to "手順1-1".
        f.StartWith(1003);
        // Indexes 0 to 11 read the road; index 12 is past its end and stands for button 1048.
        for (int i = 0; i < stepsBefore; ++i)
            QVERIFY(f.guide.Press(i < 12 ? kInputRoad[i] : 1048));
        QVERIFY(f.guide.Current() != nullptr);
        if (withEsc) {
            QTest::keyClick(f.guide.Current(), Qt::Key_Escape);
            // The key goes straight to the step and not through Press(), so the closed window is
            // freed here before Alive() is asked.
            GuideDriver::FreeClosedWindows();
        } else {
            QVERIFY(f.guide.Press(2));
        }
    }
    // A cancel clears the state wherever it happens, even in the mode choice after a mode was
    // clicked.
    QCOMPARE(f.State(), nullptr);
    QVERIFY(f.guide.Shown().isEmpty());
    QVERIFY(f.guide.Alive().isEmpty());
}

void GuideStepsTest::finishEndsTheRunAndEscOnlyClosesTheLastStep()
{
    GuideFixture f;
    f.StartWith(1002);
    QVERIFY(f.WalkToStep4_1());
    QVERIFY(f.guide.Press(1049));
    // The last step has no button 2, the one that cancels in the other steps; the Esc part of this
    // test rests on that.
    QVERIFY(f.guide.Current()->findChild<QPushButton*>(QStringLiteral("button2")) == nullptr);
    QVERIFY(f.guide.Press(1064));
    QCOMPARE(f.State(), nullptr);
    QVERIFY(f.guide.Alive().isEmpty());

    // Without a default button, Enter presses the button that has the focus: "完了", the only one.
    f.StartWith(1002);
    QVERIFY(f.WalkToStep4_1());
    QVERIFY(f.guide.Press(1049));
    QTest::keyClick(f.guide.Current(), Qt::Key_Return);
    GuideDriver::FreeClosedWindows();
    QCOMPARE(f.State(), nullptr);
    QVERIFY(f.guide.Alive().isEmpty());

    // The last step has no cancel: Esc closes it and the run's state stays.
    f.StartWith(1002);
    // The full walk is repeated because the previous part ended its run and left no step to
    // continue from.
    QVERIFY(f.WalkToStep4_1());
    QVERIFY(f.guide.Press(1049));
    QTest::keyClick(f.guide.Current(), Qt::Key_Escape);
    GuideDriver::FreeClosedWindows();
    QVERIFY(f.guide.Alive().isEmpty());
    // Esc removes the window without ending the run, so mode A is still recorded, in contrast to
    // the finish button above.
    QVERIFY(f.State() != nullptr);
    QCOMPARE(f.State()->m_nMode, CGuideState::MODE_A);
}

void GuideStepsTest::secondStartWhileStepsAreShown()
{
    GuideFixture f;
    f.StartWith(1002);
    QVERIFY(f.guide.Press(1028));
    // The pointer is kept because captions alone would not tell the two runs apart if they stood
    // at the same step.
    CGuideStepDlg* oldStep = f.guide.Current();
    QCOMPARE(oldStep->windowTitle(), QStringLiteral("手順1-2"));

    // A fresh run without a mode replaces the state; the old step goes on with it.
    f.guide.Start([](CModeSelectDlg& choice) {
        GuideDriver::ChooseB(choice);
        GuideDriver::Ok(choice);
    });
    QVERIFY(f.State() != nullptr);
    QCOMPARE(f.State()->m_nMode, CGuideState::MODE_B);
    // Starting again does not close the older run's step, so both are on screen and share the one
    // state in the view.
    QCOMPARE(f.guide.Shown().size(), 2);

    // The new run's first step is cancelled: the state is gone for both runs...
    CGuideStepDlg* newStep = nullptr;
    // The new step is found by excluding the old one, so nothing is assumed about the order of
    // Shown().
    for (CGuideStepDlg* step : f.guide.Shown())
        if (step != oldStep)
            newStep = step;
    QVERIFY(newStep != nullptr);
    QCOMPARE(newStep->windowTitle(), QStringLiteral("手順1-1"));
    // Called on the step itself: with two steps open, Press() might act on the other one.
    newStep->OnCancel();
    GuideDriver::FreeClosedWindows();
    QCOMPARE(f.State(), nullptr);
    // ...and the old run's step still advances, but "建造物入力" finds no mode and opens nothing.
    QCOMPARE(f.guide.CurrentCaption(), QStringLiteral("手順1-2"));
    // Starts at 1 because this run has already used the first button. The eleven remaining presses
    // lead from "手順1-2" to "手順4-1".
    for (int i = 1; i < 12; ++i)
        QVERIFY(f.guide.Press(kInputRoad[i]));
    QVERIFY(f.guide.Press(1048));
    QVERIFY(f.guide.Alive().isEmpty());

    // Two runs side by side again: the old one's "建造物入力" follows the newer mode.
    f.StartWith(1002);
    QVERIFY(f.WalkToStep4_1());
    f.guide.Start([](CModeSelectDlg& choice) {
        GuideDriver::ChooseB(choice);
        GuideDriver::Ok(choice);
    });
    CGuideStepDlg* step4_1 = nullptr;
    // The caption is enough here, as the newer run has only just opened "手順1-1".
    for (CGuideStepDlg* step : f.guide.Shown())
        if (step->windowTitle() == QStringLiteral("手順4-1"))
            step4_1 = step;
    QVERIFY(step4_1 != nullptr);
    // The older run was started in mode A, but the mode is read from the shared state at this
    // moment, and that now says B.
    step4_1->OnBuildingInput();
    GuideDriver::FreeClosedWindows();
    QStringList captions;
    for (CGuideStepDlg* step : f.guide.Shown())
        captions << step->windowTitle();
    // Sorting makes the comparison independent of window order; the expected list is written in
    // sorted order.
    captions.sort();
    QCOMPARE(captions, (QStringList{QStringLiteral("デザインの変更"), QStringLiteral("手順1-1")}));
}

void GuideStepsTest::resultStepNeverCountsBuildings()
{
    GuideFixture f;
    // One building registered, one figure drawn.
    AddRect(f.shell.doc, 10, 10, 60, 60);
    // Registering asks for a name, and the script answers it, so no dialog waits for input.
    f.prompts.nameAnswers.push_back(QStringLiteral("建造物1"));
    f.shell.frame->Action(CommandId::RegisterAll)->trigger();
    QCOMPARE(f.shell.doc.GetRegisteredCount(), 1);

    f.StartWith(1002);
    QVERIFY(f.WalkToStep4_1());
    QVERIFY(f.guide.Press(1049));
    QCOMPARE(f.guide.CurrentCaption(), QStringLiteral("手順4-2"));
    // One registered building is too few for a result, yet opening the step gives no notice about
    // it.
    QCOMPARE(f.prompts.fewBuildingsNotices, 0);
    // The notice is the result command's.
    f.shell.frame->Action(CommandId::Result)->trigger();
    // The same single building does raise the notice here, which shows that the count above was
    // zero because the step did not ask, not because the notice was broken.
    QCOMPARE(f.prompts.fewBuildingsNotices, 1);
    QCOMPARE(f.guide.CurrentCaption(), QStringLiteral("手順4-2"));
}

void GuideStepsTest::stepsOpenAtTheirOpenersClientArea()
{
    GuideFixture f;
    // The point is the main window's left edge just under the menu bar, in global coordinates,
    // with a height of 0 if there is no bar.
    const QPoint mainClient =
        f.shell.frame->mapToGlobal(QPoint(0, f.shell.frame->menuBar() ? f.shell.frame->menuBar()->height() : 0));
    QCOMPARE(ClientTopLeft(*f.shell.frame), mainClient);
    f.StartWith(1002);
    QCOMPARE(f.guide.modeChoicePosition, mainClient);
    // The first step names the drawing bar's "画像を開く": it stands straight below that bar.
    const QToolBar* bar = f.shell.frame->DrawingToolBar();
    const int belowTheBar = bar->mapToGlobal(QPoint(0, bar->height())).y();
    // Makes sure the two candidate positions differ; otherwise the next comparison could not tell
    // them apart.
    QVERIFY(belowTheBar > mainClient.y());
    QCOMPARE(f.guide.Current()->frameGeometry().topLeft(), QPoint(mainClient.x(), belowTheBar));
    for (int i = 0; i < 4; ++i) {
        // The opener's position is read before the press, because the press closes the opener. The
        // successor's frame starts where the opener's contents did, so the steps move by the size
        // of the frame's title bar and border.
        const QPoint openerClient = f.guide.Current()->mapToGlobal(QPoint(0, 0));
        QVERIFY(f.guide.Press(kInputRoad[i]));
        QCOMPARE(f.guide.Current()->frameGeometry().topLeft(), openerClient);
    }
}

void GuideStepsTest::stepsStayOnTheScreen()
{
    GuideFixture f;
    f.StartWith(1002);
    const QRect available = f.shell.frame->screen()->availableGeometry();
    // A step pushed to the bottom right corner: its successor would start beyond the screen.
    CGuideStepDlg* step = f.guide.Current();
    // Only a strip of about 40 by 30 pixels stays on the screen, so a successor placed at the
    // opener's client area would be almost wholly outside.
    step->move(available.right() - 40, available.bottom() - 30);
    QVERIFY(!available.contains(step->frameGeometry()));
    QVERIFY(f.guide.Press(1028));
    QVERIFY(available.contains(f.guide.Current()->frameGeometry()));
    // The step is pushed back only as far as needed, so its corner meets the corner of the
    // available area.
    QCOMPARE(f.guide.Current()->frameGeometry().bottomRight(), available.bottomRight());

    // And from beyond the top left: at the screen's left edge, below the drawing bar whose button
    // (明度入力) the step names, as the main window stands in the screen's top left corner.
    f.guide.Current()->move(available.left() - 100, available.top() - 100);
    QVERIFY(f.guide.Press(1029));
    const QToolBar* bar = f.shell.frame->DrawingToolBar();
    // Clamping to the screen alone would put the step at the very top, over the bar; the button it
    // names pushes it further down.
    QCOMPARE(f.guide.Current()->frameGeometry().topLeft(),
        QPoint(available.left(), bar->mapToGlobal(QPoint(0, bar->height())).y()));
}

void GuideStepsTest::twentyLoopsKeepOnlyTheStepOnScreen()
{
    GuideFixture f;
    f.StartWith(1002);
    const QRect available = f.shell.frame->screen()->availableGeometry();
    // A round is twelve presses of the road and one of 1048, so 20 rounds open 260 further steps.
    // Any of them left behind would show in the final count.
    for (int loop = 0; loop < 20; ++loop) {
        QVERIFY(f.WalkToStep4_1());
        QVERIFY(f.guide.Press(1048));
        // Successors open offset from their openers, so this catches a drift that would carry them
        // off the screen over many rounds.
        QVERIFY(available.contains(f.guide.Current()->frameGeometry()));
    }
    QCOMPARE(f.guide.CurrentCaption(), QStringLiteral("手順1-1"));
    QCOMPARE(f.guide.Alive().size(), 1);
}

void GuideStepsTest::mainWindowStaysUsable()
{
    GuideFixture f;
    f.StartWith(1002);
    QVERIFY(f.guide.Press(1028));
    CGuideStepDlg* step = f.guide.Current();
    QVERIFY(!step->isModal());
    // Checked in addition to the step's own flag, since another modal window would block the main
    // window just as well.
    QCOMPARE(QApplication::activeModalWidget(), nullptr);
    QVERIFY(f.shell.frame->isEnabled());

    // "1.2": a face drawn with the mouse in the main window while the step is shown.
    CKuoberuView* view = f.shell.frame->View();
    f.shell.frame->Action(CommandId::Rectangle)->trigger();
    // The rectangle is made by two clicks at opposite corners, (20, 30) and (120, 90), not by
    // dragging.
    QTest::mouseClick(view, Qt::LeftButton, {}, QPoint(20, 30));
    // The move carries no pressed button, matching the pointer's travel between the two clicks.
    QMouseEvent move(QEvent::MouseMove, QPointF(120, 90), view->mapToGlobal(QPointF(120, 90)), Qt::NoButton,
        Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(view, &move);
    QTest::mouseClick(view, Qt::LeftButton, {}, QPoint(120, 90));
    QCOMPARE(f.shell.doc.GetFigureCount(), 1);
    // The step is neither replaced nor hidden by work in the main window; it advances only when
    // its own button is pressed.
    QCOMPARE(f.guide.Current(), step);
    QVERIFY(step->isVisible());
}

void GuideStepsTest::enterAdvancesEscCancels()
{
    GuideFixture f;
    f.StartWith(1002);
    for (const char* caption : {"手順1-2", "手順1-3"}) {
        // Enter goes to the step window and not to a particular button, so the step has to lead on
        // by itself.
        QTest::keyClick(f.guide.Current(), Qt::Key_Return);
        GuideDriver::FreeClosedWindows();
        QCOMPARE(f.guide.CurrentCaption(), QString::fromUtf8(caption));
    }
    // Tab reaches every button of the step.
    CGuideStepDlg* step = f.guide.Current();
    QStringList reached;
    step->activateWindow();
    // Keyboard focus belongs to the active window, so without this wait focusWidget() might be
    // null or in the main window.
    QVERIFY(QTest::qWaitForWindowActive(step));
    // Six rounds are more than the three buttons need, so the result does not depend on where the
    // focus starts; repeats are removed afterwards.
    for (int i = 0; i < 6; ++i) {
        // The window is compared too, so a focused button elsewhere is not counted.
        if (auto* button = qobject_cast<QPushButton*>(QApplication::focusWidget()); button && button->window() == step)
            reached << button->objectName();
        QTest::keyClick(step, Qt::Key_Tab);
    }
    reached.removeDuplicates();
    // Names sort as text, so "button1032" comes before "button2".
    reached.sort();
    QCOMPARE(
        reached, (QStringList{QStringLiteral("button1031"), QStringLiteral("button1032"), QStringLiteral("button2")}));
    QTest::keyClick(step, Qt::Key_Escape);
    GuideDriver::FreeClosedWindows();
    QCOMPARE(f.State(), nullptr);
    QVERIFY(f.guide.Alive().isEmpty());
}

void GuideStepsTest::layoutOfEveryStep()
{
    GuideFixture f;
    f.StartWith(1002);
    const DialogUnits du(DialogFont());
    QStringList seen;
    // Mode A to "手順4-1", then B's design change, then the last step.
    const auto check = [&](int width, int height) {
        CGuideStepDlg* step = f.guide.Current();
        QVERIFY(step != nullptr);
        seen << step->windowTitle();
        QCOMPARE(step->size(), du.Size(width, height));
        // Without a system menu or close box, the step is left by its buttons or by Esc.
        QVERIFY(!(step->windowFlags() & Qt::WindowSystemMenuHint));
        QVERIFY(!(step->windowFlags() & Qt::WindowCloseButtonHint));
        // Direct children only: a widget nested inside a control overlaps its parent by nature and
        // would fail the check below.
        const QList<QWidget*> controls = step->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
        for (QWidget* control : controls) {
            QVERIFY2(step->rect().contains(control->geometry()), qPrintable(control->objectName()));
            // Each control is compared with the others and skipped against itself, since a
            // rectangle always intersects itself.
            for (QWidget* other : controls)
                QVERIFY2(control == other || !control->geometry().intersects(other->geometry()),
                    qPrintable(step->windowTitle() + ": " + control->objectName() + " / " + other->objectName()));
            if (auto* button = qobject_cast<QPushButton*>(control)) {
                QCOMPARE(button->size(), du.Size(50, 14));
                QCOMPARE(AccessibleName(button), button->text());
            }
            if (control->objectName().startsWith(QStringLiteral("picture"))) {
                // Pictures are measured in pixels, unlike the buttons, and so keep their size
                // whatever the dialog font.
                QCOMPARE(control->size(), QSize(48, 48));
                QVERIFY(!static_cast<QLabel*>(control)->pixmap().isNull());
                QVERIFY(!AccessibleName(control).isEmpty());
            }
        }
        // The instruction is read whole: nothing is cut off at the bottom of its box.
        auto* text = step->findChild<QLabel*>(QStringLiteral("text"));
        // heightForWidth() gives the height the wrapped text needs at the label's present width; a
        // larger value than the label's height would mean hidden lines.
        QVERIFY(text->heightForWidth(text->width()) <= text->height());
        auto* heading = step->findChild<QLabel*>(QStringLiteral("heading"));
        // The heading has to fit on one line, so its width is compared and not its height.
        QVERIFY(heading->fontMetrics().horizontalAdvance(heading->text()) <= heading->width());
    };
    for (int id : kInputRoad) {
        check(235, 139);
        QVERIFY(f.guide.Press(id));
    }
    // The road loop stops before checking "手順4-1", which is taller than the input steps.
    check(235, 151);
    QVERIFY(f.guide.Press(1049));
    check(234, 175);
    QVERIFY(f.guide.Press(1064));
    f.StartWith(1003);
    QVERIFY(f.WalkToStep4_1());
    QVERIFY(f.guide.Press(1048));
    check(203, 143);
    // Twelve input steps, "手順4-1", "手順4-2" and the design change make 15.
    QCOMPARE(seen.size(), 15);

    // The pictures name the commands they show; "手順1-7" has four in two rows.
    f.guide.Current()->OnCancel();
    GuideDriver::FreeClosedWindows();
    f.StartWith(1002);
    // Five presses from "手順1-1" reach the sixth step of the road, "手順1-7", because the captions
    // skip 1-6.
    for (int i = 0; i < 5; ++i)
        QVERIFY(f.guide.Press(kInputRoad[i]));
    QStringList pictures;
    for (QLabel* label : f.guide.Current()->findChildren<QLabel*>())
        if (label->objectName().startsWith(QStringLiteral("picture")))
            pictures << AccessibleName(label);
    pictures.sort();
    QCOMPARE(pictures,
        (QStringList{QStringLiteral("傾斜入力"), QStringLiteral("明度入力"), QStringLiteral("直角凹み入力"),
            QStringLiteral("長方形")}));
}

void GuideStepsTest::modeChoiceLayout()
{
    GuideFixture f;
    const DialogUnits du(DialogFont());
    // Starts as true so that the later check fails if the callback is never run.
    bool checked = true;
    QSize size;
    QStringList names;
    QString defaultButton;
    f.guide.Start([&](CModeSelectDlg& choice) {
        size = choice.size();
        checked = false;
        for (QRadioButton* radio : choice.findChildren<QRadioButton*>()) {
            checked = checked || radio->isChecked();
            names << AccessibleName(radio);
        }
        for (QPushButton* button : choice.findChildren<QPushButton*>())
            if (button->isDefault())
                defaultButton = button->text();
        // Cancelling leaves no step or state behind for the second start in this test.
        GuideDriver::Cancel(choice);
    });
    QCOMPARE(size, du.Size(299, 179));
    QVERIFY(!checked);
    QCOMPARE(defaultButton, QStringLiteral("OK"));
    names.sort();
    QCOMPARE(names,
        (QStringList{QStringLiteral("Aモードは2種類の異なる建物の写真を入力して、その比較を行うモードです"),
            QStringLiteral("Bモードは１種類の写真を入力して、その上でデザインの変更による変化を調べるモードです")}));

    // The arrow keys move between the modes and choose as they go; Enter is OK.
    f.guide.Start([](CModeSelectDlg& choice) {
        auto* modeA = choice.findChild<QRadioButton*>(QStringLiteral("radio1002"));
        choice.activateWindow();
        if (!QTest::qWaitForWindowActive(&choice))
            return;
        modeA->setFocus();
        // Space chooses A first, so the final mode B can only come from the arrow key.
        QTest::keyClick(modeA, Qt::Key_Space);
        QTest::keyClick(modeA, Qt::Key_Down);
        QTest::keyClick(&choice, Qt::Key_Return);
    });
    QCOMPARE(f.guide.CurrentCaption(), QStringLiteral("手順1-1"));
    QCOMPARE(f.State()->m_nMode, CGuideState::MODE_B);
}

void GuideStepsTest::arrowKeysChooseTheMode()
{
    // From the first press, with no mode chosen yet: the arrows choose as they move.
    GuideFixture f;
    QList<int> modes;
    f.guide.Start([&](CModeSelectDlg& choice) {
        auto* modeA = choice.findChild<QRadioButton*>(QStringLiteral("radio1002"));
        auto* modeB = choice.findChild<QRadioButton*>(QStringLiteral("radio1003"));
        choice.activateWindow();
        if (modeA == nullptr || modeB == nullptr || !QTest::qWaitForWindowActive(&choice))
            return;
        // Returns -1 when there is no state, which keeps a missing run apart from a run without a
        // mode.
        const auto mode = [&] { return f.State() != nullptr ? f.State()->m_nMode : -1; };
        modes << mode();
        // The key goes to whichever widget has the focus on opening. The test sets no focus
        // itself, so it also covers where the dialog puts it.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
        modes << mode() << int(modeB->isChecked()) << int(QApplication::focusWidget() == modeB);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up);
        modes << mode() << int(modeA->isChecked()) << int(QApplication::focusWidget() == modeA);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    });
    // Taken from a fresh state rather than written as a number, so the test follows the class's
    // own starting value.
    const int none = CGuideState().m_nMode;
    // One value before any key, then three after each arrow: the mode, whether the button is
    // checked and whether it has the focus. Seeing all three shows that they move together.
    QCOMPARE(modes, (QList<int>{none, CGuideState::MODE_B, 1, 1, CGuideState::MODE_A, 1, 1}));
    QCOMPARE(f.guide.CurrentCaption(), QStringLiteral("手順1-1"));
    QCOMPARE(f.State()->m_nMode, CGuideState::MODE_A);
}

void GuideStepsTest::examplesHighlightWhatTheStepAsksFor_data()
{
    QTest::addColumn<int>("example");
    QTest::addColumn<int>("highlighted");
    QTest::addColumn<bool>("wallHighlighted");
    QTest::addColumn<bool>("lastWindowHighlighted");
    QTest::addColumn<QString>("mentions");
    // The enum travels as int and is cast back in the test. The other columns are the count of
    // highlighted items, whether two probed pixels are orange, and a phrase the caption must
    // contain.
    QTest::newRow("face outlines") << int(GuideExample::FaceOutlines) << 1 << true << false << QStringLiteral("輪郭");
    QTest::newRow("brightness") << int(GuideExample::FaceBrightness) << 1 << true << false
                                << QStringLiteral("この例では 2");
    QTest::newRow("tilt") << int(GuideExample::FaceTilt) << 1 << true << false << QStringLiteral("垂直方向 0 度");
    QTest::newRow("recesses") << int(GuideExample::FaceRecesses) << 1 << true << false << QStringLiteral("0 のまま");
    QTest::newRow("other faces") << int(GuideExample::OtherFaces) << 1 << true << false << QStringLiteral("面は 1 つ");
    // Two rows are highlighted and the wall is not, the reverse of the face examples above.
    QTest::newRow("periodic rows") << int(GuideExample::PeriodicRows) << 2 << false << true << QStringLiteral("(2 列)");
    // Neither probe may be orange here although two items are highlighted, so the lone parts must
    // lie away from both points.
    QTest::newRow("lone parts") << int(GuideExample::LoneParts) << 2 << false << false << QStringLiteral("凹部 (1 つ)");
}

void GuideStepsTest::examplesHighlightWhatTheStepAsksFor()
{
    QFETCH(int, example);
    QFETCH(int, highlighted);
    QFETCH(bool, wallHighlighted);
    QFETCH(bool, lastWindowHighlighted);
    QFETCH(QString, mentions);
    const GuideExampleView view = MakeGuideExample(static_cast<GuideExample>(example), kGuideExampleSampleSize);
    QCOMPARE(view.picture.size(), kGuideExampleSampleSize);
    QCOMPARE(view.highlighted, highlighted);
    QVERIFY2(view.caption.contains(mentions), qPrintable(view.caption));
    // The sample's wall runs from x 184 to 671, y 129 to 500: its left edge carries the highlight's
    // orange exactly when the wall is what the example shows.
    const auto orangeAt = [&](int x, int y) {
        // The limits accept a range of orange: (255, 140, 0) passes, while white fails on green
        // and blue, and a dark brown fails on red.
        const QColor colour = view.picture.pixelColor(x, y);
        return colour.red() > 200 && colour.green() < 160 && colour.blue() < 80;
    };
    // Height 300 lies between the wall's top at 129 and bottom at 500, so the point is on its left
    // edge.
    QCOMPARE(orangeAt(184, 300), wallHighlighted);
    // The top row of windows starts at x 222 with five elements 92.225 pixels apart: the last one's
    // left edge is at 590. A row is highlighted whole, not only its first element.
    QCOMPARE(orangeAt(590, 200), lastWindowHighlighted);
    // Drawn over the photograph: the sky above the building is not white.
    QVERIFY(view.picture.pixelColor(400, 40) != QColor(Qt::white));
}

void GuideStepsTest::exampleWindowGoesWithItsStep()
{
    GuideFixture f;
    f.StartWith(1002);
    // "手順1-1" has no example; "手順1-2" has.
    QVERIFY(!f.guide.Press(1030));
    QVERIFY(f.guide.Press(1028));
    CGuideStepDlg* step = f.guide.Current();
    QVERIFY(f.guide.Press(1030));
    QWidget* example = step->ExampleWindow();
    QVERIFY(example != nullptr);
    QVERIFY(example->isVisible());
    QVERIFY(!example->isModal());
    QCOMPARE(example->windowTitle(), QStringLiteral("入力例"));
    // The example may be closed by its own box, which the steps do not have.
    QVERIFY(example->windowFlags() & Qt::WindowCloseButtonHint);
    QVERIFY(!example->findChild<QLabel*>(QStringLiteral("exampleText"))->text().isEmpty());
    // Pressed again: the same window, not a second one.
    QVERIFY(f.guide.Press(1030));
    QCOMPARE(step->ExampleWindow(), example);
    // The example is a child of its step, so a second window would be counted here even if
    // ExampleWindow() still returned the first.
    QCOMPARE(step->findChildren<QDialog*>().size(), 1);
    // The example changes nothing of the run.
    QCOMPARE(f.guide.CurrentCaption(), QStringLiteral("手順1-2"));
    QCOMPARE(f.State()->m_nMode, CGuideState::MODE_A);

    // Its own close box closes it.
    example->close();
    GuideDriver::FreeClosedWindows();
    // After closing, the step must report no example, not a pointer to a window that is gone.
    QCOMPARE(step->ExampleWindow(), nullptr);

    // And it goes with its step.
    QVERIFY(f.guide.Press(1030));
    // A QPointer becomes null when its object is destroyed, so it can be tested after the step has
    // gone; a plain pointer would dangle.
    QPointer<QWidget> second = step->ExampleWindow();
    QVERIFY(second);
    QVERIFY(f.guide.Press(1029));
    QVERIFY(!second);
}

void GuideStepsTest::exampleStandsBesideItsStep_data()
{
    QTest::addColumn<bool>("atTheRightEdge");
    QTest::newRow("step at the left edge") << false;
    QTest::newRow("step at the right edge") << true;
}

void GuideStepsTest::exampleStandsBesideItsStep()
{
    // The example must leave its step's text and buttons (次へ, ｷｬﾝｾﾙ) free: beside the step, on
    // the side where the screen has room.
    QFETCH(bool, atTheRightEdge);
    GuideFixture f;
    f.StartWith(1002);
    QVERIFY(f.guide.Press(1028)); // "手順1-2" has an example
    CGuideStepDlg* step = f.guide.Current();
    QVERIFY(step != nullptr);
    const QRect available = step->screen()->availableGeometry();
    // right() is the last column inside the rectangle, hence the + 1: with columns 0 to 1023 and a
    // frame 400 wide, the step goes to 624 and ends at 1023.
    const int left = atTheRightEdge ? available.right() + 1 - step->frameGeometry().width() : available.left();
    step->move(left, available.top() + 40);
    // Confirms that the window really stands where it was sent before the example is placed
    // relative to it.
    QCOMPARE(step->frameGeometry().left(), left);

    QVERIFY(f.guide.Press(1030));
    QWidget* example = step->ExampleWindow();
    QVERIFY(example != nullptr && example->isVisible());
    const QRect stepFrame = step->frameGeometry();
    const QRect exampleFrame = example->frameGeometry();
    QVERIFY2(!exampleFrame.intersects(stepFrame),
        qPrintable(QStringLiteral("step %1,%2 %3x%4, example %5,%6 %7x%8")
                       .arg(stepFrame.x())
                       .arg(stepFrame.y())
                       .arg(stepFrame.width())
                       .arg(stepFrame.height())
                       .arg(exampleFrame.x())
                       .arg(exampleFrame.y())
                       .arg(exampleFrame.width())
                       .arg(exampleFrame.height())));
    QVERIFY(available.contains(exampleFrame));
    // The step touches one edge of the screen, so only the opposite side has room; the strict
    // comparison also excludes a shared column.
    if (atTheRightEdge)
        QVERIFY(exampleFrame.right() < stepFrame.left());
    else
        QVERIFY(exampleFrame.left() > stepFrame.right());
    // Level with the step's top, as a companion window.
    QCOMPARE(exampleFrame.top(), stepFrame.top());
}

void GuideStepsTest::companionGoesWhereTheScreenHasRoom_data()
{
    // A step's frame of 417 x 224 and an example's of 470 x 350.
    QTest::addColumn<QRect>("available");
    QTest::addColumn<QPoint>("step");
    QTest::addColumn<QPoint>("expected");
    const QRect wide(0, 0, 1920, 1040);
    // The step ends at 0 + 417, and the example starts there at the same height.
    QTest::newRow("right of a step at the left edge") << wide << QPoint(0, 100) << QPoint(417, 100);
    // The step fills columns 1503 to 1919, so the example goes to 1503 - 470 = 1033.
    QTest::newRow("left of a step at the right edge") << wide << QPoint(1503, 100) << QPoint(1033, 100);
    // From 800 the example would reach 1150, past the bottom at 1040, so it is raised to 1040 -
    // 350 = 690.
    QTest::newRow("level, but kept above the bottom") << wide << QPoint(1503, 800) << QPoint(1033, 690);
    // 1920 + 417 = 2337. Measured from 0 instead of the screen's own origin, this would look like
    // a place outside a screen 1280 wide.
    QTest::newRow("a screen with its own origin") << QRect(1920, 30, 1280, 990) << QPoint(1920, 30) << QPoint(2337, 30);
    const QRect narrow(0, 0, 800, 600);
    // To the right 800 - 417 = 383 pixels remain, fewer than 470, and to the left none. Below, 224
    // + 350 = 574 fits in 600.
    QTest::newRow("below, when neither side has room") << narrow << QPoint(0, 0) << QPoint(0, 224);
    // The sides offer 300 and 83 pixels and the step ends at the bottom, so the example goes
    // above, at 376 - 350 = 26.
    QTest::newRow("above, when only that has room") << narrow << QPoint(300, 376) << QPoint(300, 26);
    // Below, 264 + 350 = 614 exceeds 600, and above there are only 40. The right side is the wider
    // one, and 417 is pulled back to 800 - 470 = 330, so the example overlaps the step but stays
    // on the screen.
    QTest::newRow("no room anywhere: the wider side, on the screen") << narrow << QPoint(0, 40) << QPoint(330, 40);
}

void GuideStepsTest::companionGoesWhereTheScreenHasRoom()
{
    QFETCH(QRect, available);
    QFETCH(QPoint, step);
    QFETCH(QPoint, expected);
    const QSize example(470, 350);
    // The placement takes only rectangles and a size, so screens of any shape can be tried without
    // having them.
    const QPoint at = BesideOnScreen(QRect(step, QSize(417, 224)), example, available);
    QCOMPARE(at, expected);
    // Holds for the row without room too: staying on the screen comes before staying clear of the
    // step.
    QVERIFY(available.contains(QRect(at, example)));
}

// The screen is whatever the platform provides, which is why the window tests read
// availableGeometry() instead of assuming a size.
QTEST_MAIN(GuideStepsTest)
#include "guide_steps_test.moc"
