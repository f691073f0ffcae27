// Autosave while the program runs: when the document is written into the autosave folder, that
// the copy is what a save would write, that saving or giving the changes up removes it, and that
// two programs keep to their own. The countdown is ended by the test (WriteNow), never waited for.
#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QSignalSpy>
#include <QStatusBar>
#include <QtTest>

#include "gui/app/autosave.h"
#include "gui/app/autosave_files.h"
#include "gui/app/recent_file_list.h"
#include "gui/common/command_id.h"
#include "support/shell_fixture.h"

using namespace quorvel;
using namespace quorvel::gui;
using namespace quorvel::gui::testing;

namespace {

// The value is stored in seconds, while the countdown reports milliseconds, so interval_data()
// pairs 5 with 5'000.
const QString kIntervalKey = QStringLiteral("autosave/intervalSeconds");

// The autosaved documents in `folder`.
QStringList AutosavedDocuments(const QString& folder)
{
    // Only *.kbr names are listed, so the info written beside each document is not counted. A
    // folder that does not exist gives an empty list.
    return QDir(folder).entryList({QStringLiteral("*.kbr")}, QDir::Files);
}

} // namespace

// Each test builds its own ShellFixture, so no document, setting or autosave folder carries over
// from one to the next. The slots ending in _data fill the rows that QtTest feeds to the slot of
// the same name.
class AppAutosaveTest : public QObject {
    Q_OBJECT

private slots:
    void writesWhatASaveWritesAfterTheInterval();
    void laterChangesDoNotPutTheCountdownOff();
    void interval_data();
    void interval();
    void removedWhenChangesAreSavedOrGivenUp_data();
    void removedWhenChangesAreSavedOrGivenUp();
    void followsUndoAndRedoAsTheTitleAndTheUndoCommandsDo();
    void keptWhenExitIsCancelled();
    void failureIsShownAndTriedAgain();
    void twoProgramsKeepToTheirOwn();
};

void AppAutosaveTest::writesWhatASaveWritesAfterTheInterval()
{
    ShellFixture shell;
    QDir().mkpath(shell.Path(QStringLiteral("docs")));
    const QString house = shell.Write(QStringLiteral("docs/house.kbr"), DocumentBytes(2));
    QVERIFY(shell.frame->Documents().OpenDropped(house));
    Autosave& autosave = shell.frame->AutoSave();
    // Opening a file leaves nothing unsaved, so the countdown must stay idle until the first edit.
    QVERIFY(!autosave.Countdown().isActive());

    shell.Edit();
    QVERIFY(autosave.Countdown().isActive());
    QCOMPARE(autosave.Countdown().interval(), 60'000);
    QVERIFY(!QFileInfo::exists(autosave.DocumentPath()));

    // Lower bound for the time in the info, one millisecond early. The upper bound is taken when
    // the info is checked below.
    const QDateTime before = QDateTime::currentDateTimeUtc().addMSecs(-1);
    QVERIFY(autosave.WriteNow());
    QVERIFY(!autosave.Countdown().isActive());
    // Into the autosave folder, never beside the person's file, and the document stays modified.
    QCOMPARE(QFileInfo(autosave.DocumentPath()).absolutePath(),
        QFileInfo(shell.Path(QStringLiteral("autosave"))).absoluteFilePath());
    // The whole folder is listed, not just *.kbr, so a temporary or info file left beside the
    // person's document would fail here too.
    QCOMPARE(QDir(shell.Path(QStringLiteral("docs"))).entryList(QDir::Files), QStringList{QStringLiteral("house.kbr")});
    QCOMPARE(shell.Read(house), DocumentBytes(2));
    QVERIFY(shell.frame->Documents().IsModified());

    // The info beside it names the file and the time.
    AutosaveFiles slot(autosave.Folder(), QFileInfo(autosave.DocumentPath()).completeBaseName());
    // The slot is found by the autosaved document's name without its last extension. It is only
    // read here, so it is not claimed.
    const std::optional<AutosaveInfo> info = slot.ReadInfo();
    QVERIFY(info.has_value());
    QCOMPARE(info->originalPath, QFileInfo(house).absoluteFilePath());
    QVERIFY(info->written >= before && info->written <= QDateTime::currentDateTimeUtc());

    // Byte for byte what saving the same document writes.
    const QByteArray autosaved = shell.Read(autosave.DocumentPath());
    // The copy had to be read into memory before this call, because saving removes the autosaved
    // file.
    QVERIFY(shell.frame->Documents().FileSave());
    QCOMPARE(autosaved, shell.Read(house));
    // Equal bytes alone would not show that the copy can be opened, so it is loaded into a fresh
    // document as well.
    QCOMPARE(
        CKuoberuDoc()
            .Load({reinterpret_cast<const uint8_t*>(autosaved.constData()), static_cast<std::size_t>(autosaved.size())})
            .status,
        DocumentStatus::Ok);

    // Nothing waits any more: the countdown does not write again on its own.
    QVERIFY(!autosave.WriteNow());
}

void AppAutosaveTest::laterChangesDoNotPutTheCountdownOff()
{
    ShellFixture shell;
    const Autosave& autosave = shell.frame->AutoSave();
    // With no countdown running, the deadline is forever. The checks below use this to tell an
    // idle autosave from a waiting one.
    QVERIFY(autosave.Deadline().isForever());
    shell.Edit();
    const QDeadlineTimer deadline = autosave.Deadline();
    QVERIFY(!deadline.isForever());
    const int first = autosave.Countdown().remainingTime();
    // A minute ahead, to the millisecond: the timer is not rounded to whole seconds.
    QCOMPARE(autosave.Countdown().timerType(), Qt::PreciseTimer);
    // The full second of tolerance covers a slow machine between the edit and this check.
    QVERIFY2(qAbs(deadline.remainingTime() - 60'000) < 1'000, qPrintable(QString::number(deadline.remainingTime())));

    QTest::qWait(20);
    shell.Edit();
    // A restarted countdown would end later, by at least the time waited.
    QCOMPARE(autosave.Deadline().deadlineNSecs(), deadline.deadlineNSecs());
    // If 59'990 ms were left at first, at most 59'970 may be left now. A restarted countdown would
    // show nearly 60'000.
    QVERIFY2(autosave.Countdown().remainingTime() <= first - 20,
        qPrintable(
            QStringLiteral("restarted: %1 ms left, %2 before").arg(autosave.Countdown().remainingTime()).arg(first)));

    // Once written, the next change starts a new countdown.
    QVERIFY(shell.frame->AutoSave().WriteNow());
    QVERIFY(autosave.Deadline().isForever());
    const QByteArray firstCopy = shell.Read(autosave.DocumentPath());
    shell.Edit();
    QVERIFY(autosave.Countdown().isActive());
    // The new deadline counts from the third edit, so it must lie after the first one.
    QVERIFY(autosave.Deadline().deadlineNSecs() > deadline.deadlineNSecs());
    QVERIFY(shell.frame->AutoSave().WriteNow());
    // Three calls of Edit gave three figures. The first copy was written after two of them, so the
    // second copy must differ from it.
    QCOMPARE(shell.doc.GetFigureCount(), 3);
    QVERIFY(shell.Read(autosave.DocumentPath()) != firstCopy);
}

void AppAutosaveTest::interval_data()
{
    QTest::addColumn<QVariant>("setting");
    QTest::addColumn<int>("milliseconds"); // 0: no autosave

    // An invalid QVariant means the key is left out of the settings altogether, which must give
    // the default of 60 seconds.
    QTest::newRow("not set") << QVariant() << 60'000;
    QTest::newRow("five seconds") << QVariant(5) << 5'000;
    QTest::newRow("written as text") << QVariant(QStringLiteral("90")) << 90'000;
    QTest::newRow("off") << QVariant(0) << 0;
    // Only 0 turns autosave off. A negative number or text that is not a number falls back to the
    // default, so a damaged setting does not silently stop it.
    QTest::newRow("negative") << QVariant(-5) << 60'000;
    QTest::newRow("not a number") << QVariant(QStringLiteral("soon")) << 60'000;
    // The interval is an int in milliseconds, so the longest whole number of seconds is INT_MAX /
    // 1000 = 2'147'483, or 2'147'483'000 ms. Larger settings are held to that instead of
    // overflowing. This one does not even fit an int as seconds, hence the text.
    QTest::newRow("beyond the timer") << QVariant(QStringLiteral("9999999999")) << (INT_MAX / 1000) * 1000;
    QTest::newRow("largest") << QVariant(INT_MAX) << (INT_MAX / 1000) * 1000;
}

void AppAutosaveTest::interval()
{
    QFETCH(QVariant, setting);
    QFETCH(int, milliseconds);

    ShellFixture shell;
    // Stored after the fixture is built but before the first change, so the countdown that Edit
    // starts has to honour it.
    if (setting.isValid())
        shell.settings.setValue(kIntervalKey, setting);
    const Autosave& autosave = shell.frame->AutoSave();
    shell.Edit();

    QCOMPARE(autosave.Countdown().isActive(), milliseconds != 0);
    if (milliseconds != 0) {
        QCOMPARE(autosave.Countdown().interval(), milliseconds);
        return;
    }
    // When autosave is off, even a direct WriteNow refuses although the document has changes, and
    // a later edit must not start the countdown either.
    QVERIFY(!shell.frame->AutoSave().WriteNow());
    shell.Edit();
    QVERIFY(!autosave.Countdown().isActive());
    QVERIFY(AutosavedDocuments(autosave.Folder()).isEmpty());
}

void AppAutosaveTest::followsUndoAndRedoAsTheTitleAndTheUndoCommandsDo()
{
    ShellFixture shell;
    const QString house = shell.Write(QStringLiteral("house.kbr"), DocumentBytes(2));
    QVERIFY(shell.frame->Documents().OpenDropped(house));
    Autosave& autosave = shell.frame->AutoSave();
    QAction* undo = shell.frame->Action(CommandId::EditUndo);
    // Adds one rectangle as one undo step, going straight to the history instead of through
    // shell.Edit(). The figure starts at x and is 30 wide, so record(1) and record(50) do not
    // overlap.
    const auto record = [&](int x) {
        FigureList made;
        made.push_back(MakeRect(x, 2, x + 30, 40));
        shell.doc.History().AddFigures(EditKind::CreateRect, std::move(made));
    };

    // Recorded through the history alone: the autosave, the title and the undo command all hear it.
    record(1);
    QVERIFY(autosave.Countdown().isActive());
    QVERIFY(shell.frame->isWindowModified());
    QVERIFY(undo->isEnabled());
    QVERIFY(autosave.WriteNow());
    // The second change comes after a write, so a file on disk and a running countdown both exist
    // when the undoing starts. Both have to go.
    record(50);
    QVERIFY(autosave.Countdown().isActive());

    // Back at the saved state: nothing left to keep.
    QVERIFY(shell.doc.History().Undo());
    // Two records need two undos. After the first one the document still differs from the saved
    // file by one rectangle.
    QVERIFY(shell.doc.History().Undo());
    QVERIFY(!shell.frame->isWindowModified());
    QVERIFY(!undo->isEnabled());
    QVERIFY(!autosave.Countdown().isActive());
    QVERIFY(!QFileInfo::exists(autosave.DocumentPath()));

    QVERIFY(shell.doc.History().Redo());
    QVERIFY(shell.frame->isWindowModified());
    QVERIFY(undo->isEnabled());
    QVERIFY(autosave.Countdown().isActive());
    // The undo removed the file, so this write has to create it anew.
    QVERIFY(autosave.WriteNow());
    QVERIFY(QFileInfo::exists(autosave.DocumentPath()));
}

// The ways in which changes end. OpenFails belongs here because the person has already given the
// changes up before the damaged file turns out to be unreadable.
enum class Step { Save, SaveAs, New, Open, Dropped, Recent, Exit, ExitDiscarding, OpenFails };

void AppAutosaveTest::removedWhenChangesAreSavedOrGivenUp_data()
{
    QTest::addColumn<Step>("step");
    QTest::newRow("save") << Step::Save;
    QTest::newRow("save as") << Step::SaveAs;
    QTest::newRow("new, saving") << Step::New;
    QTest::newRow("open, discarding") << Step::Open;
    QTest::newRow("dropped file") << Step::Dropped;
    QTest::newRow("recent file") << Step::Recent;
    QTest::newRow("exit, saving") << Step::Exit;
    QTest::newRow("exit, discarding") << Step::ExitDiscarding;
    QTest::newRow("open of a damaged file") << Step::OpenFails;
}

void AppAutosaveTest::removedWhenChangesAreSavedOrGivenUp()
{
    QFETCH(Step, step);

    ShellFixture shell;
    const QString house = shell.Write(QStringLiteral("house.kbr"), DocumentBytes(2));
    const QString other = shell.Write(QStringLiteral("other.kbr"), DocumentBytes(1));
    const QString damaged = shell.Write(QStringLiteral("damaged.kbr"), DocumentBytes(1).left(9));
    QVERIFY(shell.frame->Documents().OpenDropped(house));
    // Gives the Recent step an entry to open by index.
    shell.frame->RecentFiles().Add(other);
    shell.Edit();
    Autosave& autosave = shell.frame->AutoSave();
    QVERIFY(autosave.WriteNow());
    QVERIFY(QFileInfo::exists(autosave.DocumentPath()));
    // One edit after the write leaves both an autosaved file and a running countdown, so every
    // step below has to clear the two together.
    shell.Edit();
    QVERIFY(autosave.Countdown().isActive());

    DocumentController& documents = shell.frame->Documents();
    // Answers are queued before each call because the prompts are asked and answered inside it.
    switch (step) {
    case Step::Save:
        QVERIFY(documents.FileSave());
        break;
    case Step::SaveAs:
        shell.prompts.QueueSavePath(shell.Path(QStringLiteral("copy.kbr")));
        QVERIFY(documents.FileSaveAs());
        break;
    case Step::New:
        shell.prompts.QueueSaveAnswer(ShellPrompts::SaveAnswer::Yes);
        QVERIFY(documents.FileNew());
        break;
    case Step::Open:
        shell.prompts.QueueOpenPath(other);
        shell.prompts.QueueSaveAnswer(ShellPrompts::SaveAnswer::No);
        QVERIFY(documents.FileOpen());
        break;
    case Step::Dropped:
        shell.prompts.QueueSaveAnswer(ShellPrompts::SaveAnswer::No);
        QVERIFY(documents.OpenDropped(other));
        break;
    case Step::Recent:
        shell.prompts.QueueSaveAnswer(ShellPrompts::SaveAnswer::No);
        QVERIFY(documents.OpenRecent(0));
        break;
    case Step::Exit:
        shell.prompts.QueueSaveAnswer(ShellPrompts::SaveAnswer::Yes);
        QVERIFY(shell.frame->close());
        break;
    case Step::ExitDiscarding:
        shell.prompts.QueueSaveAnswer(ShellPrompts::SaveAnswer::No);
        QVERIFY(shell.frame->close());
        break;
    case Step::OpenFails:
        // The open returns false, yet the answer No has already discarded the changes, so the
        // autosave must be gone here as well.
        shell.prompts.QueueSaveAnswer(ShellPrompts::SaveAnswer::No);
        QVERIFY(!documents.OpenDropped(damaged));
        break;
    }

    // An answer left over would mean that the step skipped a question it should have asked.
    QVERIFY(shell.prompts.AllAnswersUsed());
    QVERIFY(!QFileInfo::exists(autosave.DocumentPath()));
    QCOMPARE(AutosavedDocuments(autosave.Folder()), QStringList());
    QVERIFY(!autosave.Countdown().isActive());
    QVERIFY(!autosave.WriteNow());
}

void AppAutosaveTest::keptWhenExitIsCancelled()
{
    ShellFixture shell;
    shell.Edit();
    Autosave& autosave = shell.frame->AutoSave();
    QVERIFY(autosave.WriteNow());
    const QByteArray copy = shell.Read(autosave.DocumentPath());

    shell.prompts.QueueSaveAnswer(ShellPrompts::SaveAnswer::Cancel);
    // A cancelled close leaves the changes unsaved, so the copy must still be there, byte for
    // byte.
    QVERIFY(!shell.frame->close());
    QCOMPARE(shell.Read(autosave.DocumentPath()), copy);
    // A save that fails keeps it too.
    shell.prompts.QueueSavePath(shell.Path(QStringLiteral("no-such-folder/house.kbr")));
    // This document has no file yet, so saving asks for a path. The queued one lies in a folder
    // that does not exist, which makes the write fail.
    QVERIFY(!shell.frame->Documents().FileSave());
    QCOMPARE(shell.Read(autosave.DocumentPath()), copy);
}

void AppAutosaveTest::failureIsShownAndTriedAgain()
{
    ShellFixture shell;
    // A file where the folder should be: no autosave can be written there.
    shell.Write(QStringLiteral("autosave"), "not a folder");
    Autosave& autosave = shell.frame->AutoSave();
    QSignalSpy failures(&autosave, &Autosave::Failed);
    shell.Edit();

    QVERIFY(!autosave.WriteNow());
    QCOMPARE(failures.size(), 1);
    // The reason in the program's language too.
    QCOMPARE(shell.frame->statusBar()->currentMessage(),
        QStringLiteral("自動保存できませんでした: フォルダ %1 を作成できません")
            .arg(QDir::toNativeSeparators(shell.Path(QStringLiteral("autosave")))));
    // The countdown runs again after the failure, so the next try needs no further edit.
    QVERIFY(autosave.Countdown().isActive());
    QCOMPARE(shell.Read(shell.Path(QStringLiteral("autosave"))), QByteArray("not a folder"));
    QVERIFY(shell.frame->Documents().IsModified());
    // The failure appears in the status bar only. No message box interrupts the person's work.
    QVERIFY(shell.prompts.Messages().empty());

    // Once the place is usable again, the next try writes.
    QVERIFY(QFile::remove(shell.Path(QStringLiteral("autosave"))));
    QVERIFY(autosave.WriteNow());
    QVERIFY(QFileInfo::exists(autosave.DocumentPath()));
}

void AppAutosaveTest::twoProgramsKeepToTheirOwn()
{
    ShellFixture first;
    const QString folder = first.Path(QStringLiteral("autosave"));
    CKuoberuDoc secondDoc;
    ScriptedShellPrompts secondPrompts;
    // The second program is played by another main window in this process. It has its own document
    // and prompts but shares the settings, the locks and the autosave folder. It is given
    // pointers, so everything it uses is declared before it and outlives it.
    CMainFrame second(ShellServices{&secondDoc, &secondPrompts, &first.settings, &first.locks, folder});

    first.Edit();
    QVERIFY(first.frame->AutoSave().WriteNow());
    // Two figures against the first program's one edit, put straight into the document.
    secondDoc.AddFigure(MakeRect(5, 5, 9, 9));
    secondDoc.AddFigure(MakeRect(15, 5, 19, 9));
    QVERIFY(second.AutoSave().WriteNow());

    QVERIFY(first.frame->AutoSave().DocumentPath() != second.AutoSave().DocumentPath());
    QCOMPARE(AutosavedDocuments(folder).size(), 2);
    const QByteArray firstCopy = first.Read(first.frame->AutoSave().DocumentPath());
    QCOMPARE(first.Read(second.AutoSave().DocumentPath()), ToByteArray(secondDoc.Store()));

    // Each holds its own lock: neither can claim the other's slot while it runs.
    AutosaveFiles firstSlot(folder, QFileInfo(first.frame->AutoSave().DocumentPath()).completeBaseName());
    // A further AutosaveFiles on the first program's name stands for anyone else trying to take
    // that slot.
    QVERIFY(!firstSlot.Claim());

    // The second saving its document removes its own autosave only.
    secondPrompts.QueueSavePath(first.Path(QStringLiteral("second.kbr")));
    QVERIFY(second.Documents().FileSave());
    QCOMPARE(AutosavedDocuments(folder), QStringList{QFileInfo(first.frame->AutoSave().DocumentPath()).fileName()});
    // The name alone would not show that the first program's copy was left untouched, so its bytes
    // are compared too.
    QCOMPARE(first.Read(first.frame->AutoSave().DocumentPath()), firstCopy);
}

// Supplies main(). The test class is declared in this source file, so its moc output has to be
// included here for Q_OBJECT to link.
QTEST_MAIN(AppAutosaveTest)
#include "app_autosave_test.moc"
