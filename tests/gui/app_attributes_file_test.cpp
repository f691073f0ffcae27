// The attribute and register commands through the main window, then a save read back by
// quorvel-cli dump: the file holds exactly the chosen values and the registered building. And the
// real option dialogs confirmed before any choice: nothing changes.
#include <functional>

#include <QApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QtTest>

#include "core/evaluation/wavelength_norm.h"
#include "gui/attributes/curvature_command.h"
#include "gui/attributes/option_dlg.h"
#include "gui/common/command_id.h"
#include "gui/tools/selection.h"
#include "gui/view/kuoberu_view.h"
#include "support/scripted_tool_prompts.h"
#include "support/shell_fixture.h"

using namespace quorvel;
using namespace quorvel::gui;
using quorvel::gui::testing::MakeRect;
using quorvel::gui::testing::ScriptedToolPrompts;
using quorvel::gui::testing::ShellFixture;

class AppAttributesFileTest : public QObject {
    Q_OBJECT
private slots:
    void cleanup() { g_selection.clear(); }
    void attributesAndRegistrationReachTheFile();
    void attributeCommandsMarkTheDocumentModified();
    void confirmingAnOptionDialogBeforeAChoiceChangesNothing_data();
    void confirmingAnOptionDialogBeforeAChoiceChangesNothing();
    void curvatureChosenAndConfirmedIsWritten();
    void arrowKeysChooseInTheMenusDialogs_data();
    void arrowKeysChooseInTheMenusDialogs();
};

namespace {

// A window whose two rectangles carry every option attribute, selected, over the real dialogs.
struct AttributedWindow {
    AttributedWindow()
    {
        for (int i = 0; i < 2; ++i) {
            auto rect = MakeRect(10 + 100 * i, 10, 90 + 100 * i, 60);
            rect->SetBrightness(4);
            rect->SetRecessEdges(2);
            rect->SetConcaveKind(3);
            rect->SetTopShape(1);
            rect->SetConvexKind(2);
            rect->SetCurvature(3);
            shell.doc.AddFigure(std::move(rect));
        }
        shell.doc.SetModified(false);
        shell.frame->show();
        shell.frame->OnCommand(CommandId::SelectAll);
    }

    // Runs the command; `act` gets each option dialog while it is shown modally. Whatever is still
    // open afterwards is dismissed with Esc, so that a dialog that ignored `act` cannot hang the test.
    void Run(CommandId command, const std::function<void(COptionDlg&)>& act)
    {
        dialogs = 0;
        // Polls while the command's modal loops run; it dies with this call, so nothing of it is
        // left queued for a later test.
        QTimer poll;
        poll.setInterval(0);
        QObject::connect(&poll, &QTimer::timeout, [this, &act] {
            auto* dialog = qobject_cast<COptionDlg*>(QApplication::activeModalWidget());
            if (dialog == nullptr || !dialog->isVisible())
                return;
            ++dialogs;
            act(*dialog);
            if (dialog->isVisible())
                QTest::keyClick(dialog, Qt::Key_Escape);
        });
        poll.start();
        shell.frame->OnCommand(command);
    }

    static void PressEnter(COptionDlg& dialog)
    {
        QWidget* focus = dialog.focusWidget();
        QTest::keyClick(focus != nullptr ? focus : &dialog, Qt::Key_Return);
    }

    ShellFixture shell;
    int dialogs = 0;
};

} // namespace

void AppAttributesFileTest::attributesAndRegistrationReachTheFile()
{
    // This registration fixes the normaliser, as the first one of a program run does.
    SetWavelengthNorm(0.0f);
    ShellFixture shell;
    ScriptedToolPrompts answers;
    shell.frame->View()->SetPrompts(&answers);
    shell.doc.AddFigure(MakeRect(0, 0, 200, 50));
    auto group = std::make_unique<NSKyomeiRect>();
    group->SetCount(3);
    group->SetBounds(10, 60, 40, 80);
    shell.doc.AddFigure(std::move(group));
    shell.frame->OnCommand(CommandId::SelectAll);
    QCOMPARE(g_selection.size(), std::size_t{2});

    answers.optionAnswers = {3, 2, 5, 1, 3, 4}; // brightness, recess, concave, top shape, convex, curvature
    answers.tiltAnswers = {30.0f, 45.0f};
    answers.nameAnswers = {QStringLiteral("東側の案")};
    for (CommandId id : {CommandId::Brightness, CommandId::Tilt, CommandId::RightAngleRecess, CommandId::Concave,
             CommandId::Convex, CommandId::CurvedPart, CommandId::RegisterAll})
        shell.frame->OnCommand(id);
    QVERIFY(answers.unanswered.isEmpty());
    QVERIFY(answers.optionAnswers.empty() && answers.tiltAnswers.empty() && answers.nameAnswers.empty());
    // The group is never curved, and the window said so once.
    QCOMPARE(answers.messages, QStringList{kCurvatureSkipsGroupsMessage});
    QCOMPARE(answers.proposedNames, QStringList{QStringLiteral("建造物1")});

    const QString path = shell.Path(QStringLiteral("attributes.kbr"));
    shell.prompts.QueueSavePath(path);
    shell.frame->OnCommand(CommandId::FileSaveAs);
    QVERIFY(shell.prompts.AllAnswersUsed());

    QProcess cli;
    cli.start(QStringLiteral(QUORVEL_CLI), {QStringLiteral("dump"), path});
    QVERIFY(cli.waitForFinished(30000));
    QCOMPARE(cli.exitCode(), 0);
    const QJsonObject dump = QJsonDocument::fromJson(cli.readAllStandardOutput()).object();

    // Both figures got every attribute but the curvature, which only the rectangle took.
    const QJsonArray figures = dump[QStringLiteral("figures")].toArray();
    QCOMPARE(figures.size(), 2);
    const struct {
        const char* key;
        double rectangle;
        double group;
    } expected[] = {
        {"brightness", 3, 3}, {"verticalTilt", 30, 30}, {"horizontalTilt", 45, 45}, {"recessEdges", 2, 2},
        {"concaveKind", 5, 5}, {"topShape", 1, 1}, {"convexKind", 3, 3}, {"curvature", 4, 0},
        {"lineColor", 0x00FFFF00, 0x0000FF00}, // cyan for the curved rectangle, green for the group
    };
    for (const auto& e : expected) {
        QCOMPARE(figures[0].toObject()[QLatin1String(e.key)].toDouble(), e.rectangle);
        QCOMPARE(figures[1].toObject()[QLatin1String(e.key)].toDouble(), e.group);
    }

    // The building holds copies of the figures as they were when it was registered.
    const QJsonArray buildings = dump[QStringLiteral("buildings")].toArray();
    QCOMPARE(buildings.size(), 1);
    const QJsonObject building = buildings[0].toObject();
    QCOMPARE(building[QStringLiteral("name")].toString(), QStringLiteral("東側の案"));
    const QJsonArray copies = building[QStringLiteral("figures")].toArray();
    QCOMPARE(copies.size(), 2);
    for (const auto& e : expected)
        QCOMPARE(copies[0].toObject()[QLatin1String(e.key)].toDouble(), e.rectangle);

    // Worked out by hand. The rectangle 200 x 50 (10000) and the group of three 30 x 20 elements at
    // the gap 5 (one element 600, the whole group (10 + 3 x 30) x 3 x 20 = 6000) share brightness 3
    // (0.8), tilt 30 and 45 degrees, two recess edges (2.2), concave kind 5 (depth -1.0, reflection
    // weight 1.0) with an arched top (1.6) and convex kind 3; the rectangle alone is curved (4: 0.801).
    //   plain sum      0 (both carry attributes)
    //   tilt sum       cos(30 K) cos(45 K) x 0.8 x (10000 + 6000)   =   7838.37  (K = 0.017453292222)
    //   recess sum     0.8 x 2.2 x (10000 + 6000)                   =  28160
    //   concave sum    -1.0 x 1.6 x (10000 + 600 x 3)               = -18880
    //   curvature sum  0.801 x 10000 - 10000                        =  -1990
    //   attribute sum                                               =  15128.37
    // The curved rectangle has no spectrum line; the group's line (width 30, 6000 x 1.0) is the only
    // one, so it fixes the normaliser at 30: normalised wavelength 1, share 1, moment 1, and the
    // reflection value is the attribute sum.
    const struct {
        const char* key;
        double expected;
    } values[] = {{"attributeSum", 15128.37}, {"spectrumMoment", 1.0}, {"reflectionValue", 15128.37}};
    for (const auto& v : values) {
        const double value = building[QLatin1String(v.key)].toDouble();
        QVERIFY2(
            qAbs(value - v.expected) <= 0.01, qPrintable(QStringLiteral("%1: %2").arg(v.key).arg(value, 0, 'f', 6)));
    }
    const QJsonArray lines = building[QStringLiteral("results")].toArray();
    QCOMPARE(lines.size(), 1);
    QCOMPARE(lines[0].toObject()[QStringLiteral("wavelength")].toDouble(), 30.0);
    QCOMPARE(lines[0].toObject()[QStringLiteral("reflection")].toDouble(), 6000.0);
}

void AppAttributesFileTest::attributeCommandsMarkTheDocumentModified()
{
    ShellFixture shell;
    ScriptedToolPrompts answers;
    shell.frame->View()->SetPrompts(&answers);
    shell.doc.AddFigure(MakeRect(0, 0, 200, 50));
    shell.doc.SetModified(false);
    shell.frame->OnCommand(CommandId::SelectAll);

    answers.optionAnswers = {std::nullopt, 2};
    shell.frame->OnCommand(CommandId::Brightness); // dismissed: nothing to save
    QVERIFY(!shell.frame->Documents().IsModified());
    shell.frame->OnCommand(CommandId::Brightness);
    QVERIFY(shell.frame->Documents().IsModified());
    QVERIFY(shell.frame->isWindowModified());
}

void AppAttributesFileTest::confirmingAnOptionDialogBeforeAChoiceChangesNothing_data()
{
    QTest::addColumn<int>("command");
    QTest::addColumn<bool>("withEnter"); // else a click on OK
    const std::pair<const char*, CommandId> commands[] = {{"湾曲部入力", CommandId::CurvedPart},
        {"明度入力", CommandId::Brightness}, {"直角凹み入力", CommandId::RightAngleRecess},
        {"凹部入力", CommandId::Concave}, {"凸部入力", CommandId::Convex}};
    for (const auto& [name, id] : commands) {
        QTest::addRow("%s, Enter", name) << ToInt(id) << true;
        QTest::addRow("%s, OK", name) << ToInt(id) << false;
    }
}

void AppAttributesFileTest::confirmingAnOptionDialogBeforeAChoiceChangesNothing()
{
    QFETCH(int, command);
    QFETCH(bool, withEnter);
    AttributedWindow w;
    const std::vector<uint8_t> before = w.shell.doc.Store();

    w.Run(static_cast<CommandId>(command), [withEnter](COptionDlg& dialog) {
        if (withEnter) {
            AttributedWindow::PressEnter(dialog);
        } else {
            const QList<QPushButton*> buttons = dialog.findChildren<QPushButton*>();
            for (QPushButton* ok : buttons)
                ok->click(); // nothing happens when it is disabled
        }
    });

    QVERIFY(w.dialogs >= 1);
    QCOMPARE(g_selection.size(), std::size_t{2});
    QCOMPARE(w.shell.doc.GetFigure(0)->GetCurvature(), 3);
    QCOMPARE(w.shell.doc.GetFigure(1)->GetBrightness(), 4);
    QVERIFY(w.shell.doc.Store() == before);
    QCOMPARE(w.shell.doc.History().StepCount(), std::size_t{0});
    QVERIFY(!w.shell.frame->Documents().IsModified());
    QVERIFY(!w.shell.frame->isWindowModified());
}

void AppAttributesFileTest::curvatureChosenAndConfirmedIsWritten()
{
    AttributedWindow w;
    w.Run(CommandId::CurvedPart, [](COptionDlg& dialog) {
        auto* fifth = dialog.findChild<QRadioButton*>(QStringLiteral("radio1006"));
        QVERIFY(fifth != nullptr);
        fifth->click();
        AttributedWindow::PressEnter(dialog);
    });

    QCOMPARE(w.dialogs, 1);
    for (int i = 0; i < 2; ++i) {
        QCOMPARE(w.shell.doc.GetFigure(i)->GetCurvature(), 5);
        QCOMPARE(w.shell.doc.GetFigure(i)->GetLineColor(), kCyan);
    }
    QCOMPARE(w.shell.doc.History().StepCount(), std::size_t{1});
    QVERIFY(w.shell.frame->Documents().IsModified());
}

void AppAttributesFileTest::arrowKeysChooseInTheMenusDialogs_data()
{
    QTest::addColumn<int>("command");
    QTest::addColumn<int>("downs"); // presses of the down arrow, then Enter
    QTest::addColumn<QString>("attribute");
    QTest::addColumn<int>("value"); // what both figures hold afterwards (each held another before)

    QTest::newRow("明度入力") << ToInt(CommandId::Brightness) << 1 << "brightness" << 2;
    QTest::newRow("直角凹み入力") << ToInt(CommandId::RightAngleRecess) << 1 << "recessEdges" << 1;
    QTest::newRow("凸部入力") << ToInt(CommandId::Convex) << 2 << "convexKind" << 3;
    QTest::newRow("湾曲部入力") << ToInt(CommandId::CurvedPart) << 3 << "curvature" << 4;
}

void AppAttributesFileTest::arrowKeysChooseInTheMenusDialogs()
{
    // The dialogs as the menu items open them, answered with the arrow keys and Enter alone.
    QFETCH(int, command);
    QFETCH(int, downs);
    QFETCH(QString, attribute);
    QFETCH(int, value);
    AttributedWindow w;
    QAction* item = w.shell.frame->Action(static_cast<CommandId>(command));
    QVERIFY(item != nullptr && item->isEnabled());
    QTimer poll;
    poll.setInterval(0);
    int dialogs = 0;
    bool busy = false; // waiting for the dialog runs the event loop, and this poll with it
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* dialog = qobject_cast<COptionDlg*>(QApplication::activeModalWidget());
        if (busy || dialog == nullptr || !dialog->isVisible())
            return;
        busy = true;
        const bool active = QTest::qWaitForWindowActive(dialog);
        busy = false;
        if (!active) {
            dialog->reject();
            return;
        }
        ++dialogs;
        for (int i = 0; i < downs; ++i)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        // A dialog the keys did not answer is dismissed, so that the test fails instead of waiting.
        if (dialog->isVisible())
            QTest::keyClick(dialog, Qt::Key_Escape);
    });
    poll.start();
    item->trigger();
    poll.stop();

    QCOMPARE(dialogs, 1);
    const auto held = [&](const NSobject& figure) {
        const FigureAttributes a = figure.GetAttributes();
        if (attribute == QLatin1String("brightness"))
            return a.m_brightness;
        if (attribute == QLatin1String("recessEdges"))
            return a.m_recessEdges;
        if (attribute == QLatin1String("convexKind"))
            return a.m_convexKind;
        return a.m_curvature;
    };
    for (int i = 0; i < 2; ++i)
        QCOMPARE(held(*w.shell.doc.GetFigure(i)), value);
    QCOMPARE(w.shell.doc.History().StepCount(), std::size_t{1});
    QVERIFY(w.shell.frame->isWindowModified());
}

QTEST_MAIN(AppAttributesFileTest)
#include "app_attributes_file_test.moc"
