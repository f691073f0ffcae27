// "すべて再計算" through the main window: the command under "オブジェクトを" and the button beside the
// comparison window's note on normalisers evaluate every registered building again in this run, as
// one undoable step, and the open comparison shows the new values at once.
#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QProcess>
#include <QPushButton>
#include <QtTest>

#include "core/evaluation/normaliser_check.h"
#include "core/evaluation/wavelength_norm.h"
#include "gui/common/command_id.h"
#include "gui/evaluation/land_price_result_dlg.h"
#include "gui/evaluation/recompute_command.h"
#include "gui/view/kuoberu_view.h"
#include "support/designs_in_runs.h"
#include "support/scripted_tool_prompts.h"
#include "support/shell_fixture.h"

using namespace quorvel;
using namespace quorvel::gui;
using quorvel::gui::testing::ScriptedToolPrompts;
using quorvel::gui::testing::ShellFixture;

namespace {

// The main window, shown, in a fresh program run, with a document opened from `json` (made by the
// command-line tool) when one is given.
struct Window {
    // A conversion or load that fails shows only in `opened`, so a test that passes `json` checks
    // it before anything else. Without `json` it stays false.
    explicit Window(const QString& json = {})
    {
        // The normaliser belongs to the whole process, not to a document. Reset here and again in
        // the destructor, it keeps one test's registrations from setting the scale for the next.
        SetWavelengthNorm(0.0f);
        // Messages land in `answers.messages`, where the tests read them, instead of in a modal
        // box that would wait for a person.
        shell.frame->View()->SetPrompts(&answers);
        shell.frame->resize(600, 500);
        shell.frame->show();
        if (!json.isEmpty()) {
            const QString path = shell.Path(QStringLiteral("opened.kbr"));
            // execute() waits for the tool and returns its exit code, or a negative number if it
            // could not start or crashed. The && then leaves the missing document unopened.
            opened = QProcess::execute(QStringLiteral(QUORVEL_CLI), {QStringLiteral("from-json"), json, path}) == 0 &&
                shell.frame->OpenAtStartup(path);
        }
    }
    ~Window() { SetWavelengthNorm(0.0f); }

    // Calls the frame directly; trigger() on the QAction goes the way of a menu click instead and
    // does nothing while the action is disabled.
    void Command(CommandId id) { shell.frame->OnCommand(id); }
    QAction* Action(CommandId id) const { return shell.frame->Action(id); }

    // The comparison window opened last by "結果".
    CLandPriceResultDlg* Comparison() const
    {
        // Children are listed in the order they were added, so the last one is the newest window.
        const auto windows = shell.frame->findChildren<CLandPriceResultDlg*>(QString(), Qt::FindDirectChildrenOnly);
        return windows.isEmpty() ? nullptr : windows.back();
    }
    // Button() and Note() dereference Comparison() unchecked: run CommandId::Result first. An
    // unknown name gives a null button.
    QPushButton* Button(const char* name) const { return Comparison()->findChild<QPushButton*>(QLatin1String(name)); }
    QString Note() const { return Comparison()->findChild<QLabel*>(QStringLiteral("normaliserWarning"))->text(); }

    ShellFixture shell;
    ScriptedToolPrompts answers;
    bool opened = false;
};

// Two buildings, 100 and 200 wide, each divided by its own width, so both have normalised
// wavelength 1 until they are recomputed together.
const QString kDifferentRuns = QStringLiteral(QUORVEL_TEST_DATA "/different-runs.json");

} // namespace

class EvaluationRecomputeTest : public QObject {
    Q_OBJECT
private slots:
    void commandSitsUnderObjectsAfterRegistering();
    void commandIsOneStepThatUndoesBitForBit();
    void buttonBesideTheNoteTakesTheNoteAway();
    void buttonWorksFromTheKeyboard();
    void commandSaysWhatItCouldNotDo();
};

void EvaluationRecomputeTest::commandSitsUnderObjectsAfterRegistering()
{
    Window w;
    QAction* action = w.Action(CommandId::RecomputeAll);
    QVERIFY(action != nullptr);
    QVERIFY(action->isEnabled());
    QMenu* objects = nullptr;
    for (QAction* title : w.shell.frame->menuBar()->actions()) {
        if (title->text() == QStringLiteral("オブジェクトを"))
            objects = title->menu();
    }
    QVERIFY(objects != nullptr);
    const QList<QAction*> items = objects->actions();
    const qsizetype at = items.indexOf(action);
    // indexOf gives -1 for an action that is not in this menu. Above 0 also means there is an item
    // before it to compare with.
    QVERIFY(at > 0);
    QCOMPARE(items[at - 1], w.Action(CommandId::RegisterAll));
    QCOMPARE(action->text(), QStringLiteral("すべて再計算(&R)"));
    QVERIFY(!action->statusTip().isEmpty());
}

// Compares the stored bytes of the whole document, so a value that is off by one bit after undo or
// redo fails too.
void EvaluationRecomputeTest::commandIsOneStepThatUndoesBitForBit()
{
    Window w(kDifferentRuns);
    QVERIFY(w.opened);
    CKuoberuDoc& doc = w.shell.doc;
    // The starting state must really be mixed; otherwise the checks after the command would prove
    // nothing.
    QVERIFY(test_designs::AnyPairDiffers(doc));
    QVERIFY(!w.shell.frame->isWindowModified());
    const std::vector<uint8_t> before = doc.Store();

    w.Action(CommandId::RecomputeAll)->trigger();
    const std::vector<uint8_t> after = doc.Store();
    QVERIFY(after != before);
    QVERIFY(!test_designs::AnyPairDiffers(doc));
    QVERIFY(w.shell.frame->isWindowModified());
    // Two buildings are evaluated, yet one undo must bring both back.
    QCOMPARE(doc.History().StepCount(), std::size_t{1});
    QVERIFY(w.answers.messages.isEmpty());
    QAction* undo = w.Action(CommandId::EditUndo);
    QVERIFY(undo->isEnabled());
    QCOMPARE(undo->statusTip(), QStringLiteral("直前に行った動作を元に戻す: すべて再計算"));

    // The second round shows that undo and redo leave their own saved states intact. The document
    // was opened unmodified, so undoing back to that point clears the modified mark as well.
    for (int round = 0; round < 2; ++round) {
        w.Command(CommandId::EditUndo);
        QVERIFY(doc.Store() == before);
        QVERIFY(!w.shell.frame->isWindowModified());
        w.Command(CommandId::EditRedo);
        QVERIFY(doc.Store() == after);
        QVERIFY(w.shell.frame->isWindowModified());
    }
}

void EvaluationRecomputeTest::buttonBesideTheNoteTakesTheNoteAway()
{
    Window w(kDifferentRuns);
    QVERIFY(w.opened);
    w.Command(CommandId::Result);
    QVERIFY(w.Comparison() != nullptr);
    QPushButton* button = w.Button("recomputeAll");
    QVERIFY(button != nullptr);
    QVERIFY2(!button->isVisible(), "no note yet, no button");

    // The note is filled in when a comparison is shown. Both texts are on screen before the
    // recomputation, so that each can be seen to change without another click here.
    QTest::mouseClick(w.Button("show1063"), Qt::LeftButton);
    w.Comparison()->findChild<QLineEdit*>(QStringLiteral("price1010"))->setText(QStringLiteral("10000000"));
    QTest::mouseClick(w.Button("convert1055"), Qt::LeftButton);
    const QString noteBefore = w.Note();
    const QString resultBefore = w.Comparison()->ResultText();
    const QString priceBefore = w.Comparison()->PriceResultText();
    QVERIFY(!noteBefore.isEmpty());
    QVERIFY(button->isVisible());
    QCOMPARE(button->text(), QStringLiteral("すべて再計算"));

    QTest::mouseClick(button, Qt::LeftButton);
    QVERIFY(!test_designs::AnyPairDiffers(w.shell.doc));
    QCOMPARE(w.shell.doc.History().UndoKind(), EditKind::RecomputeAll);
    QVERIFY(w.shell.frame->isWindowModified());
    QVERIFY(w.Note().isEmpty());
    QVERIFY(!button->isVisible());
    // West (200 pixels wide) is now divided by east's 100 as well: its moment is 4, not 1, and the
    // texts say what the buildings' values say now.
    const auto& buildings = w.shell.doc.GetRegistered();
    QCOMPARE(buildings[1]->GetSpectrumMoment(), 4.0f);
    QVERIFY(w.Comparison()->ResultText() != resultBefore);
    QVERIFY(w.Comparison()->PriceResultText() != priceBefore);
    // Worked out afresh from the document's buildings and the price typed above, so the window
    // cannot pass with texts that merely differ from the old ones.
    const BuildingComparison now = CompareBuildings(*buildings[0], *buildings[1], std::string("10000000"));
    QCOMPARE(w.Comparison()->ResultText(), QString::fromStdString(now.efficiencyText));
    QCOMPARE(w.Comparison()->PriceResultText(), QString::fromStdString(now.priceText));

    // Undone from the window, the old values and the note come back.
    w.Command(CommandId::EditUndo);
    QCOMPARE(w.Note(), noteBefore);
    QCOMPARE(w.Comparison()->ResultText(), resultBefore);
    QCOMPARE(w.Comparison()->PriceResultText(), priceBefore);
    QVERIFY(button->isVisible());
    w.Command(CommandId::EditRedo);
    QVERIFY(w.Note().isEmpty());
}

void EvaluationRecomputeTest::buttonWorksFromTheKeyboard()
{
    Window w(kDifferentRuns);
    QVERIFY(w.opened);
    w.Command(CommandId::Result);
    QTest::mouseClick(w.Button("show1063"), Qt::LeftButton);
    QPushButton* button = w.Button("recomputeAll");
    QVERIFY(button->isVisible());
    QVERIFY(button->focusPolicy() & Qt::TabFocus);
    // Tab from "レポート保存" reaches it: it is the next control that takes the focus.
    QWidget* next = w.Button("saveReport")->nextInFocusChain();
    // The focus chain also holds widgets that never take the focus, such as labels, and Tab passes
    // over them. The chain is a ring, but the first focusable widget ends the loop.
    while (next != button && next->focusPolicy() == Qt::NoFocus)
        next = next->nextInFocusChain();
    QCOMPARE(next, button);
    QTest::keyClick(button, Qt::Key_Space);
    QVERIFY(!test_designs::AnyPairDiffers(w.shell.doc));
    QVERIFY(w.Note().isEmpty());
}

// Each part has its own scope, so the first window is gone and the normaliser reset before the
// second opens.
void EvaluationRecomputeTest::commandSaysWhatItCouldNotDo()
{
    {
        Window w;
        w.Command(CommandId::RecomputeAll);
        // With no building registered the user gets a message, and neither an undo step nor a
        // modified mark is left behind.
        QCOMPARE(w.answers.messages, QStringList{kNothingToRecomputeMessage});
        QVERIFY(!w.shell.doc.History().CanUndo());
        QVERIFY(!w.shell.frame->isWindowModified());
    }
    {
        // "古い案" holds spectrum lines but no figures: only a hand-made file has such a building.
        QTemporaryDir dir;
        const QString json = dir.filePath(QStringLiteral("kept.json"));
        QFile file(json);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(R"({"buildings":[
            {"name":"古い案","results":[{"wavelength":50,"normWavelength":0.5,"reflection":1,"share":1}]},
            {"name":"新しい案","figures":[{"class":"NSRect","bounds":[0,0,80,10]}]}]})");
        // Closing flushes the text to disk before the command-line tool, a separate process, reads
        // it.
        file.close();
        Window w(json);
        QVERIFY(w.opened);
        w.Command(CommandId::RecomputeAll);
        QCOMPARE(w.answers.messages, QStringList{kKeptAsStoredMessage + QStringLiteral("\n古い案")});
        // One building that cannot be evaluated does not stop the rest: the step is still recorded
        // for the other.
        QCOMPARE(w.shell.doc.History().UndoKind(), EditKind::RecomputeAll);
        QCOMPARE(w.shell.doc.GetRegistered()[0]->GetResults()[0]->m_fNormWavelength, 0.5f);
        // 80 / 80 = 1: the new building sets the normaliser itself. Had the kept building's stored
        // wavelength of 50 counted, this would be 80 / 50 = 1.6.
        QCOMPARE(w.shell.doc.GetRegistered()[1]->GetResults()[0]->m_fNormWavelength, 1.0f);
    }
}

// Widgets need a QApplication, which this main creates. The .moc include below is needed because
// the Q_OBJECT class is declared in a .cpp file.
QTEST_MAIN(EvaluationRecomputeTest)
#include "evaluation_recompute_test.moc"
