// The attribute commands and the register command, against a fake view whose dialogs a script
// answers: what each writes into which figures, and every way a dialog can be dismissed.
#include <QTest>

#include "core/document/kuoberu_doc.h"
#include "core/model/cp932.h"
#include "gui/attributes/concave_command.h"
#include "gui/attributes/curvature_command.h"
#include "gui/attributes/option_commands.h"
#include "gui/attributes/register_command.h"
#include "gui/attributes/tilt_command.h"
#include "gui/evaluation/comparison_windows.h"
#include "gui/view/tool_factory.h"
#include "support/fake_tool_environment.h"

using namespace quorvel;
using namespace quorvel::gui;
using quorvel::gui::testing::FakeToolEnvironment;

namespace {

// Every attribute of a figure, to tell what a command touched.
struct Attributes {
    // Of and kUntouched fill these members by position, so their order here must match both lists.
    // Two of the six integers swapped in one place would still compile and would quietly compare
    // the wrong attributes.
    int32_t brightness, recess, concave, topShape, convex, curvature;
    float vertical, horizontal;
    Colour line;

    // Copies the values out of the figure, so the result is a snapshot that a later change to the
    // figure leaves alone.
    static Attributes Of(const NSobject& f)
    {
        return {f.GetBrightness(), f.GetRecessEdges(), f.GetConcaveKind(), f.GetTopShape(), f.GetConvexKind(),
            f.GetCurvature(), f.GetVerticalTilt(), f.GetHorizontalTilt(), f.GetLineColor()};
    }
    // Compares member by member, the tilts and the line colour included, so one stray write by a
    // command is enough to make a figure differ from what a test expects.
    bool operator==(const Attributes&) const = default;
};

// A new figure's attributes.
const Attributes kUntouched{1, 0, 0, 0, 0, 0, 0.0f, 0.0f, kGreen};

// The commands by their factory operations; a test row names one by its index here.
constexpr int kBrightness = 0, kTilt = 1, kRecess = 2, kConcave = 3, kConvex = 4, kCurvature = 5;
// Indexed by the constants above, so both must keep the same order: kMakers[kConcave] is
// kMakers[3], MakeConcaveCommand. A maker inserted in the middle shifts the meaning of each later
// index.
constexpr ToolMaker kMakers[] = {&CToolFactory::MakeBrightnessCommand, &CToolFactory::MakeTiltCommand,
    &CToolFactory::MakeRecessCommand, &CToolFactory::MakeConcaveCommand, &CToolFactory::MakeConvexCommand,
    &CToolFactory::MakeCurvatureCommand};

// Makes the command by its factory operation, as the view does.
std::unique_ptr<CTool> Make(FakeToolEnvironment& env, int command)
{
    // The factory fills this slot instead of returning the tool. The factory and the comparison
    // windows are gone when Make returns, while the command lives on with the caller; env has to
    // outlive it.
    std::unique_ptr<CTool> slot;
    // The attribute commands keep nothing of the comparison windows.
    const ComparisonWindows comparisons(nullptr);
    (CToolFactory(env, comparisons).*kMakers[command])(slot);
    return slot;
}

// The common starting document: two plain rectangles and one group, none of them selected. The
// pointers are for looking at the figures and selecting them, and nothing here frees them.
struct ThreeFigures {
    // Members are initialised in the order they are declared, so the document receives a, then b,
    // then c. The register test relies on this when it expects a's brightness in the first
    // registered figure.
    explicit ThreeFigures(FakeToolEnvironment& env) :
        a(env.AddRect(10, 10, 50, 40)),
        b(env.AddRect(60, 10, 90, 40)),
        c(env.AddGroup(10, 60, 30, 80, 3))
    {
        // Lowered after the figures are in, so that a raised flag later on can be put down to the
        // command under test. A test that adds more figures has to lower it again.
        env.doc.SetModified(false);
    }
    NSRect* a;
    NSRect* b;
    NSKyomeiRect* c;
};

} // namespace

// Lets the struct be a column of a test table. The macro specialises a Qt template from the global
// namespace, so it has to stand outside the unnamed namespace above.
Q_DECLARE_METATYPE(Attributes)

class AttributesCommandsTest : public QObject {
    Q_OBJECT
private slots:
    // Qt Test pairs slots by name: the one ending in _data fills a table, and the slot without the
    // suffix then runs once for each row. Renaming one of a pair without the other breaks the
    // link.
    void nothingSelectedOpensNoDialog_data();
    void nothingSelectedOpensNoDialog();
    void eachCommandWritesItsAttributeIntoEverySelectedFigureOnly_data();
    void eachCommandWritesItsAttributeIntoEverySelectedFigureOnly();
    void dismissedDialogsChangeNothing_data();
    void dismissedDialogsChangeNothing();
    void dismissingTheTopShapeKeepsTheConcaveKind();
    void convexLeavesTheConcaveKind();
    void curvatureSkipsGroupsWithOneMessage();
    void curvatureOfOnlyGroupsIsNoEdit();
    void commandsIgnoreMouseAndKeys();
    void registerProposesTheNextNumberAndRegistersTheFigures();
    void registerCancelAddsNothing();
    void registerWithoutFiguresSaysSo();
    void registerAcceptsAnEmptyName();
    void registerRefusesANameCodePage932CannotHold();
};

// One row for each entry of kMakers, since the rule that an empty selection asks nothing holds for
// all six commands alike.
void AttributesCommandsTest::nothingSelectedOpensNoDialog_data()
{
    QTest::addColumn<int>("command");
    QTest::newRow("明度入力") << kBrightness;
    QTest::newRow("傾斜入力") << kTilt;
    QTest::newRow("直角凹み入力") << kRecess;
    QTest::newRow("凹部入力") << kConcave;
    QTest::newRow("凸部入力") << kConvex;
    QTest::newRow("湾曲部入力") << kCurvature;
}

// Start has to look at the selection before it opens a dialog. The document does hold a figure,
// which shows that having figures is not enough and that a command does not fall back to one
// nobody selected.
void AttributesCommandsTest::nothingSelectedOpensNoDialog()
{
    QFETCH(int, command);
    FakeToolEnvironment env;
    NSRect* r = env.AddRect(10, 10, 50, 40);
    env.doc.SetModified(false);
    // Answers stand ready: a command that asked anyway would take them.
    env.prompts.optionAnswers = {3, 1};
    // Two answers of each kind cover the longest dialogue of a command: the tilt command asks for
    // two angles and the concave command asks two options.
    env.prompts.tiltAnswers = {30.0f, 45.0f};

    // The tool still reports that it has finished, so an empty selection ends the command in the
    // same way as a completed one.
    QCOMPARE(Make(env, command)->Start(), kToolFinished);
    QVERIFY(env.prompts.optionQuestions.empty());
    QVERIFY(env.prompts.tiltQuestions.empty());
    QVERIFY(Attributes::Of(*r) == kUntouched);
    QCOMPARE(env.edits, 0);
    QCOMPARE(env.redraws, 0);
}

// Each expected value starts as a copy of kUntouched with the command's own members changed, so a
// row also states that the remaining attributes keep their defaults.
void AttributesCommandsTest::eachCommandWritesItsAttributeIntoEverySelectedFigureOnly_data()
{
    QTest::addColumn<int>("command");
    QTest::addColumn<QList<int>>("options"); // the option dialogs' answers, in order
    QTest::addColumn<QList<float>>("tilts");
    QTest::addColumn<QList<OptionDialog>>("asked");
    QTest::addColumn<Attributes>("expected"); // what a selected plain figure holds afterwards

    // The answer 3 is stored as it is given, without being shifted to an index from zero. The
    // default brightness is 1, so the write is visible.
    Attributes brightness = kUntouched;
    brightness.brightness = 3; // the third sample
    QTest::newRow("明度: third sample") << kBrightness << QList<int>{3} << QList<float>{}
                                        << QList<OptionDialog>{OptionDialog::Brightness} << brightness;
    Attributes tilt = kUntouched;
    // The two tilt answers are taken in order: the first, 30, becomes the vertical tilt and the
    // second, 45, the horizontal one. Different numbers make an exchange of the two show up.
    tilt.vertical = 30.0f;
    tilt.horizontal = 45.0f;
    QTest::newRow("傾斜: 30 then 45") << kTilt << QList<int>{} << QList<float>{30.0f, 45.0f} << QList<OptionDialog>{}
                                      << tilt;
    Attributes recess = kUntouched;
    recess.recess = 4;
    QTest::newRow("直角凹み: four edges")
        << kRecess << QList<int>{4} << QList<float>{} << QList<OptionDialog>{OptionDialog::Recess} << recess;
    Attributes concave = kUntouched;
    concave.concave = 5; // 完全な穴ないし開口部
    concave.topShape = 1; // 上部に直角を持たない形状
    QTest::newRow("凹部: an opening with an arched top")
        << kConcave << QList<int>{5, 1} << QList<float>{}
        << QList<OptionDialog>{OptionDialog::Concave, OptionDialog::TopShape} << concave;
    Attributes convex = kUntouched;
    convex.convex = 3; // 周囲の壁と同一色
    QTest::newRow("凸部: same colour as the wall")
        << kConvex << QList<int>{3} << QList<float>{} << QList<OptionDialog>{OptionDialog::Convex} << convex;
    Attributes curvature = kUntouched;
    // The one command here that writes a second attribute by itself: the line colour goes from
    // green to cyan although no dialog asks for it.
    curvature.curvature = 5;
    curvature.line = kCyan;
    QTest::newRow("湾曲: a quarter circle")
        << kCurvature << QList<int>{5} << QList<float>{} << QList<OptionDialog>{OptionDialog::Curvature} << curvature;
}

// Checks both sides of the write: a and b must hold the expected attributes, while the group c and
// the extra rectangle, neither of them selected, must stay as they were.
void AttributesCommandsTest::eachCommandWritesItsAttributeIntoEverySelectedFigureOnly()
{
    QFETCH(int, command);
    QFETCH(QList<int>, options);
    QFETCH(QList<float>, tilts);
    QFETCH(QList<OptionDialog>, asked);
    QFETCH(Attributes, expected);

    FakeToolEnvironment env;
    ThreeFigures f(env);
    NSRect* unselected = env.AddRect(100, 100, 150, 150);
    // The extra rectangle was added after ThreeFigures had lowered the flag, so it is lowered once
    // more.
    env.doc.SetModified(false);
    // b is selected before a, against their order in the document. The comparison of the selection
    // further down therefore also notices a command that sorts or rebuilds the list.
    env.Select(f.b);
    env.Select(f.a);
    for (int value : options)
        env.prompts.optionAnswers.push_back(value);
    for (float value : tilts)
        env.prompts.tiltAnswers.push_back(value);

    QCOMPARE(Make(env, command)->Start(), kToolFinished);

    // Compares the kinds of dialog as well as their order. For the concave row, Concave must come
    // before TopShape.
    QCOMPARE(QList<OptionDialog>(env.prompts.optionQuestions.begin(), env.prompts.optionQuestions.end()), asked);
    QCOMPARE(static_cast<int>(env.prompts.tiltQuestions.size()), static_cast<int>(tilts.size()));
    QVERIFY(env.prompts.unanswered.isEmpty());
    QVERIFY(Attributes::Of(*f.a) == expected);
    QVERIFY(Attributes::Of(*f.b) == expected);
    QVERIFY(Attributes::Of(*f.c) == kUntouched);
    QVERIFY(Attributes::Of(*unselected) == kUntouched);
    // The selection is the command's input, never its output.
    QCOMPARE(env.selection, (SelectionList{f.b, f.a}));
    // A lower bound, so that a row passes whether its command reports one edit or one for each
    // dialog answered.
    QVERIFY(env.edits > 0);
}

// A negative number stands for a dismissed dialog, because a table column of plain numbers has no
// empty value. Zero could not serve: it is a real answer for the recess and the top shape.
void AttributesCommandsTest::dismissedDialogsChangeNothing_data()
{
    QTest::addColumn<int>("command");
    QTest::addColumn<QList<int>>("options"); // -1: dismissed
    QTest::addColumn<QList<float>>("tilts"); // -1: dismissed
    QTest::addColumn<int>("tiltQuestions");

    QTest::newRow("明度") << kBrightness << QList<int>{-1} << QList<float>{} << 0;
    QTest::newRow("直角凹み") << kRecess << QList<int>{-1} << QList<float>{} << 0;
    QTest::newRow("凸部") << kConvex << QList<int>{-1} << QList<float>{} << 0;
    QTest::newRow("湾曲: no cyan either") << kCurvature << QList<int>{-1} << QList<float>{} << 0;
    // The top-shape dialog never opens.
    QTest::newRow("凹部, first dialog") << kConcave << QList<int>{-1, 1} << QList<float>{} << 0;
    // The horizontal dialog never opens.
    QTest::newRow("垂直方向の傾斜") << kTilt << QList<int>{} << QList<float>{-1.0f, 45.0f} << 1;
    // The hard case: 30 has already been given when the second dialog is dismissed, and still
    // nothing may be written. The tilt command has to hold the first angle back until it has both.
    QTest::newRow("水平方向の傾斜") << kTilt << QList<int>{} << QList<float>{30.0f, -1.0f} << 2;
}

// Dismissing is no edit at all: no attribute changes, no message appears, no edit is reported and
// the document stays unmodified. A rectangle and a group are both selected, so neither kind of
// figure is touched early.
void AttributesCommandsTest::dismissedDialogsChangeNothing()
{
    QFETCH(int, command);
    QFETCH(QList<int>, options);
    QFETCH(QList<float>, tilts);
    QFETCH(int, tiltQuestions);

    FakeToolEnvironment env;
    ThreeFigures f(env);
    env.Select(f.a);
    env.Select(f.c);
    // Turns the table's -1 into an empty optional, which is how the script dismisses a dialog. In
    // the first concave row, {-1, 1} becomes a dismissal followed by an answer that must stay
    // unused.
    for (int value : options)
        env.prompts.optionAnswers.push_back(value < 0 ? std::nullopt : std::optional<int>(value));
    for (float value : tilts)
        env.prompts.tiltAnswers.push_back(value < 0 ? std::nullopt : std::optional<float>(value));

    QCOMPARE(Make(env, command)->Start(), kToolFinished);

    QCOMPARE(static_cast<int>(env.prompts.tiltQuestions.size()), tiltQuestions);
    // None for the tilt rows and one for the others. A second question would mean that the concave
    // command went on after its first dialog was dismissed.
    QVERIFY(env.prompts.optionQuestions.size() <= 1);
    QVERIFY(Attributes::Of(*f.a) == kUntouched);
    QVERIFY(Attributes::Of(*f.c) == kUntouched);
    QVERIFY(env.prompts.messages.isEmpty());
    QCOMPARE(env.edits, 0);
    QVERIFY(!env.doc.IsModified());
}

// Unlike the tilt command, the concave command writes after each dialog: the kind chosen in the
// first one stays even when the second is dismissed.
void AttributesCommandsTest::dismissingTheTopShapeKeepsTheConcaveKind()
{
    FakeToolEnvironment env;
    ThreeFigures f(env);
    // Set to something other than the default 0, so that a command which resets the top shape on
    // dismissal would be caught.
    f.a->SetTopShape(1);
    env.Select(f.a);
    env.prompts.optionAnswers = {2, std::nullopt};

    CConcaveCommand(env).Start();

    QCOMPARE(f.a->GetConcaveKind(), 2);
    QCOMPARE(f.a->GetTopShape(), 1); // as it was
    // One edit for the kind that was written; the dismissed second dialog adds none.
    QCOMPARE(env.edits, 1);
}

// Concave and convex are separate attributes of the same figure, and setting one must not clear
// the other. Starting from concave kind 4 makes a reset to 0 visible.
void AttributesCommandsTest::convexLeavesTheConcaveKind()
{
    FakeToolEnvironment env;
    ThreeFigures f(env);
    f.a->SetConcaveKind(4);
    env.Select(f.a);
    env.prompts.optionAnswers = {3};

    CConvexCommand(env).Start();

    QCOMPARE(f.a->GetConvexKind(), 3);
    QCOMPARE(f.a->GetConcaveKind(), 4);
}

// Groups cannot be given a curvature, but they do not stop the command: it passes over them, still
// writes to the plain rectangle, and says so once however many groups it met.
void AttributesCommandsTest::curvatureSkipsGroupsWithOneMessage()
{
    FakeToolEnvironment env;
    NSKyomeiRect* g1 = env.AddGroup(10, 10, 30, 30, 3);
    NSRect* r = env.AddRect(100, 10, 150, 60);
    NSKyomeiRect* g2 = env.AddGroup(10, 100, 30, 130, 4);
    // The rectangle stands between two groups in the selection. A command that gave up at the
    // first group would never reach it, and one that complained about each group would leave two
    // messages.
    env.Select(g1);
    env.Select(r);
    env.Select(g2);
    env.prompts.optionAnswers = {2};

    CCurvatureCommand(env).Start();

    QCOMPARE(env.prompts.messages, QStringList{kCurvatureSkipsGroupsMessage});
    QCOMPARE(r->GetCurvature(), 2);
    QCOMPARE(r->GetLineColor(), kCyan);
    QVERIFY(Attributes::Of(*g1) == kUntouched);
    QVERIFY(Attributes::Of(*g2) == kUntouched);
    // Redrawn at once, so the cyan outline shows.
    QCOMPARE(env.redraws, 1);
    QCOMPARE(env.edits, 1);
}

// The dialog is answered with 4, yet no selected figure can take it. The message is still given,
// but with nothing written the command must not report an edit, or the document would count as
// changed.
void AttributesCommandsTest::curvatureOfOnlyGroupsIsNoEdit()
{
    FakeToolEnvironment env;
    NSKyomeiRect* g = env.AddGroup(10, 10, 30, 30, 3);
    env.doc.SetModified(false);
    env.Select(g);
    env.prompts.optionAnswers = {4};

    CCurvatureCommand(env).Start();

    QCOMPARE(env.prompts.messages.size(), 1);
    QVERIFY(Attributes::Of(*g) == kUntouched);
    QCOMPARE(env.edits, 0);
}

// These commands do all their work in Start, which is not called here. Mouse and key events just
// answer that the tool continues, without opening a dialog or changing a figure.
void AttributesCommandsTest::commandsIgnoreMouseAndKeys()
{
    FakeToolEnvironment env;
    ThreeFigures f(env);
    env.Select(f.a);
    CBrightnessCommand command(env);
    QCOMPARE(command.OnLButtonDown({20, 20}), kToolContinues);
    QCOMPARE(command.OnMouseMove({30, 30}), kToolContinues);
    QCOMPARE(command.OnEvent(kEventDel), kToolContinues);
    // The selected rectangle survives the delete event, so the count is still the three figures
    // that were added.
    QCOMPARE(env.doc.GetFigureCount(), 3);
    QVERIFY(env.prompts.optionQuestions.empty());
}

// Registers the whole document under the name the dialog returns. The proposed number is the count
// of registered buildings plus one: two are there already, so 3 is proposed.
void AttributesCommandsTest::registerProposesTheNextNumberAndRegistersTheFigures()
{
    FakeToolEnvironment env;
    ThreeFigures f(env);
    // Changed before the first registration, so all three buildings are computed from the same
    // figures and their results can be compared for equality.
    f.a->SetBrightness(4);
    QVERIFY(env.doc.Register(*cp932::FromUtf8("東側")));
    QVERIFY(env.doc.Register(*cp932::FromUtf8("西側")));
    env.doc.SetModified(false);
    env.edits = 0; // the buildings to start from are not the command's
    // The selection plays no part.
    env.Select(f.b);
    env.prompts.nameAnswers = {QStringLiteral("建造物3")};

    QCOMPARE(CRegisterCommand(env).Start(), kToolFinished);

    QCOMPARE(env.prompts.proposedNames, QStringList{QStringLiteral("建造物3")});
    QCOMPARE(env.doc.GetRegisteredCount(), 3);
    const NSResultRecode& building = *env.doc.GetRegistered().back();
    QCOMPARE(building.GetName(), *cp932::FromUtf8("建造物3"));
    // The same figures registered by the core directly give the same values.
    const NSResultRecode& first = *env.doc.GetRegistered().front();
    QCOMPARE(building.GetReflectionValue(), first.GetReflectionValue());
    QCOMPARE(building.GetAttributeSum(), first.GetAttributeSum());
    QCOMPARE(building.GetSpectrumMoment(), first.GetSpectrumMoment());
    // All three figures are registered although b alone is selected, and the first of them carries
    // the brightness 4 given to a.
    QCOMPARE(building.GetFigures().size(), std::size_t{3});
    QCOMPARE(building.GetFigures()[0]->GetBrightness(), 4);
    QCOMPARE(env.selection, SelectionList{f.b});
    QCOMPARE(env.edits, 1);
}

// With one building registered the proposal is number 2. Cancelling afterwards leaves the count at
// 1 and reports no edit.
void AttributesCommandsTest::registerCancelAddsNothing()
{
    FakeToolEnvironment env;
    ThreeFigures f(env);
    QVERIFY(env.doc.Register(*cp932::FromUtf8("東側")));
    env.edits = 0; // the building to start from is not the command's
    env.prompts.nameAnswers = {std::nullopt};

    CRegisterCommand(env).Start();

    QCOMPARE(env.prompts.proposedNames, QStringList{QStringLiteral("建造物2")});
    QCOMPARE(env.doc.GetRegisteredCount(), 1);
    QCOMPARE(env.edits, 0);
}

// The check for figures comes before the name dialog: with an empty document the user gets a
// message and is never asked, so the waiting answer stays unused.
void AttributesCommandsTest::registerWithoutFiguresSaysSo()
{
    FakeToolEnvironment env;
    env.prompts.nameAnswers = {QStringLiteral("建造物1")};

    CRegisterCommand(env).Start();

    QCOMPARE(env.prompts.messages, QStringList{kNothingToRegisterMessage});
    QVERIFY(env.prompts.proposedNames.isEmpty());
    QCOMPARE(env.doc.GetRegisteredCount(), 0);
    QCOMPARE(env.edits, 0);
}

// An empty name is an answer and a cancelled dialog is not. The script tells them apart as an
// empty string against an empty optional, and the command must do the same.
void AttributesCommandsTest::registerAcceptsAnEmptyName()
{
    FakeToolEnvironment env;
    ThreeFigures f(env);
    env.prompts.nameAnswers = {QString()};

    CRegisterCommand(env).Start();

    QCOMPARE(env.doc.GetRegisteredCount(), 1);
    QCOMPARE(env.doc.GetRegistered().front()->GetName(), std::string());
}

// Names are kept as bytes of code page 932. The first character has a code there and the emoji has
// none, so the whole name is refused with a message instead of being stored with a gap or a
// substitute.
void AttributesCommandsTest::registerRefusesANameCodePage932CannotHold()
{
    FakeToolEnvironment env;
    ThreeFigures f(env);
    env.prompts.nameAnswers = {QStringLiteral("家\U0001F3E0")};

    CRegisterCommand(env).Start();

    QCOMPARE(env.prompts.messages, QStringList{kRegisterNameCharactersMessage});
    QCOMPARE(env.doc.GetRegisteredCount(), 0);
    QCOMPARE(env.edits, 0);
}

// Runs without a GUI application object, which is enough because the prompts are scripted. A test
// added here must not create a widget.
QTEST_GUILESS_MAIN(AttributesCommandsTest)
#include "attributes_commands_test.moc"
