// Recovery at start: what a program that did not end normally autosaved is offered, restored under
// its original name or discarded; autosaves of running programs are left alone; damaged autosaves,
// their info and their locks are handled without losing anything.
#include <memory>

#include <QDir>
#include <QFileInfo>
#include <QLockFile>
#include <QProcess>
#include <QtTest>

#include "gui/app/autosave.h"
#include "gui/app/autosave_files.h"
#include "gui/app/kuoberu_app.h"
#include "support/shell_fixture.h"

using namespace quorvel;
using namespace quorvel::gui;
using namespace quorvel::gui::testing;
using Answer = ShellPrompts::RecoverAnswer;

namespace {

// Who holds the autosave's lock.
enum class Owner {
    Dead, // a program that died: the lock names a process that no longer runs
    None, // no lock file at all
    Running, // a running program (here: this one)
    UnreadableOld, // a lock file left empty long ago
    UnreadableNew, // a lock file just made, its owner about to fill it in
};

// Fixed times in UTC, so comparisons do not depend on the clock or the local time zone. kLater is
// 06:06:07 on the same day.
const QDateTime kWritten = QDateTime(QDate(2026, 3, 4), QTime(5, 6, 7), Qt::UTC);
const QDateTime kLater = kWritten.addSecs(3600);

// The id of a process that has ended.
qint64 DeadProcessId()
{
    // The program true exits at once, which makes its id that of a process no longer running.
    // Returns 0 if it could not be started.
    QProcess process;
    process.start(QStringLiteral("true"), {});
    if (!process.waitForStarted())
        return 0;
    // Read while QProcess still holds it: after the process has finished, processId() gives 0.
    const qint64 pid = process.processId();
    process.waitForFinished();
    return pid;
}

QByteArray ReadFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool WriteFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

bool SetModified(const QString& path, const QDateTime& time)
{
    // ReadWrite keeps the content, where WriteOnly would empty the file. setFileTime needs the
    // file open.
    QFile file(path);
    return file.open(QIODevice::ReadWrite) && file.setFileTime(time, QFileDevice::FileModificationTime);
}

// A program's start over a folder of the test's own.
struct Start {
    // Two Starts over one root share the autosave folder and the settings, and so act as two runs
    // of the program on one machine. Nothing is created in the folder yet, so an Orphan can be put
    // there before Run.
    explicit Start(const QString& root) :
        folder(QDir(root).filePath(QStringLiteral("autosave"))),
        settings(QDir(root).filePath(QStringLiteral("settings.ini")), QSettings::IniFormat)
    {}

    // Recovery questions are asked inside InitInstance, so their answers have to be queued in
    // prompts before this call.
    bool Run(const StartupOptions& options = {})
    {
        app = std::make_unique<CKuoberuApp>(CKuoberuApp::Services{&prompts, &settings, &locks, folder});
        return app->InitInstance(options);
    }

    DocumentController& Documents() const { return app->MainFrame()->Documents(); }

    QString folder;
    QSettings settings;
    ScriptedShellPrompts prompts;
    FakeKeyboardLocks locks;
    // Last member, so it is destroyed before the services it was given pointers to. app.reset()
    // ends a run without the Exit command, which leaves an unsaved document's autosave in the
    // folder.
    std::unique_ptr<CKuoberuApp> app;
};

// The autosave a program left: the document's bytes, its info (raw, or none) and its lock.
struct Orphan {
    // Writes the files of a slot by hand: the document, the info if one is given, and the lock in
    // the state that owner asks for. The slot gets its id from AutosaveFiles, so several Orphans
    // can share a folder.
    Orphan(const QString& folder, const QByteArray& bytes, const std::optional<QByteArray>& info, Owner owner) :
        slot(folder)
    {
        QDir().mkpath(folder);
        WriteFile(slot.DocumentPath(), bytes);
        if (info)
            WriteFile(slot.InfoPath(), *info);
        switch (owner) {
        case Owner::Dead:
            // The lock's own layout: process id, program name, host (empty: this one).
            WriteFile(slot.LockPath(), QByteArray::number(DeadProcessId()) + "\ntrue\n\n");
            break;
        case Owner::None:
            break;
        case Owner::Running:
            // A real lock, held by this process for as long as the Orphan lives.
            running = std::make_unique<QLockFile>(slot.LockPath());
            // Zero turns off expiry by age in this QLockFile; the lock then counts for as long as
            // its process runs.
            running->setStaleLockTime(0);
            running->tryLock(0);
            break;
        case Owner::UnreadableOld:
        case Owner::UnreadableNew: {
            QFile lock(slot.LockPath());
            // Opening for writing creates an empty file, which names no owner. Only its age tells
            // a lock just being made from one left behind; setting the time an hour back makes it
            // old.
            lock.open(QIODevice::WriteOnly);
            if (owner == Owner::UnreadableOld)
                lock.setFileTime(QDateTime::currentDateTime().addSecs(-3600), QFileDevice::FileModificationTime);
            break;
        }
        }
    }

    // The info a program writes.
    static QByteArray Info(const QString& path, const QDateTime& written)
    {
        // The two-argument arg() fills both places in one pass, so a %2 within the path would not
        // be replaced. The path goes in unescaped and must hold no quotes or backslashes. An empty
        // path means a document never saved.
        return QStringLiteral(R"({"path": "%1", "written": "%2"})")
            .arg(path, written.toString(Qt::ISODateWithMs))
            .toUtf8();
    }

    bool Exists() const { return QFileInfo::exists(slot.DocumentPath()); }
    // Looks at the three files of the slot only; something else beside them has to be checked by
    // listing the folder.
    bool AnyFile() const
    {
        return QFileInfo::exists(slot.DocumentPath()) || QFileInfo::exists(slot.InfoPath()) ||
            QFileInfo::exists(slot.LockPath());
    }

    AutosaveFiles slot;
    std::unique_ptr<QLockFile> running;
};

} // namespace

// Makes the enums known to QVariant, which carries them from the addColumn rows to QFETCH.
Q_DECLARE_METATYPE(Owner)
Q_DECLARE_METATYPE(Answer)

class AppRecoveryTest : public QObject {
    Q_OBJECT

private slots:
    // Qt Test runs a slot ending in _data to fill the table, then the slot of the same name
    // without it once per row.
    void restoresUnderItsOriginalName_data();
    void restoresUnderItsOriginalName();
    void discardedOrKept_data();
    void discardedOrKept();
    void offeredOnlyWhenItsOwnerIsGone_data();
    void offeredOnlyWhenItsOwnerIsGone();
    void aRunningProgramsAutosaveIsNotTaken();
    void damagedAutosaveIsKeptAsideAndReported();
    void damagedInfoOffersItUntitled_data();
    void damagedInfoOffersItUntitled();
    void leftoversWithoutADocumentAreCleared();
    void newestFirstAndOneRestored();
    void originalWrittenAfterTheAutosaveAsksBeforeTheFirstSave_data();
    void originalWrittenAfterTheAutosaveAsksBeforeTheFirstSave();
    void aChangedOriginalIsStillAskedAboutAfterASecondEnd();
    void autosaveKnowsTheOriginalAsItWasOpened_data();
    void autosaveKnowsTheOriginalAsItWasOpened();
    void documentOnTheCommandLine_data();
    void documentOnTheCommandLine();
    void unreadableFolderIsReported();
    void screenshotsAskNothing();
};

void AppRecoveryTest::restoresUnderItsOriginalName_data()
{
    QTest::addColumn<bool>("titled");
    QTest::newRow("a saved document") << true;
    QTest::newRow("a document never saved") << false;
}

void AppRecoveryTest::restoresUnderItsOriginalName()
{
    QFETCH(bool, titled);

    QTemporaryDir dir;
    const QString house = QFileInfo(dir.filePath(QStringLiteral("house.kbr"))).absoluteFilePath();
    QVERIFY(WriteFile(house, DocumentBytes(1)));
    // Last written before the autosave was.
    QVERIFY(SetModified(house, kWritten.addSecs(-60)));
    Start start(dir.path());
    const Orphan orphan(
        start.folder, DocumentBytes(3), Orphan::Info(titled ? house : QString(), kWritten), Owner::Dead);

    start.prompts.QueueRecoverAnswer(Answer::Restore);
    QVERIFY(start.Run());

    QCOMPARE(start.prompts.RecoverQuestions().size(), std::size_t{1});
    // The question names the original file without its folder, or the untitled name when the info
    // has an empty path.
    QCOMPARE(start.prompts.RecoverQuestions()[0].title, titled ? QStringLiteral("house.kbr") : QStringLiteral("無題"));
    QCOMPARE(start.prompts.RecoverQuestions()[0].written, kWritten);
    QVERIFY(start.prompts.Messages().empty());
    QCOMPARE(start.app->Document().GetFigureCount(), 3);
    QVERIFY(start.Documents().IsModified());
    // The original's path comes back, so a plain save goes to it, though what was read is the
    // autosave.
    QCOMPARE(start.Documents().Path(), titled ? house : QString());
    // The window names it and shows it unsaved.
    QCOMPARE(start.app->MainFrame()->windowTitle(),
        titled ? QStringLiteral("house.kbr[*] - Quorvel2") : QStringLiteral("無題[*] - Quorvel2"));
    // windowTitle() returns Qt's [*] placeholder as written whether or not the asterisk is shown,
    // so the modified state needs its own check.
    QVERIFY(start.app->MainFrame()->isWindowModified());
    // Until it is saved, the person's file is as it was and the autosave stays, now this program's.
    QCOMPARE(ReadFile(house), DocumentBytes(1));
    QVERIFY(orphan.Exists());
    QCOMPARE(start.app->MainFrame()->AutoSave().DocumentPath(), orphan.slot.DocumentPath());
    // Claim fails because the restoring program holds the lock, so another start could not take
    // the same autosave.
    QVERIFY(!AutosaveFiles(start.folder, orphan.slot.Id()).Claim());

    // Saving writes the original file, byte for byte what was autosaved, and the autosave goes.
    if (!titled)
        start.prompts.QueueSavePath(house);
    // With no path to go back to, the untitled case asks for one; the answer queued above sends it
    // to the same file, so both rows share the checks below.
    QVERIFY(start.Documents().FileSave());
    QCOMPARE(ReadFile(house), DocumentBytes(3));
    QVERIFY(!orphan.Exists());
    QVERIFY(start.prompts.AllAnswersUsed());
    // The lock file may stay while the program runs, so all three files are checked only after it
    // has ended.
    start.app.reset();
    QVERIFY(!orphan.AnyFile());
}

void AppRecoveryTest::discardedOrKept_data()
{
    QTest::addColumn<Answer>("answer");
    QTest::newRow("discarded") << Answer::Discard;
    QTest::newRow("kept for the next start") << Answer::Keep;
}

void AppRecoveryTest::discardedOrKept()
{
    QFETCH(Answer, answer);

    QTemporaryDir dir;
    Start start(dir.path());
    const Orphan orphan(start.folder, DocumentBytes(2), Orphan::Info(QString(), kWritten), Owner::Dead);
    // What a save cut off would have left beside it.
    QVERIFY(WriteFile(orphan.slot.DocumentPath() + QStringLiteral(".Ab12Cd"), "part"));
    start.prompts.QueueRecoverAnswer(answer);
    QVERIFY(start.Run());

    QCOMPARE(start.prompts.RecoverQuestions().size(), std::size_t{1});
    QCOMPARE(start.app->Document().GetFigureCount(), 0);
    QVERIFY(!start.Documents().IsModified());
    // The lock is let go either way; a kept autosave is offered again at the next start.
    QVERIFY(!QFileInfo::exists(orphan.slot.LockPath()));
    // The folder listing also covers the cut-off piece, whose name begins with the document's and
    // which AnyFile does not look at.
    if (answer == Answer::Discard) {
        QVERIFY(!orphan.AnyFile());
        QCOMPARE(QDir(start.folder).entryList(QDir::Files), QStringList());
        return;
    }
    QCOMPARE(ReadFile(orphan.slot.DocumentPath()), DocumentBytes(2));
    start.app.reset();
    Start again(dir.path());
    again.prompts.QueueRecoverAnswer(Answer::Restore);
    QVERIFY(again.Run());
    QCOMPARE(again.prompts.RecoverQuestions().size(), std::size_t{1});
    QCOMPARE(again.app->Document().GetFigureCount(), 2);
}

void AppRecoveryTest::offeredOnlyWhenItsOwnerIsGone_data()
{
    QTest::addColumn<Owner>("owner");
    QTest::addColumn<bool>("offered");
    QTest::newRow("owner died") << Owner::Dead << true;
    QTest::newRow("no lock") << Owner::None << true;
    QTest::newRow("owner running") << Owner::Running << false;
    QTest::newRow("lock left empty long ago") << Owner::UnreadableOld << true;
    QTest::newRow("lock being made") << Owner::UnreadableNew << false;
}

void AppRecoveryTest::offeredOnlyWhenItsOwnerIsGone()
{
    QFETCH(Owner, owner);
    QFETCH(bool, offered);

    QTemporaryDir dir;
    Start start(dir.path());
    const Orphan orphan(start.folder, DocumentBytes(2), Orphan::Info(QString(), kWritten), owner);
    // Queued even for rows where no question is expected: if one were asked by mistake, the
    // autosave would be deleted and the checks below would fail.
    start.prompts.QueueRecoverAnswer(Answer::Discard);
    QVERIFY(start.Run());

    QCOMPARE(start.prompts.RecoverQuestions().size(), std::size_t{offered ? 1U : 0U});
    QCOMPARE(orphan.Exists(), !offered);
    if (!offered)
        QCOMPARE(ReadFile(orphan.slot.DocumentPath()), DocumentBytes(2));
}

void AppRecoveryTest::aRunningProgramsAutosaveIsNotTaken()
{
    QTemporaryDir dir;
    Start first(dir.path());
    QVERIFY(first.Run());
    AddRect(first.app->Document(), 1, 2, 3, 4);
    QVERIFY(first.app->MainFrame()->AutoSave().WriteNow());
    const QString firstCopy = first.app->MainFrame()->AutoSave().DocumentPath();
    const QByteArray bytes = ReadFile(firstCopy);

    Start second(dir.path());
    second.prompts.QueueRecoverAnswer(Answer::Discard);
    // Starts while the first is still alive in this process. The Discard waiting in the queue
    // would remove the first one's work if it were offered.
    QVERIFY(second.Run());
    QVERIFY(second.prompts.RecoverQuestions().empty());
    second.app.reset();
    QCOMPARE(ReadFile(firstCopy), bytes);

    // Once the first has ended without removing it (no Exit, no save), it is offered.
    first.app.reset();
    Start third(dir.path());
    third.prompts.QueueRecoverAnswer(Answer::Restore);
    QVERIFY(third.Run());
    QCOMPARE(third.prompts.RecoverQuestions().size(), std::size_t{1});
    QCOMPARE(third.app->Document().GetFigureCount(), 1);
}

void AppRecoveryTest::damagedAutosaveIsKeptAsideAndReported()
{
    QTemporaryDir dir;
    Start start(dir.path());
    // Thirty bytes are too few for three figures, so loading the document fails after the person
    // has chosen to restore it.
    const QByteArray truncated = DocumentBytes(3).left(30);
    const Orphan orphan(
        start.folder, truncated, Orphan::Info(dir.filePath(QStringLiteral("house.kbr")), kWritten), Owner::Dead);
    start.prompts.QueueRecoverAnswer(Answer::Restore);
    QVERIFY(start.Run());

    // Damaged bytes go to a subfolder under the slot's id, where the search at the next start does
    // not pick them up.
    const QString aside = QDir(start.folder).filePath(QStringLiteral("damaged/") + orphan.slot.Id() + ".kbr");
    QCOMPARE(start.prompts.Messages().size(), std::size_t{1});
    QCOMPARE(start.prompts.Messages()[0].text,
        QStringLiteral("予期しないﾌｧｲﾙ形式です。\n\n自動保存された文書は %1 に残してあります。").arg(aside));
    QCOMPARE(start.prompts.Messages()[0].icon, QMessageBox::Warning);
    QCOMPARE(ReadFile(aside), truncated);
    QVERIFY(!orphan.AnyFile());
    // The failed load leaves an empty document with no path, so a later save would not go to
    // house.kbr.
    QCOMPARE(start.app->Document().GetFigureCount(), 0);
    QVERIFY(!start.Documents().IsModified());
    QCOMPARE(start.Documents().Path(), QString());

    // Not offered again.
    start.app.reset();
    Start again(dir.path());
    QVERIFY(again.Run());
    QVERIFY(again.prompts.RecoverQuestions().empty());
    QCOMPARE(ReadFile(aside), truncated);
}

void AppRecoveryTest::damagedInfoOffersItUntitled_data()
{
    // An optional, because a missing info file and an empty one are different rows.
    QTest::addColumn<std::optional<QByteArray>>("info");
    QTest::newRow("missing") << std::optional<QByteArray>();
    QTest::newRow("empty") << std::optional<QByteArray>(QByteArray());
    QTest::newRow("not JSON") << std::optional<QByteArray>("\x01\xff{path");
    // Twenty characters leave {"path": "/tmp/house, which ends inside the string.
    QTest::newRow("cut off") << std::optional<QByteArray>(
        Orphan::Info(QStringLiteral("/tmp/house.kbr"), kWritten).left(20));
    QTest::newRow("a list") << std::optional<QByteArray>("[\"/tmp/house.kbr\"]");
    // This row and the next carry a time that can be read, yet the file's own time is expected:
    // one unusable part makes the whole info count as missing.
    QTest::newRow("relative path") << std::optional<QByteArray>(Orphan::Info(QStringLiteral("house.kbr"), kWritten));
    QTest::newRow("path not text") << std::optional<QByteArray>(R"({"path": 7, "written": "2026-03-04T05:06:07Z"})");
    QTest::newRow("no time") << std::optional<QByteArray>(R"({"path": "/tmp/house.kbr"})");
    QTest::newRow("not a time") << std::optional<QByteArray>(R"({"path": "/tmp/house.kbr", "written": "soon"})");
    // The JSON is well formed here; it is the size, over 70,000 characters, that is refused.
    QTest::newRow("too large") << std::optional<QByteArray>(
        Orphan::Info(QStringLiteral("/tmp/") + QString(70'000, QLatin1Char('a')), kWritten));
}

void AppRecoveryTest::damagedInfoOffersItUntitled()
{
    QFETCH(std::optional<QByteArray>, info);

    QTemporaryDir dir;
    Start start(dir.path());
    const Orphan orphan(start.folder, DocumentBytes(2), info, Owner::Dead);
    QFile document(orphan.slot.DocumentPath());
    QVERIFY(document.open(QIODevice::ReadWrite));
    // kLater differs from the kWritten inside some of the infos, so the time shown in the question
    // tells which source was used.
    QVERIFY(document.setFileTime(kLater, QFileDevice::FileModificationTime));
    document.close();

    start.prompts.QueueRecoverAnswer(Answer::Restore);
    QVERIFY(start.Run());
    QCOMPARE(start.prompts.RecoverQuestions().size(), std::size_t{1});
    QCOMPARE(start.prompts.RecoverQuestions()[0].title, QStringLiteral("無題"));
    QCOMPARE(start.prompts.RecoverQuestions()[0].written, kLater);
    QCOMPARE(start.app->Document().GetFigureCount(), 2);
    QCOMPARE(start.Documents().Path(), QString());
    QVERIFY(start.Documents().IsModified());
}

void AppRecoveryTest::leftoversWithoutADocumentAreCleared()
{
    QTemporaryDir dir;
    Start start(dir.path());
    const Orphan orphan(start.folder, {}, Orphan::Info(QString(), kWritten), Owner::Dead);
    // The constructor always writes a document, so it is removed again to leave info and lock
    // alone.
    QVERIFY(QFile::remove(orphan.slot.DocumentPath()));
    // A file the program did not make has to survive the clearing.
    QVERIFY(WriteFile(QDir(start.folder).filePath(QStringLiteral("notes.txt")), "not ours"));
    QVERIFY(start.Run());

    QVERIFY(start.prompts.RecoverQuestions().empty());
    QVERIFY(!orphan.AnyFile());
    QCOMPARE(QDir(start.folder).entryList(QDir::Files), QStringList{QStringLiteral("notes.txt")});
}

void AppRecoveryTest::newestFirstAndOneRestored()
{
    QTemporaryDir dir;
    Start start(dir.path());
    const QString older = QFileInfo(dir.filePath(QStringLiteral("older.kbr"))).absoluteFilePath();
    const QString newer = QFileInfo(dir.filePath(QStringLiteral("newer.kbr"))).absoluteFilePath();
    const QString newest = QFileInfo(dir.filePath(QStringLiteral("newest.kbr"))).absoluteFilePath();
    // The three are written at 05:06:07, 06:07:07 and 06:06:07, so the order in which they are
    // made here does not give the expected order of the questions.
    const Orphan first(start.folder, DocumentBytes(1), Orphan::Info(older, kWritten), Owner::Dead);
    const Orphan second(start.folder, DocumentBytes(2), Orphan::Info(newest, kLater.addSecs(60)), Owner::Dead);
    const Orphan third(start.folder, DocumentBytes(3), Orphan::Info(newer, kLater), Owner::Dead);
    start.prompts.QueueRecoverAnswer(Answer::Discard);
    start.prompts.QueueRecoverAnswer(Answer::Restore);
    // Two answers are enough: after Restore the start stops asking, as it has its one document.
    QVERIFY(start.Run());

    QCOMPARE(start.prompts.RecoverQuestions().size(), std::size_t{2});
    QCOMPARE(start.prompts.RecoverQuestions()[0].title, QStringLiteral("newest.kbr"));
    QCOMPARE(start.prompts.RecoverQuestions()[1].title, QStringLiteral("newer.kbr"));
    QVERIFY(!second.AnyFile());
    QCOMPARE(start.Documents().Path(), newer);
    QCOMPARE(start.app->Document().GetFigureCount(), 3);
    // The oldest waits, unclaimed, for the next start.
    QVERIFY(first.Exists());
    // The setup wrote a lock naming a dead process, so its absence shows that the slot was looked
    // at and let go.
    QVERIFY(!QFileInfo::exists(first.slot.LockPath()));
}

// An autosave whose info names only the file and the time (or keeps no stamp that can be read): the
// original counts as changed when it was written after the autosave.
void AppRecoveryTest::originalWrittenAfterTheAutosaveAsksBeforeTheFirstSave_data()
{
    QTest::addColumn<QDateTime>("originalWritten");
    QTest::addColumn<QString>("stamp"); // the info's "original" as stored; empty: none
    QTest::addColumn<bool>("asks");
    QTest::newRow("written after the autosave") << kLater << QString() << true;
    QTest::newRow("written before the autosave") << kWritten.addSecs(-1) << QString() << false;
    // An object without the expected parts falls back to the rule by time, like no stamp; so does
    // the text in the next row.
    QTest::newRow("a stamp that is not one, written after") << kLater << QStringLiteral(R"({"size": 7})") << true;
    QTest::newRow("a stamp that is not one, written before")
        << kWritten.addSecs(-1) << QStringLiteral(R"("yesterday")") << false;
}

void AppRecoveryTest::originalWrittenAfterTheAutosaveAsksBeforeTheFirstSave()
{
    QFETCH(QDateTime, originalWritten);
    QFETCH(QString, stamp);
    QFETCH(bool, asks);

    QTemporaryDir dir;
    const QString house = QFileInfo(dir.filePath(QStringLiteral("house.kbr"))).absoluteFilePath();
    QVERIFY(WriteFile(house, DocumentBytes(1)));
    QVERIFY(SetModified(house, originalWritten));
    Start start(dir.path());
    // The stamp is put in before the closing brace, giving {"path": ..., "written": ...,
    // "original": {"size": 7}}. replace() does not look again at what it has inserted, so the
    // inner brace is left alone.
    QByteArray info = Orphan::Info(house, kWritten);
    if (!stamp.isEmpty())
        info.replace("}", ", \"original\": " + stamp.toUtf8() + "}");
    const Orphan orphan(start.folder, DocumentBytes(3), info, Owner::Dead);
    start.prompts.QueueRecoverAnswer(Answer::Restore);
    QVERIFY(start.Run());
    QCOMPARE(start.Documents().Path(), house);

    if (asks) {
        // No: the newer file stays, and so do the restored document and its autosave.
        start.prompts.QueueOverwriteAnswer(false);
        QVERIFY(!start.Documents().FileSave());
        QCOMPARE(start.prompts.OverwriteQuestions(), QStringList{QStringLiteral("house.kbr")});
        QCOMPARE(ReadFile(house), DocumentBytes(1));
        QVERIFY(start.Documents().IsModified());
        QVERIFY(orphan.Exists());
        start.prompts.QueueOverwriteAnswer(true);
    }
    // For rows that ask, this is the second attempt: a refused overwrite does not settle the
    // matter, and the question comes again, hence two below.
    QVERIFY(start.Documents().FileSave());
    QCOMPARE(start.prompts.OverwriteQuestions().size(), asks ? 2 : 0);
    QCOMPARE(ReadFile(house), DocumentBytes(3));
    QVERIFY(!orphan.Exists());
    QVERIFY(start.prompts.AllAnswersUsed());
}

// Restored over a newer original and never saved, then autosaved again by a program that also
// ends: the newer file is still asked about, though it is now older than the second autosave.
void AppRecoveryTest::aChangedOriginalIsStillAskedAboutAfterASecondEnd()
{
    QTemporaryDir dir;
    const QString house = QFileInfo(dir.filePath(QStringLiteral("house.kbr"))).absoluteFilePath();
    QVERIFY(WriteFile(house, DocumentBytes(1)));
    // One hour after the autosave's written time, so the original counts as changed at the first
    // restore.
    QVERIFY(SetModified(house, kLater));
    {
        Start first(dir.path());
        const Orphan orphan(first.folder, DocumentBytes(3), Orphan::Info(house, kWritten), Owner::Dead);
        first.prompts.QueueRecoverAnswer(Answer::Restore);
        QVERIFY(first.Run());
        AddRect(first.app->Document(), 1, 2, 3, 4);
        // Once the new autosave's time is past that of house.kbr, a comparison of times alone
        // finds no change; what the first start learned has to travel in the info.
        QVERIFY(first.app->MainFrame()->AutoSave().WriteNow());
    }

    Start second(dir.path());
    second.prompts.QueueRecoverAnswer(Answer::Restore);
    QVERIFY(second.Run());
    QCOMPARE(second.app->Document().GetFigureCount(), 4);
    second.prompts.QueueOverwriteAnswer(false);
    QVERIFY(!second.Documents().FileSave());
    QCOMPARE(second.prompts.OverwriteQuestions(), QStringList{QStringLiteral("house.kbr")});
    QCOMPARE(ReadFile(house), DocumentBytes(1));
}

// The autosave of a program that ended keeps the original file as that program knew it: a change
// by another program, before or after the autosave was written, is asked about at the first save.
void AppRecoveryTest::autosaveKnowsTheOriginalAsItWasOpened_data()
{
    QTest::addColumn<int>("changed"); // 0: not changed; 1: while the program ran; 2: after it ended
    QTest::newRow("unchanged") << 0;
    QTest::newRow("changed while the program ran, before the autosave") << 1;
    QTest::newRow("changed after the program ended") << 2;
}

void AppRecoveryTest::autosaveKnowsTheOriginalAsItWasOpened()
{
    QFETCH(int, changed);

    QTemporaryDir dir;
    const QString house = QFileInfo(dir.filePath(QStringLiteral("house.kbr"))).absoluteFilePath();
    QVERIFY(WriteFile(house, DocumentBytes(1)));
    // An hour back leaves room to write the file again with a time that is newer than at opening
    // and still older than the autosave: opened plus 60 seconds is 59 minutes ago.
    const QDateTime opened = QDateTime::currentDateTime().addSecs(-3600);
    QVERIFY(SetModified(house, opened));
    // Another program's document of the same size, written with a time still before the autosave.
    const auto otherProgramWrites = [&] {
        CKuoberuDoc other;
        AddRect(other, 200, 200, 300, 260);
        return WriteFile(house, ToByteArray(other.Store())) && SetModified(house, opened.addSecs(60));
    };

    {
        Start first(dir.path());
        QVERIFY(first.Run());
        QVERIFY(first.Documents().OpenAtStartup(house));
        AddRect(first.app->Document(), 1, 2, 3, 4);
        // Before the autosave is written: the info has to hold the file as it was at opening, not
        // as it is at the time of writing.
        if (changed == 1)
            QVERIFY(otherProgramWrites());
        QVERIFY(first.app->MainFrame()->AutoSave().WriteNow());
        // Ends without saving or removing its autosave, as a program that is killed.
    }
    if (changed == 2)
        QVERIFY(otherProgramWrites());
    const QByteArray onDisk = ReadFile(house);

    Start second(dir.path());
    second.prompts.QueueRecoverAnswer(Answer::Restore);
    QVERIFY(second.Run());
    QCOMPARE(second.Documents().Path(), house);
    QCOMPARE(second.app->Document().GetFigureCount(), 2);
    if (changed != 0)
        second.prompts.QueueOverwriteAnswer(false);
    // FileSave returns false when the overwrite is refused, so its result follows directly from
    // whether the file was changed.
    QCOMPARE(second.Documents().FileSave(), changed == 0);
    QCOMPARE(second.prompts.OverwriteQuestions().size(), changed == 0 ? 0 : 1);
    if (changed != 0) {
        QCOMPARE(ReadFile(house), onDisk);
        QVERIFY(second.Documents().IsModified());
    } else {
        QCOMPARE(second.prompts.Unanswered(), QStringList());
        CKuoberuDoc saved;
        // Reads the file with a fresh document; encodeName gives the path in the file system's own
        // encoding for the std::string argument.
        QVERIFY(saved.LoadFromFile(QFile::encodeName(house).toStdString()).Ok());
        QCOMPARE(saved.GetFigureCount(), 2);
    }
}

void AppRecoveryTest::documentOnTheCommandLine_data()
{
    QTest::addColumn<Answer>("answer");
    QTest::addColumn<QString>("opened");
    QTest::newRow("restored: the autosave is the document") << Answer::Restore << QStringLiteral("house.kbr");
    QTest::newRow("discarded: the named file opens") << Answer::Discard << QStringLiteral("other.kbr");
    QTest::newRow("kept: the named file opens") << Answer::Keep << QStringLiteral("other.kbr");
}

void AppRecoveryTest::documentOnTheCommandLine()
{
    QFETCH(Answer, answer);
    QFETCH(QString, opened);

    QTemporaryDir dir;
    Start start(dir.path());
    const QString house = QFileInfo(dir.filePath(QStringLiteral("house.kbr"))).absoluteFilePath();
    const QString other = QFileInfo(dir.filePath(QStringLiteral("other.kbr"))).absoluteFilePath();
    QVERIFY(WriteFile(other, DocumentBytes(1)));
    const Orphan orphan(start.folder, DocumentBytes(3), Orphan::Info(house, kWritten), Owner::Dead);
    start.prompts.QueueRecoverAnswer(answer);
    StartupOptions options;
    options.document = other;
    QVERIFY(start.Run(options));

    QCOMPARE(start.prompts.RecoverQuestions().size(), std::size_t{1});
    QCOMPARE(start.Documents().Path(), QFileInfo(dir.filePath(opened)).absoluteFilePath());
    // A restored autosave takes the place of the named file: 3 figures mean the autosave, 1 means
    // other.kbr.
    QCOMPARE(start.app->Document().GetFigureCount(), answer == Answer::Restore ? 3 : 1);
    QCOMPARE(start.Documents().IsModified(), answer == Answer::Restore);
    // Restore keeps the file too, since the work is not saved yet; only Discard removes it.
    QCOMPARE(orphan.Exists(), answer != Answer::Discard);
}

void AppRecoveryTest::unreadableFolderIsReported()
{
    QTemporaryDir dir;
    Start start(dir.path());
    // Start has only worked out the path, so an ordinary file can be put where the folder would
    // be.
    QVERIFY(WriteFile(start.folder, "a file where the folder should be"));
    // The start still succeeds: a folder that cannot be searched is reported and does not stop the
    // program.
    QVERIFY(start.Run());

    QVERIFY(start.prompts.RecoverQuestions().empty());
    QCOMPARE(start.prompts.Messages().size(), std::size_t{1});
    const QString text = start.prompts.Messages()[0].text;
    // The length check below adds to this: the fixed text, the folder and three line breaks are
    // all there would be without a reason, so anything longer has one.
    QVERIFY2(text.startsWith(QStringLiteral("自動保存の場所を読むことができません。\n") + start.folder + "\n\n"),
        qPrintable(text));
    // The system's reason follows.
    QVERIFY(text.size() > QStringLiteral("自動保存の場所を読むことができません。\n\n\n").size() + start.folder.size());
    QVERIFY(start.app->MainFrame()->isVisible());
    QCOMPARE(ReadFile(start.folder), QByteArray("a file where the folder should be"));
}

void AppRecoveryTest::screenshotsAskNothing()
{
    QTemporaryDir dir;
    Start start(dir.path());
    const Orphan orphan(start.folder, DocumentBytes(2), Orphan::Info(QString(), kWritten), Owner::Dead);
    StartupOptions options;
    options.screenshot = dir.filePath(QStringLiteral("picture.png"));
    // No answer is queued; with a screenshot path set, the start passes recovery by and leaves the
    // autosave for a later one.
    QVERIFY(start.Run(options));
    QVERIFY(start.prompts.RecoverQuestions().empty());
    QVERIFY(orphan.Exists());
}

// Supplies main() with a QApplication; the moc file is included below because the Q_OBJECT class
// is declared in this .cpp.
QTEST_MAIN(AppRecoveryTest)
#include "app_recovery_test.moc"
