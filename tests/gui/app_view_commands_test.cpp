// The drawing commands reach the view, the view's edits mark the document, replacing the document
// lets go of the selection, and the window zooms and scrolls the view.
#include <QAction>
#include <QLabel>
#include <QMenuBar>
#include <QScrollBar>
#include <QStatusBar>
#include <QtTest>

#include "gui/tools/selection.h"
#include "gui/view/kuoberu_view.h"
#include "support/shell_fixture.h"

using namespace quorvel;
using namespace quorvel::gui;
using quorvel::gui::testing::DocumentBytes;
using quorvel::gui::testing::MakeRect;
using quorvel::gui::testing::ShellFixture;
using quorvel::gui::testing::ToByteArray;

class AppViewCommandsTest : public QObject {
    Q_OBJECT

private slots:
    void cleanup() { ClearSelection(g_selection); }
    void selectAllAndDeselect();
    void ctrlASelectsAll();
    void deleteMarksTheDocument();
    void newLetsGoOfTheSelection();
    void failedOpenLetsGoOfTheSelection();
    void zoomFromTheMenuKeysAndScrollBars();
};

namespace {

// A window over a document of three rectangles, read from a file so that it starts unmodified.
void OpenThree(ShellFixture& shell)
{
    const QString path = shell.Write(QStringLiteral("three.kbr"), DocumentBytes(3));
    QVERIFY(shell.frame->Documents().OpenAtStartup(path));
    shell.frame->show();
}

// Where the three rectangles of DocumentBytes(3), (10 + 20i, 20) to (25 + 20i, 60), show: a point
// halfway down each left edge, and the top-left corner, which a selected figure's handle covers.
const QPoint kFigurePixels[] = {{10, 40}, {30, 40}, {50, 40}, {10, 20}, {30, 20}, {50, 20}};

// The view painted afresh, as the window would show it now.
QImage Painted(ShellFixture& shell)
{
    return shell.frame->View()->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// The pixels of kFigurePixels that are not the view's white.
QStringList FigurePixelsShown(const QImage& picture)
{
    QStringList shown;
    for (const QPoint& p : kFigurePixels)
        if (picture.pixel(p) != qRgb(255, 255, 255))
            shown << QStringLiteral("(%1, %2) %3").arg(p.x()).arg(p.y()).arg(QColor(picture.pixel(p)).name());
    return shown;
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
    // The probes stand on the selected figures' outlines and handles.
    QCOMPARE(FigurePixelsShown(Painted(shell)).size(), qsizetype{std::size(kFigurePixels)});

    shell.frame->Action(CommandId::FileNew)->trigger();

    QVERIFY(g_selection.empty());
    QCOMPARE(shell.doc.GetFigureCount(), 0);
    // The view paints the new, empty document without touching the figures that are gone: neither
    // their outlines nor their handles remain.
    QCOMPARE(FigurePixelsShown(Painted(shell)), QStringList());
}

void AppViewCommandsTest::failedOpenLetsGoOfTheSelection()
{
    ShellFixture shell;
    OpenThree(shell);
    shell.frame->Action(CommandId::SelectAll)->trigger();
    const QString bad = shell.Write(QStringLiteral("bad.kbr"), QByteArray("bad"));
    shell.prompts.QueueOpenPath(bad);

    QCOMPARE(FigurePixelsShown(Painted(shell)).size(), qsizetype{std::size(kFigurePixels)});

    shell.frame->Action(CommandId::FileOpen)->trigger();

    QCOMPARE(shell.prompts.Messages().size(), std::size_t{1});
    QVERIFY(g_selection.empty());
    // A failed open leaves a new, empty document, and the view shows nothing of the old figures.
    QCOMPARE(shell.doc.GetFigureCount(), 0);
    QCOMPARE(FigurePixelsShown(Painted(shell)), QStringList());
}

namespace {

QLabel* ZoomPane(ShellFixture& shell)
{
    return shell.frame->statusBar()->findChild<QLabel*>(QStringLiteral("zoom"));
}

QScrollBar* Bar(ShellFixture& shell, const QString& name)
{
    for (QScrollBar* bar : shell.frame->findChildren<QScrollBar*>())
        if (bar->accessibleName() == name)
            return bar;
    return nullptr;
}

} // namespace

void AppViewCommandsTest::zoomFromTheMenuKeysAndScrollBars()
{
    ShellFixture shell;
    // Figures reaching (250, 200): whole at 100 % in an 800 x 600 window, four times wider and taller
    // than the view at 400 %.
    CKuoberuDoc reaching;
    reaching.AddFigure(MakeRect(10, 20, 25, 60));
    reaching.AddFigure(MakeRect(200, 150, 250, 200));
    const QString path = shell.Write(QStringLiteral("reaching.kbr"), ToByteArray(reaching.Store()));
    QVERIFY(shell.frame->Documents().OpenAtStartup(path));
    shell.frame->show();
    shell.frame->resize(800, 600);
    QVERIFY(QTest::qWaitForWindowActive(shell.frame.get()));
    CKuoberuView* view = shell.frame->View();

    // The four items close the 表示(&V) menu, named with their keys.
    QMenu* menu = nullptr;
    for (QAction* top : shell.frame->menuBar()->actions())
        if (top->text() == QStringLiteral("表示(&V)"))
            menu = top->menu();
    QVERIFY(menu != nullptr);
    QStringList texts;
    for (QAction* item : menu->actions().mid(menu->actions().size() - 4))
        texts << item->text();
    QCOMPARE(texts,
        (QStringList{QStringLiteral("拡大(&I)\tCtrl++"), QStringLiteral("縮小(&O)\tCtrl+-"),
            QStringLiteral("画像全体を表示(&F)\tCtrl+0"), QStringLiteral("実寸で表示(&A)\tCtrl+1")}));

    QLabel* pane = ZoomPane(shell);
    QVERIFY(pane != nullptr);
    QCOMPARE(pane->text(), QStringLiteral("100%"));
    // A screen reader reads the zoom itself, and what it is.
    QVERIFY(pane->accessibleName().isEmpty());
    QCOMPARE(pane->accessibleDescription(), QStringLiteral("表示倍率"));
    QScrollBar* across = Bar(shell, QStringLiteral("横スクロール"));
    QScrollBar* down = Bar(shell, QStringLiteral("縦スクロール"));
    QVERIFY(across != nullptr && down != nullptr);
    // Everything shows at 100 %: no bars.
    QVERIFY(!across->isVisible() && !down->isVisible());

    QTest::keyClick(view, Qt::Key_Plus, Qt::ControlModifier);
    QCOMPARE(pane->text(), QStringLiteral("150%"));
    shell.frame->Action(CommandId::ZoomIn)->trigger();
    shell.frame->Action(CommandId::ZoomIn)->trigger();
    shell.frame->Action(CommandId::ZoomIn)->trigger();
    QCOMPARE(pane->text(), QStringLiteral("400%"));
    QVERIFY(across->isVisible() && down->isVisible());
    // The bars and the view agree both ways.
    QCOMPARE(across->maximum(), view->ScrollRange().right());
    QCOMPARE(across->pageStep(), view->width());
    across->setValue(120);
    down->setValue(45);
    QCOMPARE(view->Transform().Offset(), QPoint(120, 45));
    view->ScrollTo(QPoint(30, 60));
    QCOMPARE(across->value(), 30);
    QCOMPARE(down->value(), 60);

    QTest::keyClick(view, Qt::Key_1, Qt::ControlModifier);
    QCOMPARE(pane->text(), QStringLiteral("100%"));
    QTest::keyClick(view, Qt::Key_Minus, Qt::ControlModifier);
    QCOMPARE(pane->text(), QStringLiteral("67%"));
    QVERIFY(!across->isVisible() && !down->isVisible());
    // Zooming changes nothing that is saved.
    QVERIFY(!shell.doc.IsModified());
}

QTEST_MAIN(AppViewCommandsTest)
#include "app_view_commands_test.moc"
