// Every interactive tool alike: an interaction runs from the press that begins it to the press that
// finishes it, which records one edit; Esc cancels it, leaving the document and its history as
// they were; EndInteraction ends it as the person left it: a change to existing figures as the
// finishing press records it, a figure not yet made dropped.
#include <functional>
#include <memory>
#include <vector>

#include <QTest>

#include "gui/tools/kyomei_rect_tool.h"
#include "gui/tools/move_tool.h"
#include "gui/tools/rect_tool.h"
#include "gui/tools/select_tool.h"
#include "support/fake_tool_environment.h"

using namespace quorvel;
using namespace quorvel::gui;
using quorvel::gui::testing::FakeToolEnvironment;

namespace {

struct InteractionCase {
    const char* name;
    // Puts the figures (and the selection) the interaction starts from into the document.
    std::function<void(FakeToolEnvironment&)> setUp;
    std::function<std::unique_ptr<CTool>(FakeToolEnvironment&)> make;
    Point press;
    std::vector<Point> drag;
    Point finish;
    // Whether EndInteraction keeps the interaction as the finishing press would, or drops it.
    bool endFinishes;
};

template <typename Tool> std::unique_ptr<CTool> Make(FakeToolEnvironment& env)
{
    return std::make_unique<Tool>(env);
}

void OneRectSelected(FakeToolEnvironment& env)
{
    env.Select(env.AddRect(10, 20, 50, 40));
}

const std::vector<InteractionCase>& Cases()
{
    static const std::vector<InteractionCase> cases{
        // On the bottom-right handle of the selected rectangle.
        {"handle drag", OneRectSelected, Make<CSelectTool>, {50, 40}, {{70, 60}, {75, 62}}, {75, 62}, true},
        {"move",
            [](FakeToolEnvironment& env) {
                env.Select(env.AddRect(0, 0, 20, 20));
                env.Select(env.AddGroup(100, 50, 120, 90, 3));
            },
            Make<CMoveTool>, {100, 100}, {{110, 95}, {130, 90}}, {130, 90}, true},
        {"rectangle", OneRectSelected, Make<CRectTool>, {60, 70}, {{80, 90}, {90, 95}}, {90, 95}, false},
        {"periodic rectangles", OneRectSelected, Make<CKyomeiRectTool>, {60, 70}, {{80, 90}}, {80, 90}, false},
    };
    return cases;
}

// The case of the running data row.
const InteractionCase& CurrentCase()
{
    QFETCH(int, row);
    return Cases()[static_cast<std::size_t>(row)];
}

// A case's figures in an unmodified document, and its tool, started.
struct StartedTool {
    explicit StartedTool(const InteractionCase& c)
    {
        c.setUp(env);
        env.doc.SetModified(false);
        before = env.doc.Store();
        tool = c.make(env);
        tool->Start();
    }

    FakeToolEnvironment env;
    std::vector<uint8_t> before;
    std::unique_ptr<CTool> tool;
};

} // namespace

class ToolInteractionTest : public QObject {
    Q_OBJECT
private slots:
    void escMidInteractionLeavesDocumentAndHistoryUntouched_data() { Rows(); }
    void escMidInteractionLeavesDocumentAndHistoryUntouched();
    void endingMidInteractionFinishesOrDrops_data() { Rows(); }
    void endingMidInteractionFinishesOrDrops();
    void interactingOnlyBetweenPressAndFinish_data() { Rows(); }
    void interactingOnlyBetweenPressAndFinish();

private:
    static void Rows()
    {
        QTest::addColumn<int>("row");
        for (int i = 0; i < static_cast<int>(Cases().size()); ++i)
            QTest::newRow(Cases()[static_cast<std::size_t>(i)].name) << i;
    }
};

void ToolInteractionTest::escMidInteractionLeavesDocumentAndHistoryUntouched()
{
    const InteractionCase& c = CurrentCase();
    StartedTool started(c);
    FakeToolEnvironment& env = started.env;
    const std::vector<uint8_t>& before = started.before;
    const SelectionList selection = env.selection;
    const std::unique_ptr<CTool>& tool = started.tool;

    tool->OnLButtonDown(c.press);
    for (const Point& point : c.drag)
        tool->OnMouseMove(point);
    QVERIFY(tool->IsInteracting());
    const int result = tool->OnEvent("ESC");

    // Either the tool is done (and the view replaces it) or it is idle again.
    QVERIFY(result == kToolFinished || !tool->IsInteracting());
    QVERIFY(env.doc.Store() == before);
    QCOMPARE(env.doc.History().StepCount(), std::size_t{0});
    QCOMPARE(env.edits, 0);
    QVERIFY(!env.doc.IsModified());
    QVERIFY(!env.band.has_value());
    QCOMPARE(env.selection, selection);
}

void ToolInteractionTest::endingMidInteractionFinishesOrDrops()
{
    const InteractionCase& c = CurrentCase();
    // The same interaction twice: finished by the press, and ended from outside.
    StartedTool pressed(c);
    StartedTool ended(c);
    const std::vector<uint8_t>& before = ended.before;
    FakeToolEnvironment& env = ended.env;
    const SelectionList selection = env.selection;

    // Nothing to end yet.
    ended.tool->EndInteraction();
    QVERIFY(!ended.tool->IsInteracting());
    QVERIFY(env.doc.Store() == before);

    for (StartedTool* started : {&pressed, &ended}) {
        started->tool->OnLButtonDown(c.press);
        for (const Point& point : c.drag)
            started->tool->OnMouseMove(point);
        QVERIFY(started->tool->IsInteracting());
    }
    pressed.tool->OnLButtonDown(c.finish);
    ended.tool->EndInteraction();

    QVERIFY(!ended.tool->IsInteracting());
    QVERIFY(!env.band.has_value());
    QCOMPARE(env.selection, selection);
    if (c.endFinishes) {
        // Exactly what the finishing press records: the same figures, one step, the same undo.
        QVERIFY(env.doc.Store() == pressed.env.doc.Store());
        QCOMPARE(env.doc.History().StepCount(), std::size_t{1});
        QCOMPARE(env.edits, 1);
        QVERIFY(env.doc.IsModified());
        QVERIFY(env.doc.History().Undo());
        QVERIFY(env.doc.Store() == before);
        QVERIFY(!env.doc.IsModified());
    } else {
        QVERIFY(env.doc.Store() == before);
        QCOMPARE(env.doc.History().StepCount(), std::size_t{0});
        QCOMPARE(env.edits, 0);
        QVERIFY(!env.doc.IsModified());
    }

    // The interaction is over: mouse moves carry nothing along, a second end changes nothing.
    const std::vector<uint8_t> after = env.doc.Store();
    for (const Point& point : c.drag)
        ended.tool->OnMouseMove(point);
    ended.tool->EndInteraction();
    QVERIFY(env.doc.Store() == after);
    QVERIFY(!env.band.has_value());
    QCOMPARE(env.doc.History().StepCount(), std::size_t{c.endFinishes ? 1u : 0u});
}

void ToolInteractionTest::interactingOnlyBetweenPressAndFinish()
{
    const InteractionCase& c = CurrentCase();
    StartedTool started(c);
    FakeToolEnvironment& env = started.env;
    const std::vector<uint8_t>& before = started.before;
    const std::unique_ptr<CTool>& tool = started.tool;

    QVERIFY(!tool->IsInteracting());
    for (const Point& point : c.drag)
        tool->OnMouseMove(point);
    QVERIFY(!tool->IsInteracting());
    tool->OnLButtonDown(c.press);
    QVERIFY(tool->IsInteracting());
    for (const Point& point : c.drag)
        tool->OnMouseMove(point);
    QVERIFY(tool->IsInteracting());
    QCOMPARE(env.edits, 0);

    tool->OnLButtonDown(c.finish);
    QVERIFY(!tool->IsInteracting());
    QCOMPARE(env.doc.History().StepCount(), std::size_t{1});
    QCOMPARE(env.edits, 1);
    QVERIFY(env.doc.IsModified());
    QVERIFY(env.doc.Store() != before);
    // Ending it after the finish takes nothing back and records nothing more.
    const std::vector<uint8_t> after = env.doc.Store();
    tool->EndInteraction();
    QVERIFY(env.doc.Store() == after);
    QCOMPARE(env.doc.History().StepCount(), std::size_t{1});
}

QTEST_MAIN(ToolInteractionTest)
#include "tools_interaction_test.moc"
