// 上書き保存 over a file another program changed since it was opened or saved here: the question
// first, No writes nothing, Yes writes; an unchanged, deleted or newly named file is saved without it.
#include <filesystem>

#include <QDir>
#include <QFileInfo>
#include <QtTest>

#include "gui/common/command_id.h"
#include "support/shell_fixture.h"

using namespace quorvel;
using namespace quorvel::gui;
using namespace quorvel::gui::testing;

namespace {

// Another program's document: one rectangle elsewhere, the same size as DocumentBytes(1).
QByteArray OtherBytes()
{
    CKuoberuDoc doc;
    doc.AddFigure(MakeRect(200, 200, 300, 260));
    return ToByteArray(doc.Store());
}

// The figures in the document file at `path`; -1 when it cannot be read as one.
int FiguresIn(const QString& path)
{
    CKuoberuDoc doc;
    return doc.LoadFromFile(QFile::encodeName(path).toStdString()).Ok() ? doc.GetFigureCount() : -1;
}

QDateTime Modified(const QString& path)
{
    return QFileInfo(path).lastModified();
}

bool SetModified(const QString& path, const QDateTime& time)
{
    QFile file(path);
    return file.open(QIODevice::ReadWrite) && file.setFileTime(time, QFileDevice::FileModificationTime);
}

bool WriteInPlace(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

// How the other program changes the file.
enum class Change {
    RewrittenSameSize, // in place, the same size, a later time
    Grown, // in place, larger, its time put back as it was
    Replaced, // a new file renamed into place, the same size and time as the old one
    Touched, // only its time
};

bool ChangeFile(const QString& path, Change change)
{
    const QDateTime before = Modified(path);
    switch (change) {
    case Change::RewrittenSameSize:
        return WriteInPlace(path, OtherBytes()) && SetModified(path, before.addSecs(2));
    case Change::Grown:
        return WriteInPlace(path, DocumentBytes(3)) && SetModified(path, before);
    case Change::Replaced: {
        const QString temp = path + QStringLiteral(".other");
        return WriteInPlace(temp, OtherBytes()) && SetModified(temp, before) && QFile::remove(path) &&
            QFile::rename(temp, path);
    }
    case Change::Touched:
        return SetModified(path, before.addSecs(2));
    }
    return false;
}

} // namespace

Q_DECLARE_METATYPE(Change)

class AppChangedFileTest : public QObject {
    Q_OBJECT

private slots:
    void saveAsksBeforeWritingOverAChangedFile_data();
    void saveAsksBeforeWritingOverAChangedFile();
    void unchangedFileIsSavedWithoutAsking();
    void noToTheQuestionCancelsClosing();
    void deletedFileIsSavedWithoutAsking();
    void saveAsAsksOnlyAboutTheDocumentsOwnFile();
};

void AppChangedFileTest::saveAsksBeforeWritingOverAChangedFile_data()
{
    QTest::addColumn<Change>("change");
    QTest::addColumn<bool>("throughLink"); // the document was opened through a symbolic link

    QTest::newRow("rewritten, the same size") << Change::RewrittenSameSize << false;
    QTest::newRow("grown, its time put back") << Change::Grown << false;
    QTest::newRow("replaced by a file of the same size and time") << Change::Replaced << false;
    QTest::newRow("only its time changed") << Change::Touched << false;
    QTest::newRow("replaced behind a link") << Change::Replaced << true;
}

void AppChangedFileTest::saveAsksBeforeWritingOverAChangedFile()
{
    QFETCH(Change, change);
    QFETCH(bool, throughLink);

    ShellFixture shell;
    const QString file = shell.Write(QStringLiteral("house.kbr"), DocumentBytes(1));
    // To the millisecond, so that a replacement can be given exactly the same time.
    QVERIFY(SetModified(file, QDateTime::currentDateTime().addSecs(-60)));
    QString opened = file;
    if (throughLink) {
        opened = shell.Path(QStringLiteral("link.kbr"));
        std::filesystem::create_symlink("house.kbr", QFile::encodeName(opened).toStdString());
    }
    const QString title = QFileInfo(opened).fileName();
    QVERIFY(shell.frame->Documents().OpenAtStartup(opened));
    shell.Edit();
    QVERIFY(ChangeFile(file, change));
    const QByteArray theirs = shell.Read(file);

    // No: nothing is written, and the document keeps its changes.
    shell.prompts.QueueOverwriteAnswer(false);
    QVERIFY(!shell.frame->Documents().FileSave());
    QCOMPARE(shell.prompts.OverwriteQuestions(), QStringList{title});
    QCOMPARE(shell.Read(file), theirs);
    QVERIFY(shell.doc.IsModified());
    QVERIFY(shell.frame->isWindowModified());
    QVERIFY(shell.prompts.Messages().empty());

    // Asked again at the next save, from the menu; Yes writes.
    shell.prompts.QueueOverwriteAnswer(true);
    shell.frame->OnCommand(CommandId::FileSave);
    QCOMPARE(shell.prompts.OverwriteQuestions(), (QStringList{title, title}));
    QCOMPARE(FiguresIn(file), 2);
    QVERIFY(!shell.doc.IsModified());
    QCOMPARE(QFileInfo(opened).isSymLink(), throughLink);

    // The file is now the one saved here: the next save asks nothing.
    shell.Edit();
    QVERIFY(shell.frame->Documents().FileSave());
    QCOMPARE(shell.prompts.OverwriteQuestions().size(), 2);
    QCOMPARE(FiguresIn(file), 3);
    QVERIFY(shell.prompts.Unanswered().isEmpty());
}

void AppChangedFileTest::unchangedFileIsSavedWithoutAsking()
{
    ShellFixture shell;
    const QString path = shell.Write(QStringLiteral("house.kbr"), DocumentBytes(1));
    QVERIFY(shell.frame->Documents().OpenAtStartup(path));
    // Reading the file changes nothing.
    QCOMPARE(shell.Read(path), DocumentBytes(1));
    shell.Edit();
    QVERIFY(shell.frame->Documents().FileSave());
    shell.Edit();
    QVERIFY(shell.frame->Documents().FileSave());

    // Saved under a new name, that file is the one compared with.
    const QString copy = shell.Path(QStringLiteral("copy.kbr"));
    shell.prompts.QueueSavePath(copy);
    QVERIFY(shell.frame->Documents().FileSaveAs());
    shell.Edit();
    QVERIFY(shell.frame->Documents().FileSave());

    QVERIFY(shell.prompts.OverwriteQuestions().isEmpty());
    QCOMPARE(FiguresIn(path), 3);
    QCOMPARE(FiguresIn(copy), 4);
}

void AppChangedFileTest::noToTheQuestionCancelsClosing()
{
    ShellFixture shell;
    const QString path = shell.Write(QStringLiteral("house.kbr"), DocumentBytes(1));
    QVERIFY(shell.frame->Documents().OpenAtStartup(path));
    shell.Edit();
    QVERIFY(ChangeFile(path, Change::RewrittenSameSize));

    // 新規作成 asks to save; Yes, then No to writing over the other program's file.
    shell.prompts.QueueSaveAnswer(ShellPrompts::SaveAnswer::Yes);
    shell.prompts.QueueOverwriteAnswer(false);
    shell.frame->OnCommand(CommandId::FileNew);

    QCOMPARE(shell.prompts.SaveQuestions(), QStringList{QStringLiteral("house.kbr")});
    QCOMPARE(shell.prompts.OverwriteQuestions(), QStringList{QStringLiteral("house.kbr")});
    QCOMPARE(shell.Read(path), OtherBytes());
    // Nothing is lost: the document stays, with its changes and its name.
    QCOMPARE(shell.doc.GetFigureCount(), 2);
    QVERIFY(shell.doc.IsModified());
    QCOMPARE(shell.frame->Documents().Path(), QFileInfo(path).absoluteFilePath());
    QVERIFY(shell.prompts.AllAnswersUsed());
}

void AppChangedFileTest::deletedFileIsSavedWithoutAsking()
{
    // Nothing of the other program's is lost, so the save just makes the file again.
    ShellFixture shell;
    const QString path = shell.Write(QStringLiteral("house.kbr"), DocumentBytes(1));
    QVERIFY(shell.frame->Documents().OpenAtStartup(path));
    shell.Edit();
    QVERIFY(QFile::remove(path));

    QVERIFY(shell.frame->Documents().FileSave());
    QVERIFY(shell.prompts.OverwriteQuestions().isEmpty());
    QCOMPARE(FiguresIn(path), 2);
}

void AppChangedFileTest::saveAsAsksOnlyAboutTheDocumentsOwnFile()
{
    ShellFixture shell;
    const QString path = shell.Write(QStringLiteral("house.kbr"), DocumentBytes(1));
    const QString other = shell.Write(QStringLiteral("other.kbr"), OtherBytes());
    QVERIFY(shell.frame->Documents().OpenAtStartup(path));
    shell.Edit();
    QVERIFY(ChangeFile(path, Change::Touched));

    // Another name: the file dialog asked whether to replace it.
    shell.prompts.QueueSavePath(other);
    QVERIFY(shell.frame->Documents().FileSaveAs());
    QVERIFY(shell.prompts.OverwriteQuestions().isEmpty());
    QCOMPARE(FiguresIn(other), 2);

    // Its own file, changed meanwhile: the dialog's question did not say so, this one does.
    QVERIFY(shell.frame->Documents().OpenAtStartup(path));
    shell.Edit();
    QVERIFY(ChangeFile(path, Change::RewrittenSameSize));
    shell.prompts.QueueSavePath(path);
    shell.prompts.QueueOverwriteAnswer(false);
    QVERIFY(!shell.frame->Documents().FileSaveAs());
    QCOMPARE(shell.prompts.OverwriteQuestions(), QStringList{QStringLiteral("house.kbr")});
    QCOMPARE(shell.Read(path), OtherBytes());
    QVERIFY(shell.doc.IsModified());
}

QTEST_MAIN(AppChangedFileTest)
#include "app_changed_file_test.moc"
