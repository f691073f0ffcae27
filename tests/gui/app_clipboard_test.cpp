// Cut, copy and paste through the main window: figures keep every attribute on their way between
// documents, each paste lands 10 pixels further, the text for other programs is the command-line
// tool's JSON, and bytes the reader refuses paste nothing.
#include <QAction>
#include <QClipboard>
#include <QMimeData>
#include <QProcess>
#include <QStatusBar>
#include <QtTest>

#include "core/document/figure_transfer.h"
#include "core/model/figure_json.h"
#include "core/model/ns_kyomei_rect.h"
#include "gui/common/command_id.h"
#include "gui/tools/selection.h"
#include "gui/view/figure_clipboard.h"
#include "gui/view/kuoberu_view.h"
#include "support/shell_fixture.h"

using namespace quorvel;
using namespace quorvel::gui;
using quorvel::gui::testing::ShellFixture;

namespace {

// A rectangle and a row with every attribute away from a new figure's.
void AddDressedFigures(CKuoberuDoc& doc)
{
    // Added in this order, the rectangle is figure 0 and the row figure 1, which the tests rely on
    // when they fetch them by index.
    NSRect* rect = testing::AddRect(doc, 10, 10, 60, 40);
    NSKyomeiRect* row = testing::AddGroup(doc, 80, 10, 100, 30, 5);
    for (NSobject* figure : {static_cast<NSobject*>(rect), static_cast<NSobject*>(row)}) {
        figure->SetBrightness(4);
        figure->SetVerticalTilt(12.25f);
        // 0.1 has no exact binary form, so a tilt rounded anywhere on the way would show in the
        // comparisons.
        figure->SetHorizontalTilt(0.1f);
        figure->SetRecessEdges(3);
        figure->SetConcaveKind(2);
        figure->SetConvexKind(5);
        figure->SetTopShape(1);
    }
    rect->SetCurvature(3);
    row->RestoreLayout(5, Rect{0, 0, 20, 20}, 7.5f);
    // Setting the figures up does not count as an edit, so a test can tell whether a command
    // modified the document.
    doc.SetModified(false);
}

// Takes its own copy, so the same recorded figure can be compared at several offsets. Only the
// bounds move: 10, 10, 60, 40 by 10 becomes 20, 20, 70, 50, and every other attribute has to match
// as it was.
Json Shifted(Json json, int by)
{
    for (Json& value : json["bounds"])
        value = value.get<int32_t>() + by;
    return json;
}

} // namespace

class AppClipboardTest : public QObject {
    Q_OBJECT
private slots:
    // The clipboard belongs to the whole process: figures left by one test would enable paste at
    // the start of the next.
    void init() { QGuiApplication::clipboard()->clear(); }
    // The selection is global and points at figures of a document that ends with the test
    // function. This runs after a failed check too, so no test starts with another's selection.
    void cleanup() { g_selection.clear(); }
    void cutAndPasteBetweenDocumentsKeepEveryAttribute();
    void clipboardTextIsTheDumpJson();
    void eachPasteOfTheSameFiguresLandsFurther();
    void damagedClipboardPastesNothing_data();
    void damagedClipboardPastesNothing();
    void commandsAreEnabledWhenTheyCanAct();
};

void AppClipboardTest::cutAndPasteBetweenDocumentsKeepEveryAttribute()
{
    ShellFixture shell;
    AddDressedFigures(shell.doc);
    testing::AddRect(shell.doc, 200, 200, 220, 220); // stays behind
    // Recorded before the cut, which takes both figures out of the document.
    const Json rect = FigureToJson(*shell.doc.GetFigure(0));
    const Json row = FigureToJson(*shell.doc.GetFigure(1));
    // Selected in the other order: the clipboard keeps the document's order.
    AddToSelection(g_selection, shell.doc.GetFigure(1));
    AddToSelection(g_selection, shell.doc.GetFigure(0));
    shell.frame->OnCommand(CommandId::EditCut);
    QCOMPARE(shell.doc.GetFigureCount(), 1);

    // Into another document: a new one, then one read from a file.
    shell.prompts.QueueSaveAnswer(ShellPrompts::SaveAnswer::No);
    // The cut modified the document, so this asks about saving first; the answer has to be queued
    // by then.
    shell.frame->OnCommand(CommandId::FileNew);
    shell.frame->OnCommand(CommandId::EditPaste);
    QCOMPARE(shell.doc.GetFigureCount(), 2);
    QCOMPARE(FigureToJson(*shell.doc.GetFigure(0)), Shifted(rect, 10));
    QCOMPARE(FigureToJson(*shell.doc.GetFigure(1)), Shifted(row, 10));
    QCOMPARE(g_selection, (SelectionList{shell.doc.GetFigure(0), shell.doc.GetFigure(1)}));

    // Three figures are already there, so the pasted two become figures 3 and 4.
    const QString path = shell.Write(QStringLiteral("three.kbr"), testing::DocumentBytes(3));
    shell.prompts.QueueSaveAnswer(ShellPrompts::SaveAnswer::No);
    QVERIFY(shell.frame->Documents().OpenDropped(path));
    shell.frame->OnCommand(CommandId::EditPaste);
    QCOMPARE(shell.doc.GetFigureCount(), 5);
    // The distance goes with the clipboard's figures and not with the document: this is their
    // second paste, so 20 pixels, though the first into this file.
    QCOMPARE(FigureToJson(*shell.doc.GetFigure(3)), Shifted(rect, 20));
    QCOMPARE(FigureToJson(*shell.doc.GetFigure(4)), Shifted(row, 20));
    QVERIFY(shell.frame->isWindowModified());
    QVERIFY(shell.prompts.Unanswered().isEmpty());
}

// Goes full circle: clipboard text to a document file through the tool, then that file back to
// text. Everything is selected, as the result is compared with the whole document.
void AppClipboardTest::clipboardTextIsTheDumpJson()
{
    ShellFixture shell;
    AddDressedFigures(shell.doc);
    shell.frame->OnCommand(CommandId::SelectAll);
    shell.frame->OnCommand(CommandId::EditCopy);
    QVERIFY(!shell.doc.IsModified());
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    QVERIFY(data != nullptr && data->hasFormat(kFiguresMimeType));
    QVERIFY(data->hasText());

    // The text is a document that the command-line tool reads back to the very figures.
    const QString json = shell.Write(QStringLiteral("clip.json"), data->text().toUtf8());
    const QString made = shell.Path(QStringLiteral("clip.kbr"));
    QProcess cli;
    cli.start(QStringLiteral(QUORVEL_CLI), {QStringLiteral("from-json"), json, made});
    QVERIFY(cli.waitForFinished(30000));
    QCOMPARE(cli.exitCode(), 0);
    // Compared byte for byte as stored, so an attribute missing from the text would be noticed.
    QCOMPARE(shell.Read(made), testing::ToByteArray(shell.doc.Store()));

    // And it is what the tool's dump prints for that document.
    cli.start(QStringLiteral(QUORVEL_CLI), {QStringLiteral("dump"), made});
    QVERIFY(cli.waitForFinished(30000));
    // The exact text, spacing included, not merely equivalent JSON.
    QCOMPARE(QString::fromUtf8(cli.readAllStandardOutput()), data->text());
}

void AppClipboardTest::eachPasteOfTheSameFiguresLandsFurther()
{
    ShellFixture shell;
    testing::AddRect(shell.doc, 10, 20, 30, 40);
    // The cast holds because this test puts only rectangles into the document.
    auto left = [&](int index) { return static_cast<NSRect*>(shell.doc.GetFigure(index))->GetBounds().left; };
    shell.frame->OnCommand(CommandId::SelectAll);
    shell.frame->OnCommand(CommandId::EditCopy);
    for (int i = 0; i < 3; ++i)
        shell.frame->OnCommand(CommandId::EditPaste);
    QCOMPARE(left(1), 20);
    QCOMPARE(left(2), 30);
    QCOMPARE(left(3), 40);
    QCOMPARE(static_cast<NSRect*>(shell.doc.GetFigure(3))->GetBounds(), (Rect{40, 50, 60, 70}));
    // Each paste is one step; a new copy starts counting again from the copied figures.
    QCOMPARE(shell.doc.History().StepCount(), std::size_t{3});
    shell.frame->OnCommand(CommandId::EditCopy); // the last pasted figure is the selection
    shell.frame->OnCommand(CommandId::EditPaste);
    // Copied at 40 and pasted 10 further. Had the count run on from the three earlier pastes, it
    // would be 40 + 40 = 80.
    QCOMPARE(left(4), 50);
}

void AppClipboardTest::damagedClipboardPastesNothing_data()
{
    QTest::addColumn<QByteArray>("bytes");
    CKuoberuDoc source;
    testing::AddRect(source, 1, 2, 3, 4);
    testing::AddGroup(source, 5, 6, 7, 8, 3);
    const std::vector<const NSobject*> figures{source.GetFigure(0), source.GetFigure(1)};
    const QByteArray good = testing::ToByteArray(EncodeFigures(figures));
    // The undamaged bytes must be readable, or the rows below would be refused for some reason
    // other than their damage.
    QVERIFY(FiguresFromBytes(good).has_value());
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("garbage") << QByteArray("not figures at all");
    QTest::newRow("truncated") << good.left(good.size() - 7);
    QTest::newRow("trailing bytes") << good + QByteArray(3, '\0');
    QTest::newRow("a count far beyond the bytes") << QByteArray::fromHex("ffffff7f");
    QByteArray otherClass = good;
    // The replacement is as long as the name, so only the name is wrong and all other bytes stay
    // in place.
    otherClass.replace("NSRect", "NSRecx");
    QTest::newRow("an unknown class") << otherClass;
}

void AppClipboardTest::damagedClipboardPastesNothing()
{
    QFETCH(QByteArray, bytes);
    ShellFixture shell;
    testing::AddRect(shell.doc, 10, 20, 30, 40);
    shell.doc.SetModified(false);
    const std::vector<uint8_t> before = shell.doc.Store();
    auto* data = new QMimeData;
    data->setData(kFiguresMimeType, bytes);
    // The clipboard takes ownership of the data, so it is not deleted here.
    QGuiApplication::clipboard()->setMimeData(data);
    // The command is enabled by the format on offer, even with no bytes in it; the contents are
    // judged only when pasting.
    QVERIFY(shell.frame->Action(CommandId::EditPaste)->isEnabled());

    shell.frame->OnCommand(CommandId::EditPaste);
    QVERIFY(shell.doc.Store() == before);
    QVERIFY(!shell.doc.IsModified());
    // A refused paste must not leave an empty undo step behind.
    QVERIFY(!shell.frame->Action(CommandId::EditUndo)->isEnabled());
    QCOMPARE(shell.frame->statusBar()->currentMessage(), kPasteRefusedMessage);
}

void AppClipboardTest::commandsAreEnabledWhenTheyCanAct()
{
    ShellFixture shell;
    testing::AddRect(shell.doc, 10, 20, 30, 40);
    QAction* cut = shell.frame->Action(CommandId::EditCut);
    QAction* copy = shell.frame->Action(CommandId::EditCopy);
    QAction* paste = shell.frame->Action(CommandId::EditPaste);
    QVERIFY(!cut->isEnabled() && !copy->isEnabled() && !paste->isEnabled());

    // Text from another program is no figures.
    QGuiApplication::clipboard()->setText(QStringLiteral("{\"figures\": []}"));
    // Even JSON text does not enable paste; the figures' own format has to be there.
    QVERIFY(!paste->isEnabled());

    shell.frame->OnCommand(CommandId::SelectAll);
    QVERIFY(cut->isEnabled() && copy->isEnabled());
    shell.frame->OnCommand(CommandId::EditCopy);
    QVERIFY(paste->isEnabled());
    shell.frame->OnCommand(CommandId::Deselect);
    QVERIFY(!cut->isEnabled() && !copy->isEnabled());
    QGuiApplication::clipboard()->clear();
    // Clearing the clipboard is enough to update the item, with no command run in between.
    QVERIFY(!paste->isEnabled());
}

QTEST_MAIN(AppClipboardTest)
#include "app_clipboard_test.moc"
