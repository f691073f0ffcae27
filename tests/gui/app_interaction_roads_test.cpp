// Whatever takes over in the middle of an interaction, through the real main window: a handle drag
// or a move the person sees is finished and recorded as its edit, a half-drawn figure is dropped,
// and afterwards the screen, the saved file, the unsaved mark and what undo does all agree.
#include <functional>
#include <optional>

#include <QAction>
#include <QClipboard>
#include <QMimeData>
#include <QMouseEvent>
#include <QToolBar>
#include <QtTest>

#include "gui/app/recent_file_list.h"
#include "gui/common/command_id.h"
#include "gui/tools/select_tool.h"
#include "gui/tools/selection.h"
#include "gui/view/figure_clipboard.h"
#include "gui/view/kuoberu_view.h"
#include "support/guide_driver.h"
#include "support/scripted_tool_prompts.h"
#include "support/shell_fixture.h"

using namespace quorvel;
using namespace quorvel::gui;
using quorvel::gui::testing::ScriptedToolPrompts;
using quorvel::gui::testing::ShellFixture;
using Answer = ShellPrompts::SaveAnswer;

namespace {

// The face the person reshapes: its top-left corner stays, its bottom-right corner is dragged 40
// pixels right and down.
constexpr Rect kFace{20, 60, 70, 110};
constexpr Rect kReshaped{20, 60, 110, 150};
// The same face carried 20 right and 15 down by the move tool.
constexpr Rect kMoved{40, 75, 90, 125};

QByteArray DocumentOfThree()
{
    CKuoberuDoc doc;
    testing::AddRect(doc, 10, 10, 60, 40); // clicked at (30, 20)
    testing::AddGroup(doc, 80, 10, 100, 30, 3);
    testing::AddRect(doc, kFace.left, kFace.top, kFace.right, kFace.bottom); // clicked at (30, 80)
    return testing::ToByteArray(doc.Store());
}

// The face's bounds in a document, if it holds the face: the only plain rectangle that begins
// below y = 60 (the other one, and any pasted copy of it, lie above).
std::optional<Rect> FaceIn(const CKuoberuDoc& doc)
{
    for (const auto& figure : doc.GetFigures()) {
        if (!figure->IsType("NSRect"))
            continue;
        const Rect bounds = static_cast<const NSRect&>(*figure).GetBounds();
        if (bounds.top >= kFace.top)
            return bounds;
    }
    return std::nullopt;
}

QString Describe(const std::optional<Rect>& face)
{
    if (!face)
        return QStringLiteral("none");
    return QStringLiteral("(%1, %2, %3, %4)").arg(face->left).arg(face->top).arg(face->right).arg(face->bottom);
}

// A shown main window over the saved file "three.kbr".
struct Window {
    Window()
    {
        view = shell.frame->View();
        view->SetPrompts(&answers);
        path = shell.Write(QStringLiteral("three.kbr"), DocumentOfThree());
        other = shell.Write(QStringLiteral("other.kbr"), testing::DocumentBytes(2));
        opened = shell.frame->Documents().OpenAtStartup(path);
        start = Bytes();
        shell.frame->resize(600, 500);
        shell.frame->show();
        active = QTest::qWaitForWindowActive(shell.frame.get());
    }

    void Click(int x, int y) { QTest::mouseClick(view, Qt::LeftButton, {}, QPoint(x, y)); }
    // Sent as the window system would: QTest::mouseMove sends nothing when the cursor stays put.
    void Move(int x, int y)
    {
        QMouseEvent move(QEvent::MouseMove, QPointF(x, y), view->mapToGlobal(QPointF(x, y)), Qt::NoButton, Qt::NoButton,
            Qt::NoModifier);
        QApplication::sendEvent(view, &move);
    }
    void Key(Qt::Key key, Qt::KeyboardModifiers modifiers = {}) { QTest::keyClick(view, key, modifiers); }
    void Command(CommandId id) { shell.frame->OnCommand(id); }
    // A button of the drawing tool bar, clicked.
    void Button(CommandId id)
    {
        QWidget* button = shell.frame->DrawingToolBar()->widgetForAction(shell.frame->Action(id));
        QVERIFY(button != nullptr);
        QTest::mouseClick(button, Qt::LeftButton);
    }
    std::vector<uint8_t> Bytes() const { return shell.doc.Store(); }
    std::optional<Rect> Face() const { return FaceIn(shell.doc); }
    bool Marked() const { return shell.frame->isWindowModified(); }
    bool CanUndo() const { return shell.frame->Action(CommandId::EditUndo)->isEnabled(); }
    bool CanRedo() const { return shell.frame->Action(CommandId::EditRedo)->isEnabled(); }

    // Selects the face, takes its bottom-right handle and drags it 40 pixels: nothing held down.
    void GrabAndDrag()
    {
        Click(30, 80);
        Click(70, 110);
        Move(110, 150);
    }

    ShellFixture shell;
    ScriptedToolPrompts answers;
    CKuoberuView* view = nullptr;
    QString path;
    QString other;
    bool opened = false;
    std::vector<uint8_t> start;
    bool active = false;
};

// The face in a file as it reads back.
std::optional<Rect> FaceInFile(const QByteArray& bytes)
{
    CKuoberuDoc doc;
    if (!doc.Load(std::vector<uint8_t>(bytes.begin(), bytes.end())).Ok())
        return Rect{-1, -1, -1, -1};
    return FaceIn(doc);
}

// One road taken in the middle of an interaction, and what it leaves.
struct RoadCase {
    const char* name;
    // Before the interaction: selections, answers, earlier edits.
    std::function<void(Window&)> prepare;
    // The interaction under way when the road is taken; the handle drag unless named.
    std::function<void(Window&)> interact;
    std::function<void(Window&)> road;
    std::optional<Rect> face; // on screen afterwards
    bool marked; // the unsaved mark afterwards
    std::optional<Rect> faceAfterUndo; // after one more undo
    // Anything else the road must have done.
    std::function<void(Window&)> check;
};

void Nothing(Window&)
{}
void Grab(Window& w)
{
    w.GrabAndDrag();
}
void StartMove(Window& w)
{
    w.Click(30, 80);
    w.Command(CommandId::Move);
    w.Click(50, 90);
    w.Move(70, 105);
}
void HalfDrawRectangle(Window& w)
{
    w.Command(CommandId::Rectangle);
    w.Click(150, 150);
    w.Move(200, 190);
}
std::function<void(Window&)> Command(CommandId id)
{
    return [id](Window& w) { w.Command(id); };
}

const std::vector<RoadCase>& RoadCases()
{
    static const std::vector<RoadCase> cases{
        // The drawing tools, clicked on the tool bar as the person does.
        {"移動 on the tool bar", Nothing, Grab, [](Window& w) { w.Button(CommandId::Move); }, kReshaped, true, kFace,
            nullptr},
        {"長方形 on the tool bar", Nothing, Grab, [](Window& w) { w.Button(CommandId::Rectangle); }, kReshaped, true,
            kFace, nullptr},
        {"周期的に並ぶ長方形 on the tool bar", [](Window& w) { w.answers.count = 4; }, Grab,
            [](Window& w) { w.Button(CommandId::PeriodicRectangles); }, kReshaped, true, kFace, nullptr},
        // The attribute commands record their own step after the reshape: one undo takes back the
        // attribute only.
        {"明度入力", [](Window& w) { w.answers.optionAnswers = {4}; }, Grab, Command(CommandId::Brightness), kReshaped,
            true, kReshaped, [](Window& w) { QCOMPARE(w.shell.doc.GetFigure(2)->GetBrightness(), 4); }},
        {"傾斜入力",
            [](Window& w) {
                w.answers.tiltAnswers = {30.0f, 45.5f};
            },
            Grab, Command(CommandId::Tilt), kReshaped, true, kReshaped, nullptr},
        {"直角凹み入力", [](Window& w) { w.answers.optionAnswers = {2}; }, Grab, Command(CommandId::RightAngleRecess),
            kReshaped, true, kReshaped, nullptr},
        {"凹部入力",
            [](Window& w) {
                w.answers.optionAnswers = {3, 1};
            },
            Grab, Command(CommandId::Concave), kReshaped, true, kReshaped, nullptr},
        {"凸部入力", [](Window& w) { w.answers.optionAnswers = {5}; }, Grab, Command(CommandId::Convex), kReshaped,
            true, kReshaped, nullptr},
        {"湾曲部入力", [](Window& w) { w.answers.optionAnswers = {3}; }, Grab, Command(CommandId::CurvedPart),
            kReshaped, true, kReshaped, nullptr},
        // Evaluation: a registration is a step; the windows that only show record none.
        {"すべて登録", [](Window& w) { w.answers.nameAnswers = {QStringLiteral("東側の案")}; }, Grab,
            Command(CommandId::RegisterAll), kReshaped, true, kReshaped,
            [](Window& w) { QCOMPARE(w.shell.doc.GetRegisteredCount(), 1); }},
        {"すべて再計算",
            [](Window& w) {
                w.answers.nameAnswers = {QStringLiteral("西側の案")};
                w.Command(CommandId::RegisterAll);
            },
            Grab, Command(CommandId::RecomputeAll), kReshaped, true, kReshaped, nullptr},
        {"結果", Nothing, Grab, Command(CommandId::Result), kReshaped, true, kFace, nullptr},
        {"比較一覧", Nothing, Grab, Command(CommandId::VariantsTable), kReshaped, true, kFace, nullptr},
        // Editing: the reshape is recorded first, so undoing the edit brings back the shape the
        // history holds.
        {"削除", Nothing, Grab, Command(CommandId::Delete), std::nullopt, true, kReshaped, nullptr},
        {"the Delete key", Nothing, Grab, [](Window& w) { w.Key(Qt::Key_Delete); }, std::nullopt, true, kReshaped,
            nullptr},
        {"切り取り", Nothing, Grab, Command(CommandId::EditCut), std::nullopt, true, kReshaped,
            [](Window&) {
                const std::optional<FigureList> cut =
                    FiguresFromBytes(FigureBytes(QGuiApplication::clipboard()->mimeData()));
                QVERIFY(cut && cut->size() == 1);
                QCOMPARE(static_cast<const NSRect&>(*cut->front()).GetBounds(), kReshaped);
            }},
        {"ｺﾋﾟｰ", Nothing, Grab, Command(CommandId::EditCopy), kReshaped, true, kFace,
            [](Window& w) {
                const std::optional<FigureList> copied =
                    FiguresFromBytes(FigureBytes(QGuiApplication::clipboard()->mimeData()));
                QVERIFY(copied && copied->size() == 1);
                QCOMPARE(static_cast<const NSRect&>(*copied->front()).GetBounds(), kReshaped);
                QVERIFY(w.shell.doc.GetFigureCount() == 3);
            }},
        {"貼り付け",
            [](Window& w) {
                w.Click(30, 20);
                w.Command(CommandId::EditCopy);
                w.Key(Qt::Key_Escape);
            },
            Grab, Command(CommandId::EditPaste), kReshaped, true, kReshaped,
            [](Window& w) { QCOMPARE(w.shell.doc.GetFigureCount(), 4); }},
        // Undo in the middle of a drag: the drag is finished, then taken back, and can be redone.
        {"元に戻す", Nothing, Grab, Command(CommandId::EditUndo), kFace, false, kFace,
            [](Window& w) {
                QVERIFY(w.CanRedo());
                QVERIFY(!w.CanUndo());
                QVERIFY(w.Bytes() == w.start);
            }},
        {"Ctrl+Z", Nothing, Grab, [](Window& w) { w.Key(Qt::Key_Z, Qt::ControlModifier); }, kFace, false, kFace,
            [](Window& w) { QVERIFY(w.CanRedo()); }},
        // The finished drag is a new edit: what could be redone before is gone, as after any edit.
        {"やり直し",
            [](Window& w) {
                w.Click(30, 20);
                w.Key(Qt::Key_Right);
                w.Command(CommandId::EditUndo);
                w.Key(Qt::Key_Escape);
                QVERIFY(w.CanRedo());
            },
            Grab, Command(CommandId::EditRedo), kReshaped, true, kFace, [](Window& w) { QVERIFY(!w.CanRedo()); }},
        {"すべて選択", Nothing, Grab, Command(CommandId::SelectAll), kReshaped, true, kFace,
            [](Window&) { QCOMPARE(g_selection.size(), std::size_t{3}); }},
        {"Tab", Nothing, Grab, [](Window& w) { w.Key(Qt::Key_Tab); }, kReshaped, true, kFace,
            [](Window& w) { QCOMPARE(g_selection, SelectionList{w.shell.doc.GetFigure(0)}); }},
        {"上書き保存", Nothing, Grab, Command(CommandId::FileSave), kReshaped, false, kFace,
            [](Window& w) { QCOMPARE(FaceInFile(w.shell.Read(w.path)), std::optional<Rect>(kReshaped)); }},
        {"入力支援画面表示", Nothing, Grab,
            [](Window& w) {
                testing::GuideDriver guide(*w.shell.frame);
                bool recordedFirst = false;
                guide.Start([&](CModeSelectDlg& choice) {
                    // The reshape is already an edit while the guide's first question is shown.
                    recordedFirst = w.shell.doc.IsModified() && w.CanUndo();
                    testing::GuideDriver::Cancel(choice);
                });
                QVERIFY(guide.seenModeChoice);
                QVERIFY(recordedFirst);
            },
            kReshaped, true, kFace, nullptr},
        // Esc and "解除" are the person taking the drag back: nothing is recorded.
        {"Esc", Nothing, Grab, [](Window& w) { w.Key(Qt::Key_Escape); }, kFace, false, kFace,
            [](Window& w) { QVERIFY(!w.CanUndo()); }},
        {"解除", Nothing, Grab, Command(CommandId::Deselect), kFace, false, kFace,
            [](Window& w) { QVERIFY(!w.CanUndo()); }},
        // The move tool in the middle of a move, the rectangle tool between its two clicks.
        {"a move, then 長方形", Nothing, StartMove, [](Window& w) { w.Button(CommandId::Rectangle); }, kMoved, true,
            kFace, nullptr},
        {"a move, then 明度入力", [](Window& w) { w.answers.optionAnswers = {4}; }, StartMove,
            Command(CommandId::Brightness), kMoved, true, kMoved, nullptr},
        {"a move, then Ctrl+Z", Nothing, StartMove, [](Window& w) { w.Key(Qt::Key_Z, Qt::ControlModifier); }, kFace,
            false, kFace, [](Window& w) { QVERIFY(w.CanRedo()); }},
        {"a half-drawn rectangle, then 移動", Nothing, HalfDrawRectangle, [](Window& w) { w.Button(CommandId::Move); },
            kFace, false, kFace, [](Window& w) { QCOMPARE(w.shell.doc.GetFigureCount(), 3); }},
        {"a half-drawn rectangle, then 切り取り", [](Window& w) { w.Click(30, 20); }, HalfDrawRectangle,
            Command(CommandId::EditCut), kFace, true, kFace,
            [](Window& w) { QCOMPARE(w.shell.doc.GetFigureCount(), 2); }},
    };
    return cases;
}

// The document file the window would write now, as it reads back.
std::optional<Rect> SavedFace(Window& w)
{
    w.Command(CommandId::FileSave);
    const QByteArray saved = w.shell.Read(w.path);
    if (saved != testing::ToByteArray(w.Bytes()))
        return Rect{-2, -2, -2, -2};
    return FaceInFile(saved);
}

} // namespace

class AppInteractionRoadsTest : public QObject {
    Q_OBJECT
private slots:
    void init() { QGuiApplication::clipboard()->clear(); }
    void cleanup() { g_selection.clear(); }
    void everyRoadEndsTheInteractionAsTheScreenShowsIt();
    void documentRoadsAskAboutTheFinishedEdit_data();
    void documentRoadsAskAboutTheFinishedEdit();
    void closingCancelledKeepsTheFinishedEdit();
    void deleteDuringGrabThenUndoRestoresWhatTheHistoryRecorded();
    void tabStepsThroughTheFiguresAndScrollsToThem();
};

void AppInteractionRoadsTest::everyRoadEndsTheInteractionAsTheScreenShowsIt()
{
    for (const RoadCase& c : RoadCases()) {
        Window w;
        QVERIFY(w.opened && w.active);
        c.prepare(w);
        c.interact(w);
        QVERIFY2(w.view->CurrentTool()->IsInteracting(), c.name);
        c.road(w);

        const QString at = QString::fromUtf8(c.name);
        QVERIFY2(!w.view->CurrentTool()->IsInteracting(), c.name);
        QVERIFY2(!w.view->RubberBand().has_value(), c.name);
        QVERIFY2(w.answers.unanswered.isEmpty(), c.name);
        QVERIFY2(w.Face() == c.face, qPrintable(at + QStringLiteral(": face ") + Describe(w.Face())));
        QVERIFY2(w.Marked() == c.marked, c.name);
        QVERIFY2(w.shell.doc.IsModified() == c.marked, c.name);
        // A mouse move after the road drags nothing along.
        w.Move(300, 300);
        QVERIFY2(w.Face() == c.face, c.name);
        if (c.check)
            c.check(w);
        if (QTest::currentTestFailed())
            QFAIL(c.name);

        // The file holds what the screen shows.
        QVERIFY2(SavedFace(w) == c.face, qPrintable(at + QStringLiteral(": saved ") + Describe(SavedFace(w))));
        QVERIFY2(!w.Marked(), c.name);

        // One undo, then every undo: each step holds what it did, and nothing was changed outside
        // the history.
        w.Command(CommandId::EditUndo);
        QVERIFY2(w.Face() == c.faceAfterUndo, qPrintable(at + QStringLiteral(": undone ") + Describe(w.Face())));
        while (w.CanUndo())
            w.Command(CommandId::EditUndo);
        QVERIFY2(w.Bytes() == w.start, c.name);
        g_selection.clear();
    }
}

void AppInteractionRoadsTest::documentRoadsAskAboutTheFinishedEdit_data()
{
    QTest::addColumn<QString>("road");
    QTest::addColumn<bool>("asks");
    QTest::addColumn<int>("figures"); // in the document that replaced this one; -1: not replaced
    QTest::newRow("新規作成") << QStringLiteral("new") << true << 0;
    QTest::newRow("開く") << QStringLiteral("open") << true << 2;
    QTest::newRow("recent file") << QStringLiteral("recent") << true << 2;
    QTest::newRow("a dropped file") << QStringLiteral("drop") << true << 2;
    QTest::newRow("closing the window") << QStringLiteral("close") << true << -1;
    QTest::newRow("アプリケーションの終了") << QStringLiteral("exit") << true << -1;
    // A recovered document replaces this one without a question.
    QTest::newRow("recovery") << QStringLiteral("recover") << false << 1;
}

void AppInteractionRoadsTest::documentRoadsAskAboutTheFinishedEdit()
{
    QFETCH(QString, road);
    QFETCH(bool, asks);
    QFETCH(int, figures);
    Window w;
    QVERIFY(w.opened && w.active);
    w.shell.frame->RecentFiles().Add(w.other);
    w.GrabAndDrag();
    if (asks)
        w.shell.prompts.QueueSaveAnswer(Answer::Yes);

    if (road == QLatin1String("new")) {
        w.Command(CommandId::FileNew);
    } else if (road == QLatin1String("open")) {
        w.shell.prompts.QueueOpenPath(w.other);
        w.Command(CommandId::FileOpen);
    } else if (road == QLatin1String("recent")) {
        QCOMPARE(w.shell.frame->RecentFiles().Paths().value(0), w.other);
        w.Command(CommandId::RecentFile1);
    } else if (road == QLatin1String("drop")) {
        QMimeData data;
        data.setUrls({QUrl::fromLocalFile(w.other)});
        QDragEnterEvent enter(QPoint(20, 20), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(w.shell.frame.get(), &enter);
        QDropEvent drop(QPointF(20, 20), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(w.shell.frame.get(), &drop);
        // The document is opened once the drop is over.
        QTRY_COMPARE(w.shell.prompts.SaveQuestions().size(), 1);
    } else if (road == QLatin1String("close")) {
        QVERIFY(w.shell.frame->close());
    } else if (road == QLatin1String("exit")) {
        w.Command(CommandId::AppExit);
        QVERIFY(!w.shell.frame->isVisible());
    } else if (road == QLatin1String("recover")) {
        const QString copy = w.shell.Write(QStringLiteral("autosave.kbr"), testing::DocumentBytes(1));
        QVERIFY(w.shell.frame->Documents().OpenRecovered(copy, QString(), {}).Ok());
    }

    QCOMPARE(w.shell.prompts.SaveQuestions().size(), asks ? 1 : 0);
    QVERIFY(w.shell.prompts.Unanswered().isEmpty());
    QVERIFY(w.shell.prompts.AllAnswersUsed());
    // The answer Yes wrote the face as it was on screen.
    QCOMPARE(FaceInFile(w.shell.Read(w.path)), std::optional<Rect>(asks ? kReshaped : kFace));
    QVERIFY(!w.view->CurrentTool()->IsInteracting());
    if (figures < 0) {
        // Closed: what the window shows is what was saved.
        QVERIFY(!w.shell.frame->isVisible());
        QCOMPARE(w.Face(), std::optional<Rect>(kReshaped));
        QVERIFY(!w.shell.doc.IsModified());
        return;
    }
    // The window lets go of the old figures: the new document's take no drag.
    QCOMPARE(w.shell.doc.GetFigureCount(), figures);
    QVERIFY(g_selection.empty());
    QVERIFY(!w.CanUndo());
    const std::vector<uint8_t> replaced = w.Bytes();
    w.Move(200, 200);
    QVERIFY(w.Bytes() == replaced);
}

void AppInteractionRoadsTest::closingCancelledKeepsTheFinishedEdit()
{
    Window w;
    QVERIFY(w.opened && w.active);
    w.GrabAndDrag();
    w.shell.prompts.QueueSaveAnswer(Answer::Cancel);
    QVERIFY(!w.shell.frame->close());
    QCOMPARE(w.shell.prompts.SaveQuestions().size(), 1);
    QVERIFY(w.shell.frame->isVisible());
    QCOMPARE(w.Face(), std::optional<Rect>(kReshaped));
    QVERIFY(w.Marked());
    // The drag ended with the question: the mouse carries nothing along now.
    QVERIFY(!w.view->CurrentTool()->IsInteracting());
    w.Move(200, 200);
    QCOMPARE(w.Face(), std::optional<Rect>(kReshaped));
    w.Command(CommandId::EditUndo);
    QCOMPARE(w.Face(), std::optional<Rect>(kFace));
    QVERIFY(!w.Marked());
}

void AppInteractionRoadsTest::deleteDuringGrabThenUndoRestoresWhatTheHistoryRecorded()
{
    Window w;
    QVERIFY(w.opened && w.active);
    w.GrabAndDrag();
    w.Key(Qt::Key_Delete);
    QCOMPARE(w.Face(), std::nullopt);
    QVERIFY(w.Marked());

    // The face comes back as the history recorded it, reshaped, and the document still differs from
    // its file; one more undo takes the reshape back to the file's face.
    w.Command(CommandId::EditUndo);
    QCOMPARE(w.Face(), std::optional<Rect>(kReshaped));
    QVERIFY(w.Marked());
    QVERIFY(w.shell.doc.IsModified());
    w.Command(CommandId::EditUndo);
    QCOMPARE(w.Face(), std::optional<Rect>(kFace));
    QVERIFY(!w.Marked());
    QVERIFY(w.Bytes() == w.start);
    QVERIFY(!w.CanUndo());
}

void AppInteractionRoadsTest::tabStepsThroughTheFiguresAndScrollsToThem()
{
    ShellFixture shell;
    CKuoberuDoc far;
    testing::AddRect(far, 10, 10, 60, 40);
    testing::AddRect(far, 1500, 900, 1580, 960); // beyond the window's right and bottom edges
    testing::AddGroup(far, 100, 200, 130, 240, 4);
    QVERIFY(shell.frame->Documents().OpenAtStartup(
        shell.Write(QStringLiteral("far.kbr"), testing::ToByteArray(far.Store()))));
    shell.frame->resize(600, 500);
    shell.frame->show();
    QVERIFY(QTest::qWaitForWindowActive(shell.frame.get()));
    CKuoberuView* view = shell.frame->View();
    const auto figure = [&](int i) { return shell.doc.GetFigure(i); };
    const auto shown = [&](int i) {
        const Rect b = static_cast<const NSRect&>(*figure(i)).GetBounds();
        return view->rect().contains(view->Transform().ToScreen(QRect(b.left, b.top, b.Width(), b.Height())));
    };
    QVERIFY(!shown(1));

    struct Step {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        int selected;
    };
    // Nothing selected: Tab starts at the first figure; then on in document order, round the end,
    // and back with Shift+Tab (which the window system may also send as Backtab).
    const Step steps[] = {{Qt::Key_Tab, {}, 0}, {Qt::Key_Tab, {}, 1}, {Qt::Key_Tab, {}, 2}, {Qt::Key_Tab, {}, 0},
        {Qt::Key_Tab, Qt::ShiftModifier, 2}, {Qt::Key_Backtab, Qt::ShiftModifier, 1},
        {Qt::Key_Backtab, Qt::ShiftModifier, 0}};
    for (const Step& step : steps) {
        QTest::keyClick(view, step.key, step.modifiers);
        QCOMPARE(g_selection, SelectionList{figure(step.selected)});
        QVERIFY(figure(step.selected)->IsSelected());
        // Its handles show: a figure read from the file has them now.
        QVERIFY(!figure(step.selected)->GetHandles().empty());
        QVERIFY(shown(step.selected));
        QVERIFY(view->hasFocus());
    }
    // Nothing selected and Shift+Tab: the last figure.
    QTest::keyClick(view, Qt::Key_Escape);
    QVERIFY(g_selection.empty());
    QTest::keyClick(view, Qt::Key_Tab, Qt::ShiftModifier);
    QCOMPARE(g_selection, SelectionList{figure(2)});
    // Selecting is no edit.
    QVERIFY(!shell.frame->isWindowModified());

    // A half-drawn rectangle is dropped, and the figure's handle can be grabbed at once.
    shell.frame->OnCommand(CommandId::Rectangle);
    QTest::mouseClick(view, Qt::LeftButton, {}, QPoint(300, 300));
    QTest::keyClick(view, Qt::Key_Tab);
    QVERIFY(!view->RubberBand().has_value());
    QVERIFY(dynamic_cast<CSelectTool*>(view->CurrentTool()) != nullptr);
    QCOMPARE(g_selection, SelectionList{figure(0)});
    QCOMPARE(shell.doc.GetFigureCount(), 3);
    g_selection.clear();
}

QTEST_MAIN(AppInteractionRoadsTest)
#include "app_interaction_roads_test.moc"
