// Every key of the command table reaches its own command and nothing else: through Qt's real
// shortcut handling, a disabled command's key does nothing, an enabled one runs its command once,
// and the keys that no command holds still reach the view's tool.
#include <QAction>
#include <QClipboard>
#include <QtTest>

#include "gui/tools/selection.h"
#include "gui/view/kuoberu_view.h"
#include "support/shell_fixture.h"

using namespace quorvel;
using namespace quorvel::gui;
using quorvel::gui::testing::DocumentBytes;
using quorvel::gui::testing::ShellFixture;

namespace {

// Notes the key presses that the view leaves to the main window, and takes them there so that they
// go no further.
class LeftKeys final : public QObject {
public:
    explicit LeftKeys(QObject& window) : m_window(window) { window.installEventFilter(this); }

    int count = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched != &m_window || event->type() != QEvent::KeyPress)
            return false;
        ++count;
        return true;
    }

private:
    QObject& m_window;
};

constexpr int kNoCommand = 0;

} // namespace

class AppCommandKeysTest : public QObject {
    Q_OBJECT

private slots:
    void cleanup() { ClearSelection(g_selection); }
    void keyDoesWhatItsCommandSays_data();
    void keyDoesWhatItsCommandSays();
};

void AppCommandKeysTest::keyDoesWhatItsCommandSays_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::addColumn<int>("figures"); // after the key; three before it
    QTest::addColumn<int>("selected"); // after the key; the first figure before it
    QTest::addColumn<int>("command"); // the one command the key runs, once; kNoCommand for none
    QTest::addColumn<bool>("viewTakesKey"); // the key reaches the tool as an event

    const Qt::KeyboardModifiers none;
    const Qt::KeyboardModifiers shift = Qt::ShiftModifier;
    const Qt::KeyboardModifiers ctrl = Qt::ControlModifier;
    const Qt::KeyboardModifiers alt = Qt::AltModifier;

    // Paste (the clipboard is emptied first), undo and redo (the document was just opened) and the
    // pane keys have nothing to act on: their keys do nothing at all.
    QTest::newRow("Ctrl+V is paste's") << int(Qt::Key_V) << ctrl << 3 << 1 << kNoCommand << false;
    QTest::newRow("Shift+Insert is paste's") << int(Qt::Key_Insert) << shift << 3 << 1 << kNoCommand << false;
    QTest::newRow("Ctrl+Z is undo's") << int(Qt::Key_Z) << ctrl << 3 << 1 << kNoCommand << false;
    QTest::newRow("Alt+Backspace is undo's") << int(Qt::Key_Backspace) << alt << 3 << 1 << kNoCommand << false;
    QTest::newRow("Ctrl+Y is redo's") << int(Qt::Key_Y) << ctrl << 3 << 1 << kNoCommand << false;
    QTest::newRow("Ctrl+Shift+Z is redo's") << int(Qt::Key_Z) << (ctrl | shift) << 3 << 1 << kNoCommand << false;
    QTest::newRow("F6 is next pane's") << int(Qt::Key_F6) << none << 3 << 1 << kNoCommand << false;
    QTest::newRow("Shift+F6 is previous pane's") << int(Qt::Key_F6) << shift << 3 << 1 << kNoCommand << false;

    // Enabled commands take their keys before the view sees them, and run once.
    QTest::newRow("Ctrl+A selects all") << int(Qt::Key_A) << ctrl << 3 << 3 << 32813 << false;
    QTest::newRow("Ctrl+N starts a new document") << int(Qt::Key_N) << ctrl << 0 << 0 << 57600 << false;
    QTest::newRow("Ctrl+S saves") << int(Qt::Key_S) << ctrl << 3 << 1 << 57603 << false;
    // With a figure selected, cut and copy act: Shift+Delete cuts, it does not reach the view.
    QTest::newRow("Shift+Delete is cut's") << int(Qt::Key_Delete) << shift << 2 << 0 << 57635 << false;
    QTest::newRow("Shift+Delete on the keypad is cut's too")
        << int(Qt::Key_Delete) << (shift | Qt::KeypadModifier) << 2 << 0 << 57635 << false;
    QTest::newRow("Ctrl+X cuts") << int(Qt::Key_X) << ctrl << 2 << 0 << 57635 << false;
    QTest::newRow("Ctrl+C copies") << int(Qt::Key_C) << ctrl << 3 << 1 << 57634 << false;
    QTest::newRow("Ctrl+Insert copies") << int(Qt::Key_Insert) << ctrl << 3 << 1 << 57634 << false;

    // Keys that no command holds are the view's.
    QTest::newRow("Delete deletes through the view") << int(Qt::Key_Delete) << none << 2 << 0 << kNoCommand << true;
    QTest::newRow("Esc deselects through the view") << int(Qt::Key_Escape) << none << 3 << 0 << kNoCommand << true;
    // Only the exact key of a command is held back: Ctrl+Delete is the view's "DEL".
    QTest::newRow("Ctrl+Delete is no command's") << int(Qt::Key_Delete) << ctrl << 2 << 0 << kNoCommand << true;
    QTest::newRow("A reaches the tool") << int(Qt::Key_A) << none << 3 << 1 << kNoCommand << true;
    QTest::newRow("X without Ctrl reaches the tool") << int(Qt::Key_X) << none << 3 << 1 << kNoCommand << true;
    QTest::newRow("Backspace without Alt reaches the tool")
        << int(Qt::Key_Backspace) << none << 3 << 1 << kNoCommand << true;
    QTest::newRow("Insert alone reaches the tool") << int(Qt::Key_Insert) << none << 3 << 1 << kNoCommand << true;
    QTest::newRow("F7 reaches the tool") << int(Qt::Key_F7) << none << 3 << 1 << kNoCommand << true;
}

void AppCommandKeysTest::keyDoesWhatItsCommandSays()
{
    QFETCH(int, key);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    QFETCH(int, figures);
    QFETCH(int, selected);
    QFETCH(int, command);
    QFETCH(bool, viewTakesKey);

    QList<int> ran; // the commands run, by number
    // Three rectangles read from a file, so that the document starts unmodified and has a name to
    // save under; the first, at (10, 20)-(25, 60), is clicked to select it.
    QGuiApplication::clipboard()->clear();
    ShellFixture shell;
    const QString path = shell.Write(QStringLiteral("three.kbr"), DocumentBytes(3));
    QVERIFY(shell.frame->Documents().OpenAtStartup(path));
    shell.frame->show();
    QVERIFY(QTest::qWaitForWindowActive(shell.frame.get()));
    CKuoberuView* view = shell.frame->View();
    QTest::mouseClick(view, Qt::LeftButton, {}, QPoint(17, 40));
    QCOMPARE(g_selection.size(), std::size_t{1});
    QVERIFY(g_selection.front() == shell.doc.GetFigure(0));

    for (QAction* action : shell.frame->actions())
        connect(action, &QAction::triggered, this, [&ran, action] { ran << action->data().toInt(); });
    LeftKeys left(*shell.frame);

    QTest::keyClick(view, Qt::Key(key), modifiers);

    QCOMPARE(shell.doc.GetFigureCount(), figures);
    QCOMPARE(static_cast<int>(g_selection.size()), selected);
    QCOMPARE(ran, command == kNoCommand ? QList<int>{} : QList<int>{command});
    // A key the view does not take goes on to the window, unless a command took it first.
    QCOMPARE(left.count, viewTakesKey || command != kNoCommand ? 0 : 1);
    QVERIFY(shell.prompts.Unanswered().isEmpty());
}

QTEST_MAIN(AppCommandKeysTest)
#include "app_command_keys_test.moc"
