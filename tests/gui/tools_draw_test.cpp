// The rectangle, periodic-rectangles and move tools, against a fake view.
#include <QTest>

#include "gui/evaluation/comparison_windows.h"
#include "gui/tools/kyomei_rect_tool.h"
#include "gui/tools/move_tool.h"
#include "gui/tools/rect_tool.h"
#include "gui/view/tool_factory.h"
#include "support/fake_tool_environment.h"

using namespace quorvel;
using namespace quorvel::gui;
using quorvel::gui::testing::FakeToolEnvironment;

// Feeds presses, mouse moves and named events straight to the tools, then reads the outcome from
// the fake: the figures in its document, the selection, the rubber band and the counts of edits
// and redraws. A handler's result says whether the tool is done: 1 or kToolFinished when it is, 0
// or kToolContinues while it goes on. Each test builds its own environment and passes it to the
// tools, so figures and counts start afresh.
class DrawToolsTest : public QObject {
    Q_OBJECT
private slots:
    void twoClicksMakeRectangleFromEitherCorner_data();
    void twoClicksMakeRectangleFromEitherCorner();
    void rubberBandFollowsMouseAfterFirstClick();
    void escAfterFirstClickDropsRectangle();
    void escBeforeFirstClickFinishes();
    void rectToolIgnoresOtherEvents();
    void periodicToolAsksCountOnceAndUsesIt();
    void moveToolFinishesAtOnceWithoutSelection();
    void moveCarriesSelectionAndSecondClickFinishes();
    void escPutsMovedFiguresBack();
    void escPutsAMovedGroupBackExactly();
    void factoryReplacesTheTool();
};

void DrawToolsTest::twoClicksMakeRectangleFromEitherCorner_data()
{
    QTest::addColumn<QPoint>("first");
    QTest::addColumn<QPoint>("second");
    QTest::addColumn<QRect>("bounds"); // left, top, right, bottom packed as (x, y, w, h) of Qt

    // The first three rows describe one rectangle from different corners, so the order of the
    // clicks must not show in the bounds.
    QTest::newRow("top-left then bottom-right") << QPoint(10, 20) << QPoint(50, 40) << QRect(10, 20, 40, 20);
    QTest::newRow("bottom-right then top-left") << QPoint(50, 40) << QPoint(10, 20) << QRect(10, 20, 40, 20);
    QTest::newRow("top-right then bottom-left") << QPoint(50, 20) << QPoint(10, 40) << QRect(10, 20, 40, 20);
    // Clicking the same point twice is no cancellation: it still adds a figure, with bounds (30,
    // 30, 30, 30).
    QTest::newRow("one point: zero size") << QPoint(30, 30) << QPoint(30, 30) << QRect(30, 30, 0, 0);
}

void DrawToolsTest::twoClicksMakeRectangleFromEitherCorner()
{
    QFETCH(QPoint, first);
    QFETCH(QPoint, second);
    QFETCH(QRect, bounds);

    FakeToolEnvironment env;
    // A figure already in the document shows that the new one is appended at index 1, and that the
    // first click alone leaves the count at 1.
    NSRect* earlier = env.AddRect(0, 0, 5, 5);
    CRectTool tool(env);
    QCOMPARE(tool.Start(), 0);
    QCOMPARE(tool.OnLButtonDown({first.x(), first.y()}), 0);
    QCOMPARE(env.doc.GetFigureCount(), 1);
    QCOMPARE(tool.OnLButtonDown({second.x(), second.y()}), 1);

    QCOMPARE(env.doc.GetFigureCount(), 2);
    QCOMPARE(env.doc.GetFigure(0), static_cast<NSobject*>(earlier));
    NSobject* added = env.doc.GetFigure(1);
    // A failed QCOMPARE leaves the test, so the downcast below is reached only when the figure is
    // an NSRect.
    QCOMPARE(added->GetTypeName(), std::string("NSRect"));
    // Right and bottom are added up by hand because QRect::right() is x + width - 1: for QRect(10,
    // 20, 40, 20) it gives 49, while the figure's right edge is 50.
    const Rect expected{bounds.x(), bounds.y(), bounds.x() + bounds.width(), bounds.y() + bounds.height()};
    QCOMPARE(static_cast<NSRect*>(added)->GetBounds(), expected);
    QVERIFY(!added->IsSelected());
    QVERIFY(env.selection.empty());
    QVERIFY(!env.band);
    QCOMPARE(env.edits, 1);
    QCOMPARE(env.redraws, 1);
}

void DrawToolsTest::rubberBandFollowsMouseAfterFirstClick()
{
    FakeToolEnvironment env;
    CRectTool tool(env);
    // Without a first corner there is nothing to span, so this move must show no band.
    tool.OnMouseMove({40, 40});
    QVERIFY(!env.band);
    tool.OnLButtonDown({50, 60});
    QCOMPARE(tool.OnMouseMove({20, 30}), 0);
    QCOMPARE(env.band, (Rect{20, 30, 50, 60})); // normalised
    tool.OnMouseMove({70, 80});
    // The band is measured from the click at (50, 60), not from the previous pointer position (20,
    // 30), so crossing over the corner swaps which edges it forms.
    QCOMPARE(env.band, (Rect{50, 60, 70, 80}));
}

void DrawToolsTest::escAfterFirstClickDropsRectangle()
{
    FakeToolEnvironment env;
    CRectTool tool(env);
    tool.OnLButtonDown({10, 10});
    tool.OnMouseMove({40, 40});
    // The band has to be there before Esc, or its absence afterwards would prove nothing.
    QVERIFY(env.band);
    QCOMPARE(tool.OnEvent("ESC"), 1);
    QVERIFY(!env.band);
    QVERIFY(!tool.IsInteracting());
    QCOMPARE(env.doc.GetFigureCount(), 0);

    // Left installed (the deselect command ignores the result), it starts a new rectangle.
    tool.OnLButtonDown({100, 100});
    // This press counts as a first corner again. Had the tool kept the cancelled corner (10, 10),
    // it would have made a rectangle here already.
    QCOMPARE(env.doc.GetFigureCount(), 0);
    QCOMPARE(tool.OnLButtonDown({120, 130}), 1);
    QCOMPARE(static_cast<NSRect*>(env.doc.GetFigure(0))->GetBounds(), (Rect{100, 100, 120, 130}));
}

// With no interaction to cancel, Esc still reports the tool as finished.
void DrawToolsTest::escBeforeFirstClickFinishes()
{
    FakeToolEnvironment env;
    CRectTool rect(env);
    QCOMPARE(rect.OnEvent("ESC"), 1);
    CMoveTool move(env);
    QCOMPARE(move.OnEvent("ESC"), 1);
}

void DrawToolsTest::rectToolIgnoresOtherEvents()
{
    FakeToolEnvironment env;
    NSRect* a = env.AddRect(0, 0, 20, 20);
    // With a figure selected, DEL has something it could delete; the unchanged count and selection
    // below show that the tool left it alone in the middle of a rectangle.
    env.Select(a);
    CRectTool tool(env);
    tool.OnLButtonDown({50, 50});
    for (const char* event : {"DEL", "SELECT_ALL", "A"})
        QCOMPARE(tool.OnEvent(event), 0);
    QVERIFY(tool.IsInteracting());
    QCOMPARE(env.doc.GetFigureCount(), 1);
    QCOMPARE(env.selection, SelectionList{a});
}

void DrawToolsTest::periodicToolAsksCountOnceAndUsesIt()
{
    FakeToolEnvironment env;
    env.prompts.count = 7;
    CKyomeiRectTool tool(env);
    // Constructing the tool asks nothing; the question belongs to Start, and the two clicks must
    // not repeat it.
    QCOMPARE(env.prompts.countQuestions, 0);
    QCOMPARE(tool.Start(), 0);
    QCOMPARE(env.prompts.countQuestions, 1);
    QCOMPARE(tool.GetCount(), 7);

    // The clicks run from bottom-right to top-left, so the group's bounds also show that the
    // corners are put in order.
    tool.OnLButtonDown({120, 90});
    QCOMPARE(tool.OnLButtonDown({100, 50}), 1);
    QCOMPARE(env.prompts.countQuestions, 1);
    QCOMPARE(env.doc.GetFigureCount(), 1);
    NSobject* added = env.doc.GetFigure(0);
    QCOMPARE(added->GetTypeName(), std::string("NSKyomeiRect"));
    auto* group = static_cast<NSKyomeiRect*>(added);
    QCOMPARE(group->GetCount(), 7);
    // The rectangle drawn is the first element.
    QCOMPARE(group->GetBounds(), (Rect{100, 50, 120, 90}));
    // The area of one element, (120 - 100) * (90 - 50) = 800, not multiplied by the count of 7.
    QCOMPARE(group->GetArea(kElementArea), 20 * 40);
    QVERIFY(!group->IsSelected());
}

void DrawToolsTest::moveToolFinishesAtOnceWithoutSelection()
{
    FakeToolEnvironment env;
    // The figure is in the document but not selected, so the tool has nothing to carry. Each
    // handler gets a fresh tool, making it the first event that tool sees.
    NSRect* a = env.AddRect(0, 0, 20, 20);
    {
        CMoveTool tool(env);
        QCOMPARE(tool.OnMouseMove({5, 5}), 1);
    }
    {
        CMoveTool tool(env);
        QCOMPARE(tool.OnLButtonDown({5, 5}), 1);
    }
    QCOMPARE(a->GetBounds(), (Rect{0, 0, 20, 20}));
    QCOMPARE(env.edits, 0);
}

void DrawToolsTest::moveCarriesSelectionAndSecondClickFinishes()
{
    FakeToolEnvironment env;
    NSRect* a = env.AddRect(0, 0, 20, 20);
    NSKyomeiRect* g = env.AddGroup(100, 50, 120, 90, 3);
    NSRect* still = env.AddRect(300, 300, 320, 320);
    env.Select(a);
    env.Select(g);
    CMoveTool tool(env);

    // Moves before the first click carry nothing.
    QCOMPARE(tool.OnMouseMove({90, 90}), 0);
    QCOMPARE(a->GetBounds(), (Rect{0, 0, 20, 20}));
    QCOMPARE(tool.OnLButtonDown({100, 100}), 0);
    QVERIFY(tool.IsInteracting());
    QCOMPARE(tool.OnMouseMove({110, 95}), 0);
    QCOMPARE(tool.OnMouseMove({130, 90}), 0);
    // The offset runs from the press to the latest position: (130, 90) - (100, 100) = (30, -10).
    // Adding up the offsets of both moves would give (40, -15) instead.
    QCOMPARE(a->GetBounds(), (Rect{30, -10, 50, 10}));
    QCOMPARE(g->GetBounds(), (Rect{130, 40, 150, 80}));
    QCOMPARE(g->GetCount(), 3);
    QCOMPARE(still->GetBounds(), (Rect{300, 300, 320, 320}));
    // One redraw for each of the two moves after the press; the earlier move and the press itself
    // ask for none.
    QCOMPARE(env.redraws, 2);
    // The move is one edit, reported when it ends.
    QCOMPARE(env.edits, 0);

    // The finishing press is at the last pointer position, so the figures stay where the drag left
    // them.
    QCOMPARE(tool.OnLButtonDown({130, 90}), kToolFinished);
    QCOMPARE(a->GetBounds(), (Rect{30, -10, 50, 10}));
    QCOMPARE(env.edits, 1);
}

void DrawToolsTest::escPutsMovedFiguresBack()
{
    FakeToolEnvironment env;
    NSRect* a = env.AddRect(0, 0, 20, 20);
    NSRect* b = env.AddRect(40, 40, 60, 70);
    env.Select(a);
    env.Select(b);
    CMoveTool tool(env);

    tool.OnLButtonDown({10, 10});
    tool.OnMouseMove({25, 13});
    tool.OnMouseMove({-5, 60});
    // The pointer is now (-15, 50) from the press at (10, 10). Coordinates may go negative and are
    // not clamped.
    QCOMPARE(a->GetBounds(), (Rect{-15, 50, 5, 70}));
    QCOMPARE(tool.OnEvent("ESC"), kToolFinished);
    QCOMPARE(a->GetBounds(), (Rect{0, 0, 20, 20}));
    QCOMPARE(b->GetBounds(), (Rect{40, 40, 60, 70}));
    // A cancelled move leaves nothing to save.
    QCOMPARE(env.edits, 0);

    // Still installed (the deselect command), it keeps moving from where the move began.
    QVERIFY(tool.IsInteracting());
    tool.OnMouseMove({12, 10});
    // (12, 10) - (10, 10) = (2, 0), applied to the original bounds: Esc restored the figures but
    // kept the press as the origin of the move.
    QCOMPARE(a->GetBounds(), (Rect{2, 0, 22, 20}));
    // Both figures are selected, yet DEL deletes neither while a move is running.
    QCOMPARE(tool.OnEvent("DEL"), kToolContinues);
    QCOMPARE(env.doc.GetFigureCount(), 2);
    QCOMPARE(env.edits, 0);
    // Its second click finishes that move as one edit.
    QCOMPARE(tool.OnLButtonDown({12, 10}), kToolFinished);
    QCOMPARE(env.edits, 1);
}

void DrawToolsTest::escPutsAMovedGroupBackExactly()
{
    // Moving a group normalises its bounds and sets its element size from them; a group read from
    // a file may hold other values, and a cancelled move keeps them.
    FakeToolEnvironment env;
    NSKyomeiRect* g = env.AddGroup(10, 20, 50, 40, 4);
    // The element size of 41 by 19 disagrees on purpose with the bounds, which are 40 by 20, so a
    // size worked out anew from the bounds can be told from the stored one.
    g->RestoreLayout(4, Rect{0, 0, 41, 19}, 3.25f);
    env.Select(g);
    CMoveTool tool(env);

    tool.OnLButtonDown({0, 0});
    tool.OnMouseMove({7, 9});
    QCOMPARE(g->GetBounds(), (Rect{17, 29, 57, 49}));
    // The move has replaced the stored size with 50 - 10 = 40 by 40 - 20 = 20. Moving back by (-7,
    // -9) would restore the bounds but not this, so Esc has to bring back the saved layout.
    QCOMPARE(g->GetElementSize(), (Rect{0, 0, 40, 20}));
    tool.OnEvent("ESC");
    QCOMPARE(g->GetBounds(), (Rect{10, 20, 50, 40}));
    QCOMPARE(g->GetElementSize(), (Rect{0, 0, 41, 19}));
    QCOMPARE(g->GetSpacing(), 3.25f);
    QCOMPARE(env.edits, 0);
}

void DrawToolsTest::factoryReplacesTheTool()
{
    FakeToolEnvironment env;
    const ComparisonWindows comparisons(nullptr);
    CToolFactory factory(env, comparisons);
    // Declared after the environment and the factory, the slot is destroyed before them, and the
    // last tool with it.
    std::unique_ptr<CTool> slot;
    factory.MakeRectTool(slot);
    // The cast gives null for an empty slot as well as for a tool of another class, so one check
    // covers both.
    QVERIFY(dynamic_cast<CRectTool*>(slot.get()));
    factory.MakeKyomeiRectTool(slot);
    QVERIFY(dynamic_cast<CKyomeiRectTool*>(slot.get()));
    // Made, not started: the count is asked only by Start.
    QCOMPARE(env.prompts.countQuestions, 0);
    factory.MakeMoveTool(slot);
    QVERIFY(dynamic_cast<CMoveTool*>(slot.get()));
}

// This main creates a QCoreApplication, not a QApplication, so nothing run from these tests may
// create a widget.
QTEST_GUILESS_MAIN(DrawToolsTest)
#include "tools_draw_test.moc"
