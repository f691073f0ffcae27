// Undo and redo through the main window: every kind of edit made with the mouse, the keys and the
// commands comes back to the document's exact bytes, the modified mark follows the saved state, and
// the commands say what they would take back.
#include <QAction>
#include <QClipboard>
#include <QMouseEvent>
#include <QtTest>

#include "gui/common/command_id.h"
#include "gui/tools/selection.h"
#include "gui/view/kuoberu_view.h"
#include "support/scripted_tool_prompts.h"
#include "support/shell_fixture.h"

using namespace quorvel;
using namespace quorvel::gui;
using quorvel::gui::testing::ScriptedToolPrompts;
using quorvel::gui::testing::ShellFixture;

namespace {

// A shown main window over a saved document of two rectangles and a row of three.
struct Window {
    // Builds the starting state that the tests share: three figures, at indices 0 to 2, with the
    // row of three counting as one figure. The coordinates in the tests rely on these positions.
    Window()
    {
        view = shell.frame->View();
        view->SetPrompts(&answers);
        // The figures go straight into the document rather than through a tool, so they leave
        // nothing to undo; the tests check that the undo command is off at the start.
        testing::AddRect(shell.doc, 10, 10, 60, 40); // clicked at (30, 20)
        testing::AddGroup(shell.doc, 80, 10, 100, 30, 3);
        testing::AddRect(shell.doc, 20, 60, 70, 110); // clicked at (30, 80)
        // Adding the figures must not count as a change. This makes the three-figure state the
        // saved one, so undoing back to it has to clear the modified mark.
        shell.doc.SetModified(false);
        shell.frame->resize(600, 500);
        shell.frame->show();
        // The command keys are the window's shortcuts, which only an active window takes.
        active = QTest::qWaitForWindowActive(shell.frame.get());
    }

    void Click(int x, int y) { QTest::mouseClick(view, Qt::LeftButton, {}, QPoint(x, y)); }
    // Sent as the window system would: QTest::mouseMove sends nothing when the cursor stays put.
    void Move(int x, int y)
    {
        // No button is held because the tools are driven click, move, click rather than press,
        // drag, release. The event may live on the stack because sendEvent delivers it before
        // returning.
        QMouseEvent move(QEvent::MouseMove, QPointF(x, y), view->mapToGlobal(QPointF(x, y)), Qt::NoButton, Qt::NoButton,
            Qt::NoModifier);
        QApplication::sendEvent(view, &move);
    }
    void Key(Qt::Key key, Qt::KeyboardModifiers modifiers = {}) { QTest::keyClick(view, key, modifiers); }
    // Runs the command directly, without going through its action, so neither the action's enabled
    // state nor its shortcut is exercised here; Key covers the shortcuts.
    void Command(CommandId id) { shell.frame->OnCommand(id); }
    // Comparing the stored form covers everything the document would write to a file, so a test
    // need not know which fields an edit touches.
    std::vector<uint8_t> Bytes() const { return shell.doc.Store(); }
    QAction* Action(CommandId id) const { return shell.frame->Action(id); }
    bool Modified() const { return shell.frame->isWindowModified(); }

    ShellFixture shell;
    ScriptedToolPrompts answers;
    CKuoberuView* view = nullptr;
    // Kept as a flag because QVERIFY belongs in the test function itself. A test that sends
    // shortcuts checks it first.
    bool active = false;
};

// One row of the table test. The edit must produce exactly one undo step, however many clicks or
// keys it takes, and the preparation must produce none; the test checks both.
struct EditCase {
    const char* name; // the step's name in the status prompt
    std::function<void(Window&)> prepare; // selection and the like: no edit
    std::function<void(Window&)> edit;
};

// Built once and shared. The functions capture nothing and take the window as an argument, so each
// case can run against a fresh one.
const std::vector<EditCase>& EditCases()
{
    static const std::vector<EditCase> cases{
        {"長方形の作成", [](Window&) {},
            [](Window& w) {
                w.Command(CommandId::Rectangle);
                w.Click(150, 150);
                w.Move(200, 190);
                w.Click(200, 190);
            }},
        {"周期的に並ぶ長方形の作成", [](Window& w) { w.answers.count = 4; },
            [](Window& w) {
                w.Command(CommandId::PeriodicRectangles);
                w.Click(150, 200);
                w.Click(170, 230);
            }},
        {"形の変更", [](Window& w) { w.Click(30, 80); },
            [](Window& w) {
                // The preparation selected the rectangle from (20, 60) to (70, 110), so this click
                // grabs its corner. Dropping it at (90, 130) asks for 20 more in each direction.
                w.Click(70, 110); // the bottom-right corner
                w.Move(90, 130);
                w.Click(90, 130);
            }},
        {"移動", [](Window& w) { w.Command(CommandId::SelectAll); },
            [](Window& w) {
                w.Command(CommandId::Move);
                // The first click sets the start and the last one the end, so the selection is
                // asked to move by (20, 15).
                w.Click(50, 50);
                w.Move(70, 65);
                w.Click(70, 65);
            }},
        {"削除", [](Window& w) { w.Click(30, 80); }, [](Window& w) { w.Key(Qt::Key_Delete); }},
        {"明度入力", [](Window& w) { w.Command(CommandId::SelectAll); },
            [](Window& w) {
                // Answers are queued before the command because the prompt is raised while the
                // command runs.
                w.answers.optionAnswers = {4};
                w.Command(CommandId::Brightness);
            }},
        {"傾斜入力", [](Window& w) { w.Command(CommandId::SelectAll); },
            [](Window& w) {
                w.answers.tiltAnswers = {30.0f, 45.5f};
                w.Command(CommandId::Tilt);
            }},
        {"直角凹み入力", [](Window& w) { w.Command(CommandId::SelectAll); },
            [](Window& w) {
                w.answers.optionAnswers = {2};
                w.Command(CommandId::RightAngleRecess);
            }},
        {"凹部入力", [](Window& w) { w.Command(CommandId::SelectAll); },
            [](Window& w) {
                w.answers.optionAnswers = {3, 1}; // the kind, then the shape of the top
                w.Command(CommandId::Concave);
            }},
        {"凸部入力", [](Window& w) { w.Command(CommandId::SelectAll); },
            [](Window& w) {
                w.answers.optionAnswers = {5};
                w.Command(CommandId::Convex);
            }},
        {"湾曲部入力", [](Window& w) { w.Command(CommandId::SelectAll); },
            [](Window& w) {
                w.answers.optionAnswers = {3};
                w.Command(CommandId::CurvedPart);
            }},
        {"登録", [](Window&) {},
            [](Window& w) {
                w.answers.nameAnswers = {QStringLiteral("東側の案")};
                w.Command(CommandId::RegisterAll);
            }},
        {"貼り付け",
            [](Window& w) {
                // Selecting and copying belong to the preparation because neither changes the
                // document, so undo has to stay off until the paste.
                w.Command(CommandId::SelectAll);
                w.Command(CommandId::EditCopy);
            },
            [](Window& w) { w.Key(Qt::Key_V, Qt::ControlModifier); }},
        {"切り取り", [](Window& w) { w.Click(30, 20); }, [](Window& w) { w.Key(Qt::Key_X, Qt::ControlModifier); }},
        {"矢印キーによる移動", [](Window& w) { w.Click(30, 20); },
            [](Window& w) {
                // Two key presses, one of them with Shift, must merge into a single step: the test
                // expects a step count of 1 and a single undo that takes both back.
                w.Key(Qt::Key_Right);
                w.Key(Qt::Key_Right, Qt::ShiftModifier);
            }},
    };
    return cases;
}

} // namespace

class AppUndoRedoTest : public QObject {
    Q_OBJECT
private slots:
    void init() { QGuiApplication::clipboard()->clear(); }
    // The selection is a global that outlives each window, so it is emptied lest the next test
    // start with figures from a document that is gone.
    void cleanup() { g_selection.clear(); }
    void everyKindOfEditUndoesAndRedoesToTheExactBytes();
    void keysUndoAndRedo();
    void modifiedMarkFollowsTheSavedState();
    void escLeavesNoStepAndUndoMidDragFinishesFirst();
    void newOpenAndDroppedDocumentsStartEmpty();
    void undoSelectsWhatTheStepChanged();
    void undoingARegistrationClosesTheWindowsThatShowBuildings();
};

void AppUndoRedoTest::everyKindOfEditUndoesAndRedoesToTheExactBytes()
{
    for (const EditCase& c : EditCases()) {
        const QString name = QString::fromUtf8(c.name);
        Window w;
        QVERIFY(w.active);
        c.prepare(w);
        // Shows that the preparation really was no edit; otherwise the single undo below could not
        // be tied to the step under test.
        QVERIFY2(!w.Action(CommandId::EditUndo)->isEnabled(), c.name);
        const std::vector<uint8_t> before = w.Bytes();
        c.edit(w);
        const std::vector<uint8_t> after = w.Bytes();
        // Without this, an edit that did nothing would pass the byte comparisons that follow.
        QVERIFY2(after != before, c.name);
        // A prompt that found no queued answer would mean the edit ran differently from what the
        // case describes.
        QVERIFY2(w.answers.unanswered.isEmpty(), c.name);
        QVERIFY2(w.Modified(), c.name);

        QAction* undo = w.Action(CommandId::EditUndo);
        QAction* redo = w.Action(CommandId::EditRedo);
        QVERIFY2(undo->isEnabled() && !redo->isEnabled(), c.name);
        QCOMPARE(undo->statusTip(), QStringLiteral("直前に行った動作を元に戻す: ") + name);
        QCOMPARE(w.shell.doc.History().StepCount(), std::size_t{1});

        // The second round starts from a redone state, so it catches an undo or redo that works
        // once but leaves its step damaged.
        for (int round = 0; round < 2; ++round) {
            w.Command(CommandId::EditUndo);
            QVERIFY2(w.Bytes() == before, c.name);
            QVERIFY2(!w.Modified(), c.name);
            QVERIFY2(!undo->isEnabled() && redo->isEnabled(), c.name);
            QCOMPARE(redo->statusTip(), QStringLiteral("元に戻した動作をやり直す: ") + name);
            // With nothing left to undo, the tip drops the step's name and shows only the general
            // text.
            QCOMPARE(undo->statusTip(), QStringLiteral("直前に行った動作を元に戻す"));
            w.Command(CommandId::EditRedo);
            QVERIFY2(w.Bytes() == after, c.name);
            QVERIFY2(w.Modified(), c.name);
        }
        // The cleanup slot runs only after the whole loop, so each case has to empty the shared
        // selection itself.
        g_selection.clear();
    }
}

void AppUndoRedoTest::keysUndoAndRedo()
{
    Window w;
    QVERIFY(w.active);
    const std::vector<uint8_t> start = w.Bytes();
    w.Click(30, 20);
    w.Key(Qt::Key_Delete);
    const std::vector<uint8_t> deleted = w.Bytes();
    w.Key(Qt::Key_Z, Qt::ControlModifier);
    QVERIFY(w.Bytes() == start);
    w.Key(Qt::Key_Y, Qt::ControlModifier);
    QVERIFY(w.Bytes() == deleted);
    // The second pair of keys, Alt+Backspace and Ctrl+Shift+Z, must do the same as Ctrl+Z and
    // Ctrl+Y above.
    w.Key(Qt::Key_Backspace, Qt::AltModifier);
    QVERIFY(w.Bytes() == start);
    w.Key(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    QVERIFY(w.Bytes() == deleted);
    // Nothing more to redo: the key does nothing.
    w.Key(Qt::Key_Y, Qt::ControlModifier);
    QVERIFY(w.Bytes() == deleted);
}

void AppUndoRedoTest::modifiedMarkFollowsTheSavedState()
{
    Window w;
    const QString path = w.shell.Path(QStringLiteral("saved.kbr"));
    // The nudge and the delete are two steps and the save comes after both. Saving keeps the
    // history, so the mark can be followed on both sides of the saved state.
    w.Click(30, 20);
    w.Key(Qt::Key_Down);
    w.Key(Qt::Key_Delete);
    w.shell.prompts.QueueSavePath(path);
    w.Command(CommandId::FileSaveAs);
    QVERIFY(!w.Modified());
    const QByteArray saved = w.shell.Read(path);

    w.Command(CommandId::EditUndo); // the delete
    QVERIFY(w.Modified());
    w.Command(CommandId::EditUndo); // the nudge
    QVERIFY(w.Modified());
    // One redo reaches the state between the nudge and the delete, which is still not the saved
    // one; only the second redo clears the mark.
    w.Command(CommandId::EditRedo);
    QVERIFY(w.Modified());
    w.Command(CommandId::EditRedo);
    QVERIFY(!w.Modified());
    QCOMPARE(testing::ToByteArray(w.Bytes()), saved);

    // Undone past the save, then a new edit: the saved state is out of reach for good.
    w.Command(CommandId::EditUndo);
    w.Command(CommandId::SelectAll);
    // The new edit discards the undone delete, and with it the only way back to the saved bytes.
    w.Key(Qt::Key_Left);
    QVERIFY(!w.Action(CommandId::EditRedo)->isEnabled());
    w.Command(CommandId::EditUndo);
    QVERIFY(w.Modified());
    QVERIFY(w.shell.prompts.Unanswered().isEmpty());
}

void AppUndoRedoTest::escLeavesNoStepAndUndoMidDragFinishesFirst()
{
    Window w;
    const std::vector<uint8_t> start = w.Bytes();
    // Two gestures are abandoned in turn, a corner drag and a move of everything. Each has to
    // restore the figures and leave the history empty.
    w.Click(30, 80);
    w.Click(70, 110);
    w.Move(95, 140);
    w.Key(Qt::Key_Escape);
    w.Command(CommandId::SelectAll);
    w.Command(CommandId::Move);
    w.Click(50, 50);
    w.Move(90, 90);
    w.Key(Qt::Key_Escape);
    QVERIFY(w.Bytes() == start);
    QCOMPARE(w.shell.doc.History().StepCount(), std::size_t{0});
    QVERIFY(!w.Action(CommandId::EditUndo)->isEnabled());
    QVERIFY(!w.Modified());

    // Undo in the middle of a drag finishes the drag as its own step, then takes that step back:
    // the figure is where the drag began, and the drag can be redone.
    w.Click(30, 80);
    w.Key(Qt::Key_Right);
    const std::vector<uint8_t> nudged = w.Bytes();
    // The corner began at (70, 110) and is grabbed at x = 71 because the figure has just been
    // nudged to the right.
    w.Click(71, 110);
    w.Move(120, 150);
    // The document already holds the dragged shape while the drag is unfinished, so these bytes
    // can later be compared with the redone step.
    const std::vector<uint8_t> dragged = w.Bytes();
    QVERIFY(dragged != nudged);
    w.Command(CommandId::EditUndo);
    QVERIFY(w.Bytes() == nudged);
    // The count includes undone steps: the nudge is still in effect and the drag waits for redo,
    // which makes 2.
    QCOMPARE(w.shell.doc.History().StepCount(), std::size_t{2});
    w.Command(CommandId::EditRedo);
    QVERIFY(w.Bytes() == dragged);
    w.Command(CommandId::EditUndo);
    w.Command(CommandId::EditUndo);
    QVERIFY(w.Bytes() == start);
}

void AppUndoRedoTest::newOpenAndDroppedDocumentsStartEmpty()
{
    Window w;
    const QString path = w.shell.Write(QStringLiteral("three.kbr"), testing::DocumentBytes(3));
    // Deletes everything to get a history and a modified document, replaces the document by the
    // given means, then checks that no step survived.
    const auto editThen = [&](const std::function<void()>& replace) {
        w.Command(CommandId::SelectAll);
        w.Key(Qt::Key_Delete);
        QVERIFY(w.Action(CommandId::EditUndo)->isEnabled());
        // The delete left unsaved changes, so replacing the document asks whether to save them;
        // answering No lets it go ahead.
        w.shell.prompts.QueueSaveAnswer(ShellPrompts::SaveAnswer::No);
        replace();
        QVERIFY(!w.Action(CommandId::EditUndo)->isEnabled());
        QVERIFY(!w.Action(CommandId::EditRedo)->isEnabled());
        QCOMPARE(w.shell.doc.History().StepCount(), std::size_t{0});
    };
    editThen([&] { w.Command(CommandId::FileNew); });
    // The new document is empty, and the next round needs a figure to delete for undo to become
    // available.
    testing::AddRect(w.shell.doc, 0, 0, 9, 9);
    editThen([&] {
        w.shell.prompts.QueueOpenPath(path);
        w.Command(CommandId::FileOpen);
    });
    // A dropped file brings its own path, so no open prompt is queued, only the answer about
    // saving.
    editThen([&] { QVERIFY(w.shell.frame->Documents().OpenDropped(path)); });
    QVERIFY(w.shell.prompts.Unanswered().isEmpty());
}

void AppUndoRedoTest::undoSelectsWhatTheStepChanged()
{
    Window w;
    // The pointers are taken before the delete and used again after the undo, so the test requires
    // the same objects to come back, not copies of them.
    NSobject* first = w.shell.doc.GetFigure(0);
    NSobject* third = w.shell.doc.GetFigure(2);
    w.Click(30, 20);
    // A second plain click adds to the selection, so the delete removes both rectangles in one
    // step.
    w.Click(30, 80);
    w.Key(Qt::Key_Delete);
    QVERIFY(g_selection.empty());
    w.Command(CommandId::EditUndo);
    QCOMPARE(g_selection, (SelectionList{first, third}));
    QVERIFY(first->IsSelected() && third->IsSelected());
    QVERIFY(!w.shell.doc.GetFigure(1)->IsSelected());
    w.Command(CommandId::EditRedo);
    QVERIFY(g_selection.empty());
    // Only the row of three is left, and it counts as one figure.
    QCOMPARE(w.shell.doc.GetFigureCount(), 1);
}

void AppUndoRedoTest::undoingARegistrationClosesTheWindowsThatShowBuildings()
{
    Window w;
    w.answers.nameAnswers = {QStringLiteral("一"), QStringLiteral("二")};
    // Each registration is its own step, so a single undo later lowers the count from 2 to 1.
    w.Command(CommandId::RegisterAll);
    w.Command(CommandId::RegisterAll);
    w.Command(CommandId::Result);
    // Counts the visible top-level windows marked to close with the document. The main window is
    // shown too but is not among them, since the count is 1 with just the result window open.
    const auto open = [&] {
        int count = 0;
        for (QWidget* window : QApplication::topLevelWidgets())
            count += window->isVisible() && window->property("quorvelClosesWithDocument").toBool() ? 1 : 0;
        return count;
    };
    QCOMPARE(open(), 1);
    w.Command(CommandId::EditUndo);
    // The window must already be gone when the command returns, as no events are processed in
    // between.
    QCOMPARE(open(), 0);
    QCOMPARE(w.shell.doc.GetRegisteredCount(), 1);
    w.Command(CommandId::EditRedo);
    QCOMPARE(w.shell.doc.GetRegisteredCount(), 2);
}

QTEST_MAIN(AppUndoRedoTest)
#include "app_undo_redo_test.moc"
