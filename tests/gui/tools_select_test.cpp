// The selection tool's state machine, against a fake view.
#include <QTest>

#include "gui/tools/select_tool.h"
#include "support/fake_tool_environment.h"

using namespace quorvel;
using namespace quorvel::gui;
using quorvel::gui::testing::FakeToolEnvironment;

namespace {

// A figure for a table row: a rectangle, or a periodic group when count > 0.
struct FigureShape {
    // Written as left, top, right, bottom. For a group these are the bounds of its first element,
    // not of the whole row.
    Rect bounds;
    // A table row that gives bounds alone leaves this at 0, so AddAll makes a plain rectangle from
    // it.
    int count = 0;
};
using FigureShapes = QList<FigureShape>;

// Adds the figures in list order to an empty document, so a shape's position in the list is also
// its document index. The "expected" column relies on this.
void AddAll(FakeToolEnvironment& env, const FigureShapes& shapes)
{
    for (const FigureShape& shape : shapes) {
        if (shape.count > 0)
            env.AddGroup(shape.bounds.left, shape.bounds.top, shape.bounds.right, shape.bounds.bottom, shape.count);
        else
            env.AddRect(shape.bounds.left, shape.bounds.top, shape.bounds.right, shape.bounds.bottom);
    }
}

} // namespace

// Lets the alias travel through QVariant, which addColumn and QFETCH use to carry table values. It
// stands outside the unnamed namespace because the macro specialises a template of Qt's global
// namespace.
Q_DECLARE_METATYPE(FigureShapes)

class SelectToolTest : public QObject {
    Q_OBJECT
private slots:
    // Qt Test pairs this slot with the test by name: the one ending in _data fills the table, then
    // the test runs once per row. Renaming one without the other breaks the pair.
    void clickPicksSmallestFigure_data();
    void clickPicksSmallestFigure();
    void clickAddsWithoutDroppingOthers();
    void escClearsSelectionAndFlags();
    void handleDragReshapesAndSecondClickReleases();
    void handleDragRefusesFigureNarrowerThanTwo();
    void escPutsTheFigureBackExactly_data();
    void escPutsTheFigureBackExactly();
    void escRestoresAGroupsGapAndAStoredElementSize();
    void deleteRemovesSelectedFigures();
    void deleteWithNothingSelectedOnlyRedraws();
    void deleteWhileHandleGrabbedLetsGoFirst();
    void selectAllTakesEveryFigureInDocumentOrder();
    void selectAllDuringDragKeepsDraggingTheSameFigure();
    void otherEventsChangeNothing();
};

void SelectToolTest::clickPicksSmallestFigure_data()
{
    QTest::addColumn<FigureShapes>("figures");
    QTest::addColumn<QPoint>("click");
    QTest::addColumn<int>("expected"); // index in the document, -1 for none

    // Areas 20 x 20 = 400 against 100 x 100 = 10000: the second figure wins, index 1.
    QTest::newRow("smaller inside larger")
        << FigureShapes{{{0, 0, 100, 100}}, {{20, 20, 40, 40}}} << QPoint(30, 30) << 1;
    // The same two figures in reverse order, so a pick by drawing order would fail in one of the
    // two rows.
    QTest::newRow("smaller drawn first") << FigureShapes{{{20, 20, 40, 40}}, {{0, 0, 100, 100}}} << QPoint(30, 30) << 0;
    QTest::newRow("outside the smaller one")
        << FigureShapes{{{0, 0, 100, 100}}, {{20, 20, 40, 40}}} << QPoint(50, 50) << 0;
    // Both are 50 x 50 = 2500 and both contain (20, 20), so only document order can decide.
    QTest::newRow("equal areas: earliest wins")
        << FigureShapes{{{0, 0, 50, 50}}, {{10, 10, 60, 60}}} << QPoint(20, 20) << 0;
    // One element of the group is 20 x 20 = 400, less than the 30 x 30 rectangle, though the whole
    // row of ten is far larger.
    QTest::newRow("group competes with one element")
        << FigureShapes{{{0, 0, 30, 30}}, {{0, 0, 20, 20}, 10}} << QPoint(5, 5) << 1;
    // The group's hit test covers its first element only.
    QTest::newRow("group not hit in a later element")
        << FigureShapes{{{0, 0, 200, 100}}, {{0, 0, 20, 20}, 3}} << QPoint(30, 5) << 0;
    // Bounds are half open: x = 20 is already outside 10..20, while the left and top coordinates
    // belong to the figure.
    QTest::newRow("right edge is outside") << FigureShapes{{{10, 10, 20, 20}}} << QPoint(20, 15) << -1;
    QTest::newRow("bottom edge is outside") << FigureShapes{{{10, 10, 20, 20}}} << QPoint(15, 20) << -1;
    QTest::newRow("top-left corner is inside") << FigureShapes{{{10, 10, 20, 20}}} << QPoint(10, 10) << 0;
    QTest::newRow("empty space") << FigureShapes{{{10, 10, 20, 20}}} << QPoint(50, 50) << -1;
}

void SelectToolTest::clickPicksSmallestFigure()
{
    QFETCH(FigureShapes, figures);
    QFETCH(QPoint, click);
    QFETCH(int, expected);

    FakeToolEnvironment env;
    AddAll(env, figures);
    CSelectTool tool(env);
    QCOMPARE(tool.OnLButtonDown({click.x(), click.y()}), 0);

    if (expected < 0) {
        QVERIFY(env.selection.empty());
        // A miss must not ask for a redraw either, since nothing on screen changed.
        QCOMPARE(env.redraws, 0);
        return;
    }
    NSobject* chosen = env.doc.GetFigure(expected);
    QCOMPARE(env.selection.size(), std::size_t{1});
    QCOMPARE(env.selection.front(), chosen);
    QVERIFY(chosen->IsSelected());
    // The selection list and the figures' own flags are checked separately: a flag left set on
    // another figure would not show in the list.
    for (int i = 0; i < env.doc.GetFigureCount(); ++i) {
        if (i != expected)
            QVERIFY(!env.doc.GetFigure(i)->IsSelected());
    }
    QCOMPARE(env.redraws, 1);
    QCOMPARE(env.edits, 0);
}

// The list keeps the order of the clicks, not of the document: b is clicked first and stays in
// front of a.
void SelectToolTest::clickAddsWithoutDroppingOthers()
{
    FakeToolEnvironment env;
    NSRect* a = env.AddRect(0, 0, 20, 20);
    NSRect* b = env.AddRect(100, 0, 120, 20);
    CSelectTool tool(env);

    tool.OnLButtonDown({110, 10});
    tool.OnLButtonDown({10, 10});
    QCOMPARE(env.selection, (SelectionList{b, a}));
    // A second click on a selected figure, and a click on empty space, change nothing.
    tool.OnLButtonDown({115, 15});
    // (300, 300) lies in neither figure. An implementation that cleared the selection on a miss
    // would fail here.
    tool.OnLButtonDown({300, 300});
    QCOMPARE(env.selection, (SelectionList{b, a}));
    QVERIFY(a->IsSelected() && b->IsSelected());
}

// Esc with no handle grabbed drops the whole selection. During a drag the same event only cancels
// the drag and keeps the selection, see escPutsTheFigureBackExactly.
void SelectToolTest::escClearsSelectionAndFlags()
{
    FakeToolEnvironment env;
    NSRect* a = env.AddRect(0, 0, 20, 20);
    NSRect* b = env.AddRect(100, 0, 120, 20);
    env.Select(a);
    env.Select(b);
    CSelectTool tool(env);

    QCOMPARE(tool.OnEvent("ESC"), 0);
    QVERIFY(env.selection.empty());
    QVERIFY(!a->IsSelected());
    QVERIFY(!b->IsSelected());
    QCOMPARE(env.redraws, 1);
    QCOMPARE(env.doc.GetFigureCount(), 2);
}

// A drag is two clicks with moves between them: the first click on a handle grabs it, the second
// lets it go. No button is held, so the tool must remember the grab from one call to the next.
void SelectToolTest::handleDragReshapesAndSecondClickReleases()
{
    FakeToolEnvironment env;
    NSRect* r = env.AddRect(10, 20, 50, 40);
    env.Select(r);
    CSelectTool tool(env);

    tool.OnLButtonDown({50, 40}); // on the bottom-right handle
    QVERIFY(tool.IsInteracting());
    QCOMPARE(env.redraws, 0);
    tool.OnMouseMove({70, 60});
    tool.OnMouseMove({75, 62});
    QCOMPARE(r->GetBounds(), (Rect{10, 20, 75, 62}));
    // One redraw for each of the two moves; the grab itself asked for none.
    QCOMPARE(env.redraws, 2);
    // The drag is one edit, reported when it ends.
    QCOMPARE(env.edits, 0);

    tool.OnLButtonDown({75, 62});
    QCOMPARE(env.edits, 1);
    QVERIFY(!tool.IsInteracting());
    // -1 stands for no handle grabbed. The figure keeps this state as well as the tool, so both
    // must be reset.
    QCOMPARE(r->GetGrabbedHandle(), -1);
    tool.OnMouseMove({90, 90});
    QCOMPARE(r->GetBounds(), (Rect{10, 20, 75, 62}));
    QCOMPARE(env.selection, SelectionList{r});
    QCOMPARE(env.edits, 1);

    // Grabbed and let go where it was: nothing changed, no edit.
    tool.OnLButtonDown({75, 62});
    QVERIFY(tool.IsInteracting());
    // The detour to (90, 90) is undone by the next move. An edit depends on the bounds at release
    // differing from those at the grab, not on whether the mouse moved, so the count stays at 1.
    tool.OnMouseMove({90, 90});
    tool.OnMouseMove({75, 62});
    tool.OnLButtonDown({75, 62});
    QCOMPARE(r->GetBounds(), (Rect{10, 20, 75, 62}));
    QCOMPARE(env.edits, 1);
}

// A refused move leaves the figure at its last accepted bounds and does not end the drag, so the
// third move works without a new click. The right edge stays at 50, giving widths 50 - 49 = 1, 50
// - 60 = -10 and 50 - 48 = 2.
void SelectToolTest::handleDragRefusesFigureNarrowerThanTwo()
{
    FakeToolEnvironment env;
    NSRect* r = env.AddRect(10, 20, 50, 40);
    env.Select(r);
    CSelectTool tool(env);

    tool.OnLButtonDown({10, 20}); // top-left handle
    QVERIFY(tool.IsInteracting());
    tool.OnMouseMove({49, 30}); // width 1: refused
    QCOMPARE(r->GetBounds(), (Rect{10, 20, 50, 40}));
    tool.OnMouseMove({60, 30}); // past the opposite edge: refused
    QCOMPARE(r->GetBounds(), (Rect{10, 20, 50, 40}));
    tool.OnMouseMove({48, 30}); // width 2: accepted
    QCOMPARE(r->GetBounds(), (Rect{48, 30, 50, 40}));
}

void SelectToolTest::escPutsTheFigureBackExactly_data()
{
    QTest::addColumn<QPoint>("grab");
    QTest::addColumn<bool>("group");

    // The handle of a corner is 6 x 6 around it: (47..52, 37..42) for the corner (50, 40).
    QTest::newRow("grabbed on the corner") << QPoint(50, 40) << false;
    // Off-corner grabs tell a true restore from one that drags the corner back to the grab point,
    // which would leave it at (52, 42) here.
    QTest::newRow("grabbed 2 px right of and below the corner") << QPoint(52, 42) << false;
    QTest::newRow("grabbed at the handle's top-left pixel") << QPoint(47, 37) << false;
    QTest::newRow("group, grabbed off the corner") << QPoint(52, 42) << true;
}

void SelectToolTest::escPutsTheFigureBackExactly()
{
    QFETCH(QPoint, grab);
    QFETCH(bool, group);

    FakeToolEnvironment env;
    // Both kinds are handled through the base pointer. The cast back to the group type further
    // down is valid only when the row asked for a group.
    NSRect* r = group ? env.AddGroup(10, 20, 50, 40, 3) : env.AddRect(10, 20, 50, 40);
    NSRect* other = env.AddRect(200, 200, 220, 220);
    // Selected before r, so that the later check also shows that Esc keeps the order of the
    // selection.
    env.Select(other);
    env.Select(r);
    CSelectTool tool(env);

    tool.OnLButtonDown({grab.x(), grab.y()});
    QVERIFY(tool.IsInteracting());
    tool.OnMouseMove({80, 90});
    tool.OnMouseMove({100, 95});
    // The corner goes to the mouse position itself, whatever the offset of the grab: right = 100
    // and bottom = 95 in every row.
    QCOMPARE(r->GetBounds(), (Rect{10, 20, 100, 95}));
    QCOMPARE(tool.OnEvent("ESC"), kToolContinues);

    // Exactly as before the grab, not the corner at the grab point; and no edit to save.
    QCOMPARE(r->GetBounds(), (Rect{10, 20, 50, 40}));
    // The element size follows from the original bounds: 50 - 10 = 40 wide and 40 - 20 = 20 high.
    if (group)
        QCOMPARE(static_cast<NSKyomeiRect*>(r)->GetElementSize(), (Rect{0, 0, 40, 20}));
    QCOMPARE(r->GetGrabbedHandle(), -1);
    QCOMPARE(r->GetHandles().front(), Rect::Around(10, 20, r->GetHandleSize()));
    QVERIFY(!tool.IsInteracting());
    QCOMPARE(env.edits, 0);
    // The selection stays.
    QCOMPARE(env.selection, (SelectionList{other, r}));
    // Mouse moves after Esc drag nothing.
    tool.OnMouseMove({120, 120});
    QCOMPARE(r->GetBounds(), (Rect{10, 20, 50, 40}));
}

void SelectToolTest::escRestoresAGroupsGapAndAStoredElementSize()
{
    // A group read from a file may hold an element size that its bounds do not give; a cancelled
    // drag of the gap handle leaves every stored field as it was.
    FakeToolEnvironment env;
    NSKyomeiRect* g = env.AddGroup(10, 20, 50, 40, 3);
    // Bounds of 40 x 20 would give an element of that size; 41 x 19 is stored instead, so a cancel
    // that recomputed the size from the bounds would be caught.
    g->RestoreLayout(3, Rect{0, 0, 41, 19}, 7.5f);
    // Must come before the handle's position is read below, so that the click lands on the handle
    // of the restored layout.
    g->RebuildHandles();
    env.Select(g);
    CSelectTool tool(env);

    // Index 4 is the gap handle. The rectangle is copied, so it does not follow the drag.
    const Rect gapHandle = g->GetHandles()[4];
    tool.OnLButtonDown({gapHandle.left + 1, gapHandle.top + 1});
    QVERIFY(tool.IsInteracting());
    tool.OnMouseMove({80, 30});
    // Shows that the drag really changed the gap; otherwise the checks after Esc would pass
    // without any restoring.
    QVERIFY(g->GetSpacing() != 7.5f);
    tool.OnEvent("ESC");
    QCOMPARE(g->GetSpacing(), 7.5f);
    QCOMPARE(g->GetElementSize(), (Rect{0, 0, 41, 19}));
    QCOMPARE(g->GetBounds(), (Rect{10, 20, 50, 40}));
    QCOMPARE(env.edits, 0);
}

void SelectToolTest::deleteRemovesSelectedFigures()
{
    FakeToolEnvironment env;
    NSRect* a = env.AddRect(0, 0, 20, 20);
    NSRect* b = env.AddRect(100, 0, 120, 20);
    NSRect* c = env.AddRect(200, 0, 220, 20);
    // Selected against document order and on both sides of b, so deletion must cope with figures
    // whose indexes shift as others go.
    env.Select(c);
    env.Select(a);
    CSelectTool tool(env);

    QCOMPARE(tool.OnEvent("DEL"), 0);
    QCOMPARE(env.doc.GetFigureCount(), 1);
    QCOMPARE(env.doc.GetFigure(0), b);
    QVERIFY(env.selection.empty());
    QCOMPARE(env.redraws, 1);
    // Two figures removed by one command count as one edit.
    QCOMPARE(env.edits, 1);
}

void SelectToolTest::deleteWithNothingSelectedOnlyRedraws()
{
    FakeToolEnvironment env;
    env.AddRect(0, 0, 20, 20);
    // Clears the flag after the setup, so the last check tells only what the event did.
    env.doc.SetModified(false);
    CSelectTool tool(env);

    tool.OnEvent("DEL");
    QCOMPARE(env.doc.GetFigureCount(), 1);
    QCOMPARE(env.redraws, 1);
    QCOMPARE(env.edits, 0);
    QVERIFY(!env.doc.IsModified());
}

void SelectToolTest::deleteWhileHandleGrabbedLetsGoFirst()
{
    FakeToolEnvironment env;
    NSRect* keep = env.AddRect(200, 200, 260, 260);
    NSRect* r = env.AddRect(10, 20, 50, 40);
    env.Select(r);
    CSelectTool tool(env);

    tool.OnLButtonDown({50, 40});
    tool.OnMouseMove({70, 60});
    QVERIFY(tool.IsInteracting());
    tool.OnEvent("DEL");
    QVERIFY(!tool.IsInteracting());
    QCOMPARE(env.doc.GetFigureCount(), 1);

    // Back in the first state: the next click picks, the next move drags nothing.
    tool.OnMouseMove({230, 230});
    // Inside keep, which spans 200..260 both ways. The move to this point comes first to show that
    // no drag is left over.
    tool.OnLButtonDown({230, 230});
    QCOMPARE(env.selection, SelectionList{keep});
    QCOMPARE(keep->GetBounds(), (Rect{200, 200, 260, 260}));

    // The drag was let go as a second click would before the delete: two steps, each undone to
    // what it recorded.
    EditHistory& history = env.doc.History();
    QCOMPARE(history.StepCount(), std::size_t{2});
    // Takes back the deletion only: the figure returns at index 1 with its dragged bounds. The
    // second undo takes back the drag. The figure is looked up by index after each undo instead of
    // through r.
    QVERIFY(history.Undo());
    QCOMPARE(env.doc.GetFigureCount(), 2);
    QCOMPARE(static_cast<const NSRect*>(env.doc.GetFigure(1))->GetBounds(), (Rect{10, 20, 70, 60}));
    QVERIFY(env.doc.IsModified());
    QVERIFY(history.Undo());
    QCOMPARE(static_cast<const NSRect*>(env.doc.GetFigure(1))->GetBounds(), (Rect{10, 20, 50, 40}));
}

void SelectToolTest::selectAllTakesEveryFigureInDocumentOrder()
{
    FakeToolEnvironment env;
    CSelectTool tool(env);
    tool.OnEvent("SELECT_ALL");
    // An empty document gives an empty selection, yet the event still asks for a redraw.
    QVERIFY(env.selection.empty());
    QCOMPARE(env.redraws, 1);

    NSRect* a = env.AddRect(0, 0, 20, 20);
    NSKyomeiRect* g = env.AddGroup(50, 0, 60, 20, 4);
    NSRect* c = env.AddRect(200, 0, 220, 20);
    env.Select(c);
    tool.OnEvent("SELECT_ALL");
    // The earlier selection of c neither puts it first nor lists it twice.
    QCOMPARE(env.selection, (SelectionList{a, g, c}));
    QVERIFY(a->IsSelected() && g->IsSelected() && c->IsSelected());
}

void SelectToolTest::selectAllDuringDragKeepsDraggingTheSameFigure()
{
    FakeToolEnvironment env;
    NSRect* a = env.AddRect(0, 0, 20, 20);
    NSRect* r = env.AddRect(100, 100, 140, 130);
    env.Select(r); // first in the selection, second in the document
    CSelectTool tool(env);

    tool.OnLButtonDown({140, 130});
    tool.OnEvent("SELECT_ALL");
    // r has moved from position 0 to position 1 and a has taken its place. A drag that remembered
    // a position in the selection would now reshape a.
    QCOMPARE(env.selection, (SelectionList{a, r}));
    QVERIFY(tool.IsInteracting());
    tool.OnMouseMove({160, 150});
    QCOMPARE(r->GetBounds(), (Rect{100, 100, 160, 150}));
    QCOMPARE(a->GetBounds(), (Rect{0, 0, 20, 20}));
    tool.OnEvent("ESC");
    QCOMPARE(r->GetBounds(), (Rect{100, 100, 140, 130}));
    QVERIFY(!tool.IsInteracting());
}

void SelectToolTest::otherEventsChangeNothing()
{
    FakeToolEnvironment env;
    NSRect* a = env.AddRect(0, 0, 20, 20);
    env.Select(a);
    CSelectTool tool(env);
    // Event names are matched exactly: other letter case or a trailing space makes an unknown
    // event, which returns 0 without a redraw.
    for (const char* event : {"A", "esc", "Del", "SELECT_ALL "})
        QCOMPARE(tool.OnEvent(event), 0);
    QCOMPARE(env.selection, SelectionList{a});
    QCOMPARE(env.doc.GetFigureCount(), 1);
    QCOMPARE(env.redraws, 0);
}

// Runs on QCoreApplication without a window system, which is enough because the fake environment
// takes the view's place.
QTEST_GUILESS_MAIN(SelectToolTest)
#include "tools_select_test.moc"
