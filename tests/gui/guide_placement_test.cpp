// Where the guide's steps stand on a small screen (1024 x 768) over the real main window: a step
// never covers the tool-bar buttons and menus it asks the person to press, nor its input example.
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QTest>
#include <QToolBar>

#include "gui/guide/guide_steps.h"
#include "gui/view/kuoberu_view.h"
#include "support/dialog_font.h"
#include "support/guide_driver.h"
#include "support/scripted_tool_prompts.h"
#include "support/shell_fixture.h"

using namespace quorvel;
using namespace quorvel::gui;
using namespace quorvel::gui::testing;

namespace {

// Walks the steps of mode A over a real main window, at 800 x 600 and then maximized, and compares
// rectangles in global screen coordinates. For the step on screen, Named() turns the commands of
// its pictures into the rectangles of their tool-bar buttons and menu titles. The test then
// requires the step's frame, and the frame of its example if it has one, to lie within the
// available area and clear of those rectangles. kSteps supplies both the step expected and the
// button to press next, so a wrong turn fails before geometry is measured.
QRect OnScreen(const QWidget& widget)
{
    return QRect(widget.mapToGlobal(QPoint(0, 0)), widget.size());
}

// What a step asks to press, as the window shows it: the command's tool-bar buttons and the title
// of its menu, each with a name for the failure message.
QList<QPair<QString, QRect>> Named(const CMainFrame& frame, GuideStep step)
{
    QList<QPair<QString, QRect>> named;
    for (const GuidePicture& picture : StepInfo(step).pictures) {
        // A separator adds no place to the list; it is skipped before its action is looked up.
        if (picture.command == CommandId::Separator)
            continue;
        QAction* action = frame.Action(picture.command);
        for (const QToolBar* bar : {frame.StandardToolBar(), frame.DrawingToolBar()}) {
            // widgetForAction() gives null for an action that is not on the bar, so a command
            // found on both bars yields two entries and one found on neither yields none.
            if (const QWidget* button = bar->widgetForAction(action))
                named.emplaceBack(action->text() + QStringLiteral(" button"), OnScreen(*button));
        }
        for (QAction* title : frame.menuBar()->actions()) {
            // Only the direct entries of a top-level menu are searched; an action inside a submenu
            // would not be found.
            if (title->menu() != nullptr && title->menu()->actions().contains(action)) {
                // actionGeometry() is relative to the menu bar, so it is moved to global
                // coordinates to be comparable with frameGeometry().
                const QRect place = frame.menuBar()->actionGeometry(title);
                named.emplaceBack(title->text() + QStringLiteral(" menu"),
                    place.translated(frame.menuBar()->mapToGlobal(QPoint(0, 0))));
            }
        }
    }
    return named;
}

QString Describe(const QRect& rect)
{
    return QStringLiteral("%1,%2 %3x%4").arg(rect.x()).arg(rect.y()).arg(rect.width()).arg(rect.height());
}

// The road of mode A through every step, by the button that leads from each to the next.
constexpr struct {
    GuideStep step;
    int next;
} kSteps[] = {
    {GuideStep::Step1_1, 1028},
    {GuideStep::Step1_2, 1029},
    {GuideStep::Step1_3, 1031},
    {GuideStep::Step1_4, 1033},
    {GuideStep::Step1_5, 1035},
    {GuideStep::Step1_7, 1038},
    {GuideStep::Step2_1, 1039},
    {GuideStep::Step2_2, 1041},
    {GuideStep::Step2_3, 1042},
    {GuideStep::Step3_1, 1043},
    {GuideStep::Step3_2, 1044},
    {GuideStep::Step3_3, 1046},
    {GuideStep::Step4_1, 1049},
    {GuideStep::Step4_2, 0},
};

} // namespace

class GuidePlacementTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void stepsLeaveWhatTheyNameFree_data();
    void stepsLeaveWhatTheyNameFree();
};

void GuidePlacementTest::initTestCase()
{
    QUORVEL_REQUIRE_DIALOG_FONT();
    // The placement checks mean something only on this small screen; on a larger one a covered
    // button could go unnoticed.
    QCOMPARE(QGuiApplication::primaryScreen()->geometry(), QRect(0, 0, 1024, 768));
}

void GuidePlacementTest::stepsLeaveWhatTheyNameFree_data()
{
    QTest::addColumn<bool>("maximized");
    QTest::newRow("the window at its first size") << false;
    QTest::newRow("the window maximized") << true;
}

void GuidePlacementTest::stepsLeaveWhatTheyNameFree()
{
    QFETCH(bool, maximized);
    ShellFixture shell;
    ScriptedToolPrompts prompts;
    shell.frame->View()->SetPrompts(&prompts);
    CMainFrame& frame = *shell.frame;
    if (maximized) {
        frame.showMaximized();
    } else {
        frame.resize(800, 600);
        frame.move(0, 0);
        frame.show();
    }
    // The rectangles of buttons and menu titles are read from the laid-out window, so it has to be
    // on screen first.
    QVERIFY(QTest::qWaitForWindowExposed(&frame));
    const QRect available = frame.screen()->availableGeometry();
    GuideDriver guide(frame);
    guide.Start([](CModeSelectDlg& choice) {
        GuideDriver::ChooseA(choice);
        GuideDriver::Ok(choice);
    });

    for (const auto& [step, next] : kSteps) {
        CGuideStepDlg* shown = guide.Current();
        QVERIFY(shown != nullptr);
        QCOMPARE(shown->Step(), step);
        // frameGeometry() includes the title bar and borders, which can cover a button just as the
        // contents can.
        const QRect stepFrame = shown->frameGeometry();
        QVERIFY2(available.contains(stepFrame), qPrintable(shown->windowTitle() + ": " + Describe(stepFrame)));
        const QList<QPair<QString, QRect>> named = Named(frame, step);
        // With nothing named, the loop below would pass without comparing anything.
        QVERIFY(!named.isEmpty());
        for (const auto& [what, place] : named) {
            // Rectangles that only touch do not intersect: a step whose top is at y 60 is clear of
            // a bar whose last row is 59.
            QVERIFY2(!stepFrame.intersects(place),
                qPrintable(QStringLiteral("%1 at %2 covers the %3 at %4")
                               .arg(shown->windowTitle(), Describe(stepFrame), what, Describe(place))));
        }
        // Its input example stands clear of it, and of what it names too.
        for (const GuideButton& button : StepInfo(step).buttons) {
            if (button.action != GuideAction::ShowExample)
                continue;
            QVERIFY(guide.Press(button.id));
            const QWidget* example = shown->ExampleWindow();
            QVERIFY(example != nullptr && example->isVisible());
            const QRect exampleFrame = example->frameGeometry();
            QVERIFY2(!exampleFrame.intersects(stepFrame),
                qPrintable(shown->windowTitle() + ": " + Describe(stepFrame) + " and its example at " +
                    Describe(exampleFrame)));
            QVERIFY(available.contains(exampleFrame));
            for (const auto& [what, place] : named)
                QVERIFY2(!exampleFrame.intersects(place), qPrintable(shown->windowTitle() + " example covers " + what));
        }
        if (next != 0)
            QVERIFY(guide.Press(next));
    }
    // The last entry of kSteps has no next button, so its step is still on screen after the loop
    // and is closed here.
    GuideDriver::Click(*guide.Current(), QStringLiteral("button1064"));
    GuideDriver::FreeClosedWindows();
}

int main(int argc, char** argv)
{
    // A small laptop's screen, whatever the platform was asked for.
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" QUORVEL_TEST_DATA "/screens/1024x768.json");
    // The platform is chosen when the application object is built, so the variable has to be set
    // before this line.
    QApplication app(argc, argv);
    GuidePlacementTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "guide_placement_test.moc"
