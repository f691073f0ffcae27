// The arrow keys move the selection while the selection tool is idle, and a run of presses in one
// direction is one undo step; otherwise the keys reach the tool as they always did.
#include <QMouseEvent>
#include <QtTest>

#include "core/document/kuoberu_doc.h"
#include "core/model/ns_rect.h"
#include "gui/common/command_id.h"
#include "gui/tools/selection.h"
#include "gui/view/kuoberu_view.h"
#include "support/edit_notices.h"
#include "support/scripted_tool_prompts.h"
#include "support/test_figures.h"

using namespace quorvel;
using namespace quorvel::gui;

namespace {

// The document holds two figures standing clear of each other, first from 50 to 100 across and
// second from 200 to 250, so a click at 60 or 210 hits exactly one. doc is declared before view
// because the view is built with its address and has to be destroyed first.
struct Fixture {
    Fixture() : view(&doc, nullptr)
    {
        view.SetPrompts(&prompts);
        view.resize(400, 300);
        view.show();
        first = testing::AddRect(doc, 50, 50, 100, 100);
        second = testing::AddRect(doc, 200, 50, 250, 100);
        // Adding the figures is setup, so the flag is reset; a later IsModified() then speaks for
        // the test's own steps alone.
        doc.SetModified(false);
    }

    void Key(Qt::Key key, Qt::KeyboardModifiers modifiers = {}) { QTest::keyClick(&view, key, modifiers); }
    void Click(int x, int y) { QTest::mouseClick(&view, Qt::LeftButton, {}, QPoint(x, y)); }
    void Move(int x, int y)
    {
        QMouseEvent move(QEvent::MouseMove, QPointF(x, y), view.mapToGlobal(QPointF(x, y)), Qt::NoButton, Qt::NoButton,
            Qt::NoModifier);
        QApplication::sendEvent(&view, &move);
    }
    std::size_t Steps() const { return doc.History().StepCount(); }

    CKuoberuDoc doc;
    testing::ScriptedToolPrompts prompts;
    CKuoberuView view;
    NSRect* first = nullptr;
    NSRect* second = nullptr;
};

} // namespace

class ViewNudgeTest : public QObject {
    Q_OBJECT
private slots:
    // Qt Test runs this after each test and each data row. The selection is global and holds
    // pointers to figures that went with the Fixture's document, so it has to be emptied before
    // the next Fixture is built.
    void cleanup() { g_selection.clear(); }
    void arrowsMoveTheSelection_data();
    void arrowsMoveTheSelection();
    void aRunInOneDirectionIsOneStep();
    void arrowsAreTheToolsWhenNothingIsToBeNudged();
};

void ViewNudgeTest::arrowsMoveTheSelection_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<bool>("shift");
    QTest::addColumn<Rect>("after");
    QTest::newRow("left") << int(Qt::Key_Left) << false << Rect{49, 50, 99, 100};
    QTest::newRow("right") << int(Qt::Key_Right) << false << Rect{51, 50, 101, 100};
    QTest::newRow("up") << int(Qt::Key_Up) << false << Rect{50, 49, 100, 99};
    QTest::newRow("down") << int(Qt::Key_Down) << false << Rect{50, 51, 100, 101};
    // With Shift the distance is ten instead of one: 50 - 10 = 40 and 100 - 10 = 90.
    QTest::newRow("shift left") << int(Qt::Key_Left) << true << Rect{40, 50, 90, 100};
    QTest::newRow("shift down") << int(Qt::Key_Down) << true << Rect{50, 60, 100, 110};
}

void ViewNudgeTest::arrowsMoveTheSelection()
{
    QFETCH(int, key);
    QFETCH(bool, shift);
    QFETCH(Rect, after);
    Fixture f;
    testing::EditNotices modified(f.doc);
    f.Click(60, 60);
    f.Key(Qt::Key(key), shift ? Qt::ShiftModifier : Qt::NoModifier);
    QCOMPARE(f.first->GetBounds(), after);
    QCOMPARE(f.second->GetBounds(), (Rect{200, 50, 250, 100}));
    // One notice for click and nudge together: selecting is no edit, and the nudge reports itself
    // once.
    QCOMPARE(modified.count(), 1);
    QVERIFY(f.doc.IsModified());
    QCOMPARE(g_selection, SelectionList{f.first});
}

void ViewNudgeTest::aRunInOneDirectionIsOneStep()
{
    Fixture f;
    f.Click(60, 60);
    // A plain click on another figure adds it to the selection, so both move below.
    f.Click(210, 60);
    f.Key(Qt::Key_Right);
    f.Key(Qt::Key_Shift); // pressing Shift alone does not end the run
    f.Key(Qt::Key_Right, Qt::ShiftModifier);
    f.Key(Qt::Key_Right);
    QCOMPARE(f.Steps(), std::size_t{1});
    // 1 + 10 + 1 = 12, so the left edge goes from 50 to 62.
    QCOMPARE(f.first->GetBounds(), (Rect{62, 50, 112, 100}));
    QCOMPARE(f.second->GetBounds(), (Rect{212, 50, 262, 100}));

    f.Key(Qt::Key_Down); // another direction
    QCOMPARE(f.Steps(), std::size_t{2});
    f.Key(Qt::Key_A); // any other key ends the run
    f.Key(Qt::Key_Down);
    QCOMPARE(f.Steps(), std::size_t{3});
    f.Click(5, 5); // so does a click
    f.Key(Qt::Key_Down);
    QCOMPARE(f.Steps(), std::size_t{4});
    f.Key(Qt::Key_Escape); // deselect; the first figure alone is another run
    f.Click(70, 70);
    f.Key(Qt::Key_Down);
    QCOMPARE(f.Steps(), std::size_t{5});

    // Steps 2 to 5 are the four Down presses. Undoing them leaves the first run in place; the
    // fifth undo takes back all 12 units at once and brings the document back to its unmodified
    // state.
    for (int i = 0; i < 4; ++i)
        f.view.HandleCommand(CommandId::EditUndo);
    QCOMPARE(f.first->GetBounds(), (Rect{62, 50, 112, 100}));
    f.view.HandleCommand(CommandId::EditUndo);
    QCOMPARE(f.first->GetBounds(), (Rect{50, 50, 100, 100}));
    QCOMPARE(f.second->GetBounds(), (Rect{200, 50, 250, 100}));
    QVERIFY(!f.doc.IsModified());
}

void ViewNudgeTest::arrowsAreTheToolsWhenNothingIsToBeNudged()
{
    Fixture f;
    const std::vector<uint8_t> start = f.doc.Store();
    // Nothing selected.
    f.Key(Qt::Key_Right);
    // A handle held: the drag goes on, the arrow moves nothing.
    f.Click(60, 60);
    // The click before selects the figure; this one lands on its corner at (100, 100) and picks up
    // the handle there.
    f.Click(100, 100);
    f.Key(Qt::Key_Right);
    QCOMPARE(f.first->GetBounds(), (Rect{50, 50, 100, 100}));
    f.Key(Qt::Key_Escape);
    // Ctrl or Alt with an arrow is not a nudge.
    f.Key(Qt::Key_Right, Qt::ControlModifier);
    f.Key(Qt::Key_Right, Qt::AltModifier);
    // Another tool installed.
    f.view.HandleCommand(CommandId::Move);
    f.Key(Qt::Key_Right);
    QVERIFY(f.doc.Store() == start);
    // Equal bytes could also follow a step that changed nothing, so the history is checked too.
    QCOMPARE(f.Steps(), std::size_t{0});
    QVERIFY(!f.doc.IsModified());
}

QTEST_MAIN(ViewNudgeTest)
#include "view_nudge_test.moc"
