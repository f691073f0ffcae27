// The drawing commands reach the view, the view's edits mark the document, and replacing the
// document lets go of the selection.
#include <QAction>
#include <QtTest>

#include "gui/tools/selection.h"
#include "gui/view/kuoberu_view.h"
#include "support/shell_fixture.h"

using namespace quorvel;
using namespace quorvel::gui;
using quorvel::gui::testing::DocumentBytes;
using quorvel::gui::testing::ShellFixture;

class AppViewCommandsTest : public QObject {
    Q_OBJECT

private slots:
    void cleanup() { ClearSelection(g_selection); }
    void selectAllAndDeselect();
    void ctrlASelectsAll();
    void deleteMarksTheDocument();
    void newLetsGoOfTheSelection();
    void failedOpenLetsGoOfTheSelection();
};

namespace {

// A window over a document of three rectangles, read from a file so that it starts unmodified.
void OpenThree(ShellFixture& shell)
{
    const QString path = shell.Write(QStringLiteral("three.kbr"), DocumentBytes(3));
    QVERIFY(shell.frame->Documents().OpenAtStartup(path));
    shell.frame->show();
}

} // namespace

void AppViewCommandsTest::selectAllAndDeselect()
{
    ShellFixture shell;
    OpenThree(shell);

    shell.frame->Action(CommandId::SelectAll)->trigger();
    QCOMPARE(g_selection.size(), std::size_t{3});

    shell.frame->Action(CommandId::Deselect)->trigger();
    QVERIFY(g_selection.empty());
    // Selecting changes nothing that is saved.
    QVERIFY(!shell.doc.IsModified());
    QVERIFY(!shell.frame->isWindowModified());
}

void AppViewCommandsTest::ctrlASelectsAll()
{
    ShellFixture shell;
    OpenThree(shell);
    QVERIFY(QTest::qWaitForWindowActive(shell.frame.get()));
    QTest::keyClick(shell.frame->View(), Qt::Key_A, Qt::ControlModifier);
    QCOMPARE(g_selection.size(), std::size_t{3});
}

void AppViewCommandsTest::deleteMarksTheDocument()
{
    ShellFixture shell;
    OpenThree(shell);

    shell.frame->Action(CommandId::SelectAll)->trigger();
    shell.frame->Action(CommandId::Delete)->trigger();

    QCOMPARE(shell.doc.GetFigureCount(), 0);
    QVERIFY(g_selection.empty());
    QVERIFY(shell.doc.IsModified());
    QVERIFY(shell.frame->isWindowModified());

    // And now leaving asks.
    shell.prompts.QueueSaveAnswer(ShellPrompts::SaveAnswer::Cancel);
    shell.frame->Action(CommandId::AppExit)->trigger();
    QCOMPARE(shell.prompts.SaveQuestions(), QStringList{QStringLiteral("three.kbr")});
    QVERIFY(shell.frame->isVisible());
}

void AppViewCommandsTest::newLetsGoOfTheSelection()
{
    ShellFixture shell;
    OpenThree(shell);
    shell.frame->Action(CommandId::SelectAll)->trigger();
    QCOMPARE(g_selection.size(), std::size_t{3});

    shell.frame->Action(CommandId::FileNew)->trigger();

    QVERIFY(g_selection.empty());
    QCOMPARE(shell.doc.GetFigureCount(), 0);
    // The view paints the new, empty document without touching the figures that are gone.
    shell.frame->View()->repaint();
}

void AppViewCommandsTest::failedOpenLetsGoOfTheSelection()
{
    ShellFixture shell;
    OpenThree(shell);
    shell.frame->Action(CommandId::SelectAll)->trigger();
    const QString bad = shell.Write(QStringLiteral("bad.kbr"), QByteArray("bad"));
    shell.prompts.QueueOpenPath(bad);

    shell.frame->Action(CommandId::FileOpen)->trigger();

    QCOMPARE(shell.prompts.Messages().size(), std::size_t{1});
    QVERIFY(g_selection.empty());
    shell.frame->View()->repaint();
}

QTEST_MAIN(AppViewCommandsTest)
#include "app_view_commands_test.moc"
