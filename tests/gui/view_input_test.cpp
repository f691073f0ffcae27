// The view with real mouse and key events: tools, commands and the selection.
#include <QMouseEvent>
#include <QTest>
#include <QTimer>

#include "core/model/ns_kyomei_rect.h"
#include "core/model/ns_rect.h"
#include "gui/common/command_table.h"
#include "gui/tools/kyomei_rect_tool.h"
#include "gui/tools/move_tool.h"
#include "gui/tools/rect_tool.h"
#include "gui/tools/select_tool.h"
#include "gui/tools/selection.h"
#include "gui/view/key_event.h"
#include "gui/view/kuoberu_view.h"
#include "support/edit_notices.h"
#include "support/fake_tool_environment.h"

using namespace quorvel;
using namespace quorvel::gui;
using quorvel::gui::testing::ScriptedToolPrompts;

namespace {

constexpr CommandId kRectangle = CommandId::Rectangle;
constexpr CommandId kPeriodic = CommandId::PeriodicRectangles;
constexpr CommandId kMove = CommandId::Move;
constexpr CommandId kDeselect = CommandId::Deselect;
constexpr CommandId kDelete = CommandId::Delete;
constexpr CommandId kSelectAll = CommandId::SelectAll;

// A shown view over its own document, its questions answered by a script.
struct Fixture {
    Fixture() : view(&doc, nullptr)
    {
        view.SetPrompts(&prompts);
        view.resize(400, 300);
        view.show();
    }

    NSRect* AddRect(int32_t l, int32_t t, int32_t r, int32_t b) { return testing::AddRect(doc, l, t, r, b); }

    void Click(int x, int y) { QTest::mouseClick(&view, Qt::LeftButton, {}, QPoint(x, y)); }
    // QTest::mouseMove without a button only moves the cursor, which sends nothing when the cursor
    // already stands there (an earlier test's view may have left it there): the event is sent as
    // the window system would.
    void Move(int x, int y)
    {
        QMouseEvent move(QEvent::MouseMove, QPointF(x, y), view.mapToGlobal(QPointF(x, y)), Qt::NoButton, Qt::NoButton,
            Qt::NoModifier);
        QApplication::sendEvent(&view, &move);
    }
    void Key(Qt::Key key, Qt::KeyboardModifiers modifiers = {}) { QTest::keyClick(&view, key, modifiers); }

    template <typename Tool> bool ToolIs() const { return dynamic_cast<Tool*>(view.CurrentTool()) != nullptr; }

    CKuoberuDoc doc;
    ScriptedToolPrompts prompts;
    CKuoberuView view;
};

} // namespace

class ViewInputTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void drawRectangleWithMouse();
    void drawPeriodicGroupWithMouse();
    void clickSelectsSmallestAndDragsHandle();
    void moveWithMouseAndEscMovesBack();
    void moveWithNothingSelectedReturnsToSelection();
    void deleteAndSelectAllWithEachTool_data();
    void deleteAndSelectAllWithEachTool();
    void keysBecomeToolEvents_data();
    void keysBecomeToolEvents();
    void escKeyEndsToolButDeselectCommandKeepsIt();
    void installingToolAbandonsRectangle();
    void theViewServesExactlyTheViewsCommands();
    void figuresLeavingTheDocumentLeaveTheSelection();
    void documentReplacedResetsTheTool();
    void selectionChangesDoNotModifyDocument();
};

void ViewInputTest::initTestCase()
{
    QCOMPARE(g_pCurrentView, nullptr);
}

void ViewInputTest::drawRectangleWithMouse()
{
    Fixture f;
    QCOMPARE(g_pCurrentView, &f.view);
    testing::EditNotices modified(f.doc);
    QVERIFY(f.ToolIs<CSelectTool>());
    QVERIFY(f.view.HandleCommand(kRectangle));
    QVERIFY(f.ToolIs<CRectTool>());

    f.Click(10, 20);
    f.Move(50, 40);
    QCOMPARE(f.view.RubberBand(), QRect(10, 20, 40, 20));
    f.Move(5, 8);
    QCOMPARE(f.view.RubberBand(), QRect(5, 8, 5, 12));
    f.Click(50, 40);

    QCOMPARE(f.doc.GetFigureCount(), 1);
    auto* added = static_cast<NSRect*>(f.doc.GetFigure(0));
    QCOMPARE(added->GetTypeName(), std::string("NSRect"));
    QCOMPARE(added->GetBounds(), (Rect{10, 20, 50, 40}));
    QVERIFY(!added->IsSelected());
    QVERIFY(f.ToolIs<CSelectTool>());
    QVERIFY(!f.view.RubberBand());
    QVERIFY(f.doc.IsModified());
    QCOMPARE(modified.count(), 1);

    // Two clicks on one point: a figure of zero size, and back to the selection tool.
    f.view.HandleCommand(kRectangle);
    f.Click(70, 70);
    f.Click(70, 70);
    QCOMPARE(f.doc.GetFigureCount(), 2);
    QCOMPARE(static_cast<NSRect*>(f.doc.GetFigure(1))->GetBounds(), (Rect{70, 70, 70, 70}));
    QVERIFY(f.ToolIs<CSelectTool>());
}

void ViewInputTest::drawPeriodicGroupWithMouse()
{
    Fixture f;
    f.prompts.count = 4;
    f.view.HandleCommand(kPeriodic);
    QCOMPARE(f.prompts.countQuestions, 1);
    QVERIFY(f.ToolIs<CKyomeiRectTool>());
    f.Click(120, 90);
    f.Move(110, 60);
    QCOMPARE(f.view.RubberBand(), QRect(110, 60, 10, 30));
    f.Click(100, 50);

    QCOMPARE(f.doc.GetFigureCount(), 1);
    auto* group = static_cast<NSKyomeiRect*>(f.doc.GetFigure(0));
    QCOMPARE(group->GetTypeName(), std::string("NSKyomeiRect"));
    QCOMPARE(group->GetCount(), 4);
    QCOMPARE(group->GetBounds(), (Rect{100, 50, 120, 90}));
    QVERIFY(f.ToolIs<CSelectTool>());

    // The tool asks again each time it is chosen.
    f.prompts.count = 2;
    f.view.HandleCommand(kPeriodic);
    QCOMPARE(f.prompts.countQuestions, 2);
    f.Click(200, 200);
    f.Click(210, 210);
    QCOMPARE(static_cast<NSKyomeiRect*>(f.doc.GetFigure(1))->GetCount(), 2);
}

void ViewInputTest::clickSelectsSmallestAndDragsHandle()
{
    Fixture f;
    NSRect* big = f.AddRect(0, 0, 300, 200);
    NSRect* small = f.AddRect(50, 50, 100, 100);
    f.doc.SetModified(false);
    testing::EditNotices modified(f.doc);

    f.Click(60, 60);
    QCOMPARE(g_selection, SelectionList{small});
    QVERIFY(!big->IsSelected());
    QCOMPARE(modified.count(), 0);

    // Grabbed 2 pixels off the bottom-right corner, inside its 6 x 6 handle (97..102).
    f.Click(102, 101);
    f.Move(150, 130);
    QCOMPARE(small->GetBounds(), (Rect{50, 50, 150, 130}));
    f.Move(51, 90); // width 1: refused, the figure stays as it was
    QCOMPARE(small->GetBounds(), (Rect{50, 50, 150, 130}));
    f.Move(52, 90);
    QCOMPARE(small->GetBounds(), (Rect{50, 50, 52, 90}));
    f.Key(Qt::Key_Escape); // exactly back, not to the grab point; handle released
    QCOMPARE(small->GetBounds(), (Rect{50, 50, 100, 100}));
    QCOMPARE(g_selection, SelectionList{small});
    f.Move(200, 150);
    QCOMPARE(small->GetBounds(), (Rect{50, 50, 100, 100}));
    // A cancelled drag is no edit: nothing to save.
    QCOMPARE(modified.count(), 0);
    QVERIFY(!f.doc.IsModified());

    // Grab, drag, click to let go: one edit.
    f.Click(100, 100);
    f.Move(120, 110);
    QCOMPARE(modified.count(), 0);
    f.Click(120, 110);
    QCOMPARE(modified.count(), 1);
    QVERIFY(f.doc.IsModified());
    f.Move(250, 190);
    QCOMPARE(small->GetBounds(), (Rect{50, 50, 120, 110}));

    // Empty space keeps the selection; Esc clears it.
    f.Click(350, 250);
    QCOMPARE(g_selection, SelectionList{small});
    f.Key(Qt::Key_Escape);
    QVERIFY(g_selection.empty());
    QVERIFY(!small->IsSelected());
}

void ViewInputTest::moveWithMouseAndEscMovesBack()
{
    Fixture f;
    NSRect* a = f.AddRect(50, 50, 100, 100);
    NSRect* b = f.AddRect(200, 50, 220, 70);
    f.doc.SetModified(false);
    f.Click(60, 60);
    f.Click(210, 60);
    QCOMPARE(g_selection, (SelectionList{a, b}));

    f.view.HandleCommand(kMove);
    QVERIFY(f.ToolIs<CMoveTool>());
    f.Click(150, 150);
    f.Move(160, 145);
    f.Move(180, 170);
    QCOMPARE(a->GetBounds(), (Rect{80, 70, 130, 120}));
    QCOMPARE(b->GetBounds(), (Rect{230, 70, 250, 90}));
    f.Key(Qt::Key_Escape);
    QCOMPARE(a->GetBounds(), (Rect{50, 50, 100, 100}));
    QCOMPARE(b->GetBounds(), (Rect{200, 50, 220, 70}));
    QVERIFY(f.ToolIs<CSelectTool>());
    // A cancelled move is no edit: nothing to save.
    QVERIFY(!f.doc.IsModified());

    // A second click ends the move where it is: one edit.
    testing::EditNotices modified(f.doc);
    f.view.HandleCommand(kMove);
    f.Click(150, 150);
    f.Move(140, 150);
    f.Click(140, 150);
    QVERIFY(f.ToolIs<CSelectTool>());
    QCOMPARE(modified.count(), 1);
    QVERIFY(f.doc.IsModified());
    f.Move(100, 100);
    QCOMPARE(a->GetBounds(), (Rect{40, 50, 90, 100}));
}

void ViewInputTest::moveWithNothingSelectedReturnsToSelection()
{
    Fixture f;
    NSRect* a = f.AddRect(50, 50, 100, 100);
    f.view.HandleCommand(kMove);
    QVERIFY(f.ToolIs<CMoveTool>());
    f.Move(60, 60);
    QVERIFY(f.ToolIs<CSelectTool>());
    QCOMPARE(a->GetBounds(), (Rect{50, 50, 100, 100}));
}

void ViewInputTest::deleteAndSelectAllWithEachTool_data()
{
    QTest::addColumn<CommandId>("toolCommand"); // Separator: the selection tool
    QTest::addColumn<CommandId>("command");
    QTest::addColumn<int>("figuresLeft");
    QTest::addColumn<int>("selected");

    // Two figures, the first selected. Only the selection tool reacts; the others stay installed.
    QTest::newRow("select tool, 削除") << CommandId::Separator << kDelete << 1 << 0;
    QTest::newRow("select tool, すべて選択") << CommandId::Separator << kSelectAll << 2 << 2;
    QTest::newRow("rectangle tool, 削除") << kRectangle << kDelete << 2 << 1;
    QTest::newRow("rectangle tool, すべて選択") << kRectangle << kSelectAll << 2 << 1;
    QTest::newRow("periodic tool, 削除") << kPeriodic << kDelete << 2 << 1;
    QTest::newRow("periodic tool, すべて選択") << kPeriodic << kSelectAll << 2 << 1;
    QTest::newRow("move tool, 削除") << kMove << kDelete << 2 << 1;
    QTest::newRow("move tool, すべて選択") << kMove << kSelectAll << 2 << 1;
}

void ViewInputTest::deleteAndSelectAllWithEachTool()
{
    QFETCH(CommandId, toolCommand);
    QFETCH(CommandId, command);
    QFETCH(int, figuresLeft);
    QFETCH(int, selected);

    Fixture f;
    NSRect* first = f.AddRect(10, 10, 50, 50);
    NSRect* second = f.AddRect(100, 10, 150, 50);
    f.Click(20, 20);
    if (toolCommand != CommandId::Separator)
        QVERIFY(f.view.HandleCommand(toolCommand));
    CTool* before = f.view.CurrentTool();

    QVERIFY(f.view.HandleCommand(command));
    QCOMPARE(f.view.CurrentTool(), before);
    QCOMPARE(f.doc.GetFigureCount(), figuresLeft);
    QCOMPARE(static_cast<int>(g_selection.size()), selected);
    if (figuresLeft == 1)
        QCOMPARE(f.doc.GetFigure(0), static_cast<NSobject*>(second));
    else if (selected == 1)
        QCOMPARE(g_selection.front(), static_cast<NSobject*>(first));
}

void ViewInputTest::keysBecomeToolEvents_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<QByteArray>("event");

    QTest::newRow("Esc") << int(Qt::Key_Escape) << QByteArray("ESC");
    QTest::newRow("Delete") << int(Qt::Key_Delete) << QByteArray("DEL");
    QTest::newRow("A") << int(Qt::Key_A) << QByteArray("A");
    QTest::newRow("Z") << int(Qt::Key_Z) << QByteArray("Z");
    QTest::newRow("7") << int(Qt::Key_7) << QByteArray("7");
    QTest::newRow("Return is VK 13") << int(Qt::Key_Return) << QByteArray("\r");
    QTest::newRow("F1 is VK 0x70") << int(Qt::Key_F1) << QByteArray("p");
    QTest::newRow("Left arrow is VK 0x25") << int(Qt::Key_Left) << QByteArray("%");
}

void ViewInputTest::keysBecomeToolEvents()
{
    QFETCH(int, key);
    QFETCH(QByteArray, event);
    QCOMPARE(QByteArray::fromStdString(EventForKey(key)), event);
}

void ViewInputTest::escKeyEndsToolButDeselectCommandKeepsIt()
{
    Fixture f;
    NSRect* a = f.AddRect(10, 10, 50, 50);
    f.Click(20, 20);

    // Ctrl+A and A reach the tool as "A": nothing happens.
    f.Key(Qt::Key_A, Qt::ControlModifier);
    f.Key(Qt::Key_A);
    QCOMPARE(g_selection, SelectionList{a});

    f.view.HandleCommand(kRectangle);
    f.Click(100, 100);
    f.Move(150, 150);
    QVERIFY(f.view.RubberBand());
    QVERIFY(f.view.HandleCommand(kDeselect));
    QVERIFY(!f.view.RubberBand());
    QVERIFY(f.ToolIs<CRectTool>());
    // The next two clicks make a new rectangle.
    f.Click(200, 200);
    f.Click(220, 230);
    QCOMPARE(f.doc.GetFigureCount(), 2);
    QCOMPARE(static_cast<NSRect*>(f.doc.GetFigure(1))->GetBounds(), (Rect{200, 200, 220, 230}));

    f.view.HandleCommand(kRectangle);
    f.Click(100, 100);
    f.Move(150, 150);
    f.Key(Qt::Key_Escape);
    QVERIFY(!f.view.RubberBand());
    QVERIFY(f.ToolIs<CSelectTool>());
    QCOMPARE(f.doc.GetFigureCount(), 2);

    // The Delete key deletes the selection.
    f.Key(Qt::Key_Delete);
    QCOMPARE(f.doc.GetFigureCount(), 1);
    QVERIFY(g_selection.empty());
}

void ViewInputTest::installingToolAbandonsRectangle()
{
    Fixture f;
    f.view.HandleCommand(kRectangle);
    f.Click(100, 100);
    f.Move(150, 150);
    QVERIFY(f.view.RubberBand());
    f.view.HandleCommand(kMove);
    QVERIFY(f.ToolIs<CMoveTool>());
    QVERIFY(!f.view.RubberBand());
    QCOMPARE(f.doc.GetFigureCount(), 0);
}

void ViewInputTest::theViewServesExactlyTheViewsCommands()
{
    // Every command of the one table, with nothing to act on: the view takes those the table gives
    // it and no other. "画像を開く" asks for a file, which the script declines.
    int viewCommands = 0;
    for (const CommandEntry& entry : Commands()) {
        Fixture f;
        // The guide's mode choice is modal: declined as soon as it shows.
        if (entry.id == CommandId::ShowGuide)
            QTimer::singleShot(0, [] {
                if (QWidget* modal = QApplication::activeModalWidget())
                    modal->close();
            });
        const bool served = f.view.HandleCommand(entry.id);
        QVERIFY2(served == (entry.handler == CommandHandler::View), qPrintable(QString::number(ToInt(entry.id))));
        viewCommands += served ? 1 : 0;
        if (!served)
            QVERIFY(f.ToolIs<CSelectTool>());
        QCOMPARE(f.prompts.pathQuestions, entry.id == CommandId::OpenImage ? 1 : 0);
        // Nothing is selected and the document is empty: no attribute dialog opens, and without a
        // photograph there is no camera to ask about.
        QVERIFY(f.prompts.optionQuestions.empty() && f.prompts.tiltQuestions.empty());
        QVERIFY(f.prompts.cameraQuestions.empty());
    }
    // 削除, 移動, 長方形, 周期的に並ぶ長方形, 解除, 画像を開く, カメラ設定, すべて選択, the six attribute commands,
    // すべて登録, すべて再計算, 結果, 比較一覧, 入力支援画面表示, 元に戻す, やり直し, 切り取り, ｺﾋﾟｰ, 貼り付け
    // and the four zoom commands
    QCOMPARE(viewCommands, 28);
    Fixture f;
    QVERIFY(!f.view.HandleCommand(CommandId::Separator));
    QVERIFY(!f.view.HandleCommand(static_cast<CommandId>(-1)));
}

void ViewInputTest::figuresLeavingTheDocumentLeaveTheSelection()
{
    Fixture f;
    NSRect* a = f.AddRect(10, 10, 50, 50);
    NSRect* b = f.AddRect(100, 10, 150, 50);
    f.AddRect(200, 10, 250, 50);
    f.view.HandleCommand(kSelectAll);
    QCOMPARE(g_selection.size(), std::size_t{3});

    f.doc.RemoveFigure(b);
    QCOMPARE(g_selection.size(), std::size_t{2});
    QCOMPARE(g_selection.front(), static_cast<NSobject*>(a));

    // Opening a file discards the figures first.
    const std::vector<uint8_t> bytes = f.doc.Store();
    QVERIFY(f.doc.Load(bytes).Ok());
    QVERIFY(g_selection.empty());
    QCOMPARE(f.doc.GetFigureCount(), 2);

    f.view.HandleCommand(kSelectAll);
    f.doc.OnNewDocument();
    QVERIFY(g_selection.empty());
    f.view.OnDocumentReplaced();
    f.view.HandleCommand(kSelectAll);
    QVERIFY(g_selection.empty());
}

void ViewInputTest::documentReplacedResetsTheTool()
{
    Fixture f;
    NSRect* a = f.AddRect(50, 50, 100, 100);
    f.Click(60, 60);
    f.Click(100, 100);
    QVERIFY(f.view.CurrentTool()->IsInteracting());
    Q_UNUSED(a);

    f.doc.OnNewDocument();
    f.view.OnDocumentReplaced();
    QVERIFY(f.ToolIs<CSelectTool>());
    QVERIFY(!f.view.CurrentTool()->IsInteracting());
    // Mouse work goes on against the new, empty document.
    f.Move(120, 120);
    f.Click(120, 120);
    QVERIFY(g_selection.empty());

    // A half-drawn rectangle is dropped with its band.
    f.view.HandleCommand(kRectangle);
    f.Click(10, 10);
    f.Move(30, 30);
    f.view.OnDocumentReplaced();
    QVERIFY(!f.view.RubberBand());
    QVERIFY(f.ToolIs<CSelectTool>());
}

void ViewInputTest::selectionChangesDoNotModifyDocument()
{
    Fixture f;
    f.AddRect(10, 10, 50, 50);
    f.doc.SetModified(false);
    testing::EditNotices modified(f.doc);
    f.Click(20, 20);
    f.view.HandleCommand(kSelectAll);
    f.view.HandleCommand(kDeselect);
    f.view.HandleCommand(kDelete); // nothing selected: nothing deleted
    QCOMPARE(modified.count(), 0);
    QVERIFY(!f.doc.IsModified());
}

QTEST_MAIN(ViewInputTest)
#include "view_input_test.moc"
