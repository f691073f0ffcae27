// A first-time user follows the guide in mode A from the first step to the comparison, doing at each
// step what it says with the real commands and the mouse: photograph, faces, attributes, a row of
// windows, a lone part, two registrations and the result.
#include <QApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QTest>

#include "core/evaluation/wavelength_norm.h"
#include "core/model/ns_kyomei_rect.h"
#include "gui/evaluation/land_price_result_dlg.h"
#include "gui/view/kuoberu_view.h"
#include "support/dialog_font.h"
#include "support/guide_driver.h"
#include "support/scripted_tool_prompts.h"
#include "support/shell_fixture.h"

using namespace quorvel;
using namespace quorvel::gui;
using namespace quorvel::gui::testing;

namespace {

const QString kPhotograph = QStringLiteral(QUORVEL_SAMPLES "/facade.png");

// What the two buildings of the walk must give, worked out by hand from the weight tables and the
// evaluation rules (the view's pixels are the figures' coordinates):
//
// First building: the wall 400 x 340 (area 136000), brightness 2 (0.9), tilted 10 degrees, two
// recess edges (2.2); a row of four windows 40 x 50 at the default gap 5 (one window 2000, the
// whole row (15 + 4 x 40) x 4 x 50 = 35000), brightness 4 (0.7); a door 60 x 120 (7200), concave
// kind 1 (depth 0, reflection weight 0.1).
//   plain sum   2000 x 0.7                                  =   1400      (the row only)
//   tilt sum    cos(10 x 0.017453292222) x 0.9 x 136000     = 120540.47
//   recess sum  0.9 x 136000 x 2.2                          = 269280
//   concave sum 0 x 7200 x 1.0                              =      0
//   attribute sum                                           = 391220.47
//   lines: width 40 carries 35000 x 0.7 = 24500, width 60 7200 x 0.1 = 720, width 400
//   136000 x 0.9 = 122400; total 147620. The first building fixes the normaliser at 400:
//   moment = (0.1^2 x 24500 + 0.15^2 x 720 + 1^2 x 122400) / 147620 = 0.830925
//   reflection value = 391220.47 x 0.830925 = 325075.0
// Second building: one wall 480 x 380 (182400), brightness 5 (0.6), nothing else.
//   plain sum = attribute sum = 109440; one line at 480 / 400 = 1.2 with share 1: moment 1.44;
//   reflection value 157593.6
// e = 157593.6 / 325075.0 = 0.484792, D = e^(-1/4) = 1.198426, S = e^(-1/2) = 1.436225; e < 1, so
// the wording without the remarks.
constexpr float kAttributeSum1 = 391220.47f, kMoment1 = 0.830925f, kReflection1 = 325075.0f;
constexpr float kAttributeSum2 = 109440.0f, kMoment2 = 1.44f, kReflection2 = 157593.6f;
const QString kExpectedComparison =
    QStringLiteral("建造物1 のクオベル効率を 1 とすると\n\n"
                   "建造物2 のクオベル効率は 0.485 です。つまり、\n\n"
                   "クオベル効率により圧迫感が減少しています。このため、\n\n"
                   "建造物2 は 建造物1 にくらべ 1.198 倍遠くに見える事になります\n\n"
                   "同様に建物の前の敷地面積も見かけ上 1.436 倍広く感じられる事になります\n");

// Within a few units in the last place of a float.
bool Near(float value, float expected)
{
    return qAbs(value - expected) <= qAbs(expected) * 2e-6f;
}

struct Walk {
    Walk() : guide(*shell.frame), view(*shell.frame->View())
    {
        view.SetPrompts(&prompts);
        shell.frame->resize(900, 700);
        shell.frame->show();
    }

    void Command(CommandId id) { shell.frame->Action(id)->trigger(); }
    void Click(int x, int y) { QTest::mouseClick(&view, Qt::LeftButton, {}, QPoint(x, y)); }
    // Two clicks at opposite corners, the pointer moving between them as a hand would.
    void Trace(int left, int top, int right, int bottom)
    {
        Click(left, top);
        QMouseEvent move(QEvent::MouseMove, QPointF(right, bottom), view.mapToGlobal(QPointF(right, bottom)),
            Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(&view, &move);
        Click(right, bottom);
    }
    // The step on screen must be `caption`; then its button `next` is pressed.
    bool Next(const char* caption, int next)
    {
        if (guide.CurrentCaption() != QString::fromUtf8(caption)) {
            qWarning("expected %s, on screen: %s", caption, qPrintable(guide.CurrentCaption()));
            return false;
        }
        return guide.Press(next);
    }
    int SelectedCount() const
    {
        int selected = 0;
        for (const auto& figure : shell.doc.GetFigures())
            selected += figure->IsSelected() ? 1 : 0;
        return selected;
    }

    ShellFixture shell;
    ScriptedToolPrompts prompts;
    GuideDriver guide;
    CKuoberuView& view;
};

} // namespace

class GuideWalkthroughTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void modeAFromPhotographToComparison();
};

void GuideWalkthroughTest::initTestCase()
{
    QUORVEL_REQUIRE_DIALOG_FONT();
}

void GuideWalkthroughTest::modeAFromPhotographToComparison()
{
    // The walk's first registration fixes the normaliser, as in a fresh program run.
    SetWavelengthNorm(0.0f);
    Walk w;
    w.guide.Start([](CModeSelectDlg& choice) {
        GuideDriver::ChooseA(choice);
        GuideDriver::Ok(choice);
    });

    // 1.1: the photograph, through the button the step shows.
    w.prompts.path = kPhotograph;
    w.Command(CommandId::OpenImage);
    QTRY_VERIFY(!w.view.Photograph().isNull());
    QVERIFY(w.Next("手順1-1", 1028));

    // 1.2 to 1.5: the wall, its brightness, tilt and recesses.
    w.Command(CommandId::Rectangle);
    w.Trace(100, 60, 500, 400);
    QCOMPARE(w.shell.doc.GetFigureCount(), 1);
    QVERIFY(w.Next("手順1-2", 1029));
    w.Click(110, 390);
    QCOMPARE(w.SelectedCount(), 1);
    w.prompts.optionAnswers.push_back(2);
    w.Command(CommandId::Brightness);
    QVERIFY(w.Next("手順1-3", 1031));
    w.prompts.tiltAnswers = {10.0f, 0.0f};
    w.Command(CommandId::Tilt);
    QVERIFY(w.Next("手順1-4", 1033));
    w.prompts.optionAnswers.push_back(2);
    w.Command(CommandId::RightAngleRecess);
    QVERIFY(w.Next("手順1-5", 1035));
    NSobject* wall = w.shell.doc.GetFigure(0);
    QCOMPARE(wall->GetBrightness(), 2);
    QCOMPARE(wall->GetVerticalTilt(), 10.0f);
    QCOMPARE(wall->GetRecessEdges(), 2);
    QVERIFY(w.Next("手順1-7", 1038));

    // 2.1 to 2.3: a row of four windows and its brightness, chosen by its leftmost window.
    w.prompts.count = 4;
    w.Command(CommandId::PeriodicRectangles);
    w.Trace(130, 100, 170, 150);
    QCOMPARE(w.shell.doc.GetFigureCount(), 2);
    QVERIFY(w.Next("手順2-1", 1039));
    w.Command(CommandId::Deselect);
    w.Click(150, 125);
    QCOMPARE(w.SelectedCount(), 1);
    w.prompts.optionAnswers.push_back(4);
    w.Command(CommandId::Brightness);
    auto* row = dynamic_cast<NSKyomeiRect*>(w.shell.doc.GetFigure(1));
    QVERIFY(row != nullptr);
    QCOMPARE(row->GetCount(), 4);
    QCOMPARE(row->GetBrightness(), 4);
    QVERIFY(w.Next("手順2-2", 1041));
    QVERIFY(w.Next("手順2-3", 1042));

    // 3.1 to 3.3: a door, entered as a concave part with a flat top.
    w.Command(CommandId::Rectangle);
    w.Trace(300, 280, 360, 400);
    QVERIFY(w.Next("手順3-1", 1043));
    w.Command(CommandId::Deselect);
    w.Click(330, 340);
    QCOMPARE(w.SelectedCount(), 1);
    w.prompts.optionAnswers = {1, 0};
    w.Command(CommandId::Concave);
    QCOMPARE(w.shell.doc.GetFigure(2)->GetConcaveKind(), 1);
    QVERIFY(w.Next("手順3-2", 1044));
    QVERIFY(w.Next("手順3-3", 1046));

    // 4.1: registered under the name proposed; then the second building.
    w.prompts.nameAnswers.push_back(QStringLiteral("建造物1"));
    w.Command(CommandId::RegisterAll);
    QCOMPARE(w.prompts.proposedNames.value(0), QStringLiteral("建造物1"));
    QCOMPARE(w.shell.doc.GetRegisteredCount(), 1);
    QVERIFY(w.Next("手順4-1", 1048));

    // The second building: the same walk over a plainer facade, one wall without windows.
    QVERIFY(w.Next("手順1-1", 1028));
    w.Command(CommandId::SelectAll);
    w.Command(CommandId::Delete);
    QCOMPARE(w.shell.doc.GetFigureCount(), 0);
    w.Command(CommandId::Rectangle);
    w.Trace(80, 40, 560, 420);
    QVERIFY(w.Next("手順1-2", 1029));
    w.Click(90, 410);
    w.prompts.optionAnswers.push_back(5);
    w.Command(CommandId::Brightness);
    QCOMPARE(w.shell.doc.GetFigure(0)->GetBrightness(), 5);
    for (const auto& [caption, next] :
        {std::pair{"手順1-3", 1031}, {"手順1-4", 1033}, {"手順1-5", 1035}, {"手順1-7", 1038}, {"手順2-1", 1039},
            {"手順2-2", 1041}, {"手順2-3", 1042}, {"手順3-1", 1043}, {"手順3-2", 1044}, {"手順3-3", 1046}})
        QVERIFY(w.Next(caption, next));
    w.prompts.nameAnswers.push_back(QStringLiteral("建造物2"));
    w.Command(CommandId::RegisterAll);
    QCOMPARE(w.prompts.proposedNames.value(1), QStringLiteral("建造物2"));
    QCOMPARE(w.shell.doc.GetRegisteredCount(), 2);

    // "結果表示", then the result button as step 4.2 says, the two names and "表示".
    QVERIFY(w.Next("手順4-1", 1049));
    QCOMPARE(w.guide.CurrentCaption(), QStringLiteral("手順4-2"));
    w.Command(CommandId::Result);
    QCOMPARE(w.prompts.fewBuildingsNotices, 0);
    auto* comparison = w.shell.frame->findChild<CLandPriceResultDlg*>();
    QVERIFY(comparison != nullptr);
    QVERIFY(comparison->isVisible());
    comparison->findChild<QPushButton*>(QStringLiteral("show1063"))->click();
    const auto& buildings = w.shell.doc.GetRegistered();
    const struct {
        const char* what;
        float value;
        float expected;
    } values[] = {
        {"attribute sum 1", buildings[0]->GetAttributeSum(), kAttributeSum1},
        {"moment 1", buildings[0]->GetSpectrumMoment(), kMoment1},
        {"reflection value 1", buildings[0]->GetReflectionValue(), kReflection1},
        {"attribute sum 2", buildings[1]->GetAttributeSum(), kAttributeSum2},
        {"moment 2", buildings[1]->GetSpectrumMoment(), kMoment2},
        {"reflection value 2", buildings[1]->GetReflectionValue(), kReflection2},
    };
    for (const auto& v : values)
        QVERIFY2(Near(v.value, v.expected), qPrintable(QStringLiteral("%1: %2").arg(v.what).arg(v.value, 0, 'f', 6)));
    QCOMPARE(comparison->ResultText(), kExpectedComparison);
    auto* shown = comparison->findChild<QLabel*>(QStringLiteral("result1060"));
    QVERIFY(shown != nullptr);
    QCOMPARE(shown->text(), kExpectedComparison);

    QVERIFY(w.Next("手順4-2", 1064));
    QCOMPARE(w.view.GuideState(), nullptr);
    QVERIFY(w.guide.Alive().isEmpty());
    QVERIFY(w.prompts.unanswered.isEmpty());
}

QTEST_MAIN(GuideWalkthroughTest)
#include "guide_walkthrough_test.moc"
