// Every interactive tool alike: an interaction runs from the press that begins it to the press that
// finishes it, which records one edit, and Cancel ends it leaving the document and its history as
// they were.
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
        {"handle drag", OneRectSelected, Make<CSelectTool>, {50, 40}, {{70, 60}, {75, 62}}, {75, 62}},
        {"move",
            [](FakeToolEnvironment& env) {
                env.Select(env.AddRect(0, 0, 20, 20));
                env.Select(env.AddGroup(100, 50, 120, 90, 3));
            },
            Make<CMoveTool>, {100, 100}, {{110, 95}, {130, 90}}, {130, 90}},
        {"rectangle", OneRectSelected, Make<CRectTool>, {60, 70}, {{80, 90}, {90, 95}}, {90, 95}},
        {"periodic rectangles", OneRectSelected, Make<CKyomeiRectTool>, {60, 70}, {{80, 90}}, {80, 90}},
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
    void cancelMidInteractionLeavesDocumentAndHistoryUntouched_data() { Rows(); }
    void cancelMidInteractionLeavesDocumentAndHistoryUntouched();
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

void ToolInteractionTest::cancelMidInteractionLeavesDocumentAndHistoryUntouched()
{
    const InteractionCase& c = CurrentCase();
    StartedTool started(c);
    FakeToolEnvironment& env = started.env;
    const std::vector<uint8_t>& before = started.before;
    const SelectionList selection = env.selection;
    const std::unique_ptr<CTool>& tool = started.tool;

    // Nothing to cancel yet.
    tool->Cancel();
    QVERIFY(!tool->IsInteracting());

    tool->OnLButtonDown(c.press);
    for (const Point& point : c.drag)
        tool->OnMouseMove(point);
    QVERIFY(tool->IsInteracting());
    tool->Cancel();

    QVERIFY(!tool->IsInteracting());
    QVERIFY(env.doc.Store() == before);
    QCOMPARE(env.doc.History().StepCount(), std::size_t{0});
    QCOMPARE(env.edits, 0);
    QVERIFY(!env.doc.IsModified());
    QVERIFY(!env.band.has_value());
    QCOMPARE(env.selection, selection);

    // The interaction is over: mouse moves carry nothing along.
    for (const Point& point : c.drag)
        tool->OnMouseMove(point);
    QVERIFY(env.doc.Store() == before);
    QVERIFY(!env.band.has_value());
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
    // Cancel after the finish takes nothing back.
    const std::vector<uint8_t> after = env.doc.Store();
    tool->Cancel();
    QVERIFY(env.doc.Store() == after);
    QCOMPARE(env.doc.History().StepCount(), std::size_t{1});
}

QTEST_MAIN(ToolInteractionTest)
#include "tools_interaction_test.moc"
