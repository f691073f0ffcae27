// New, Open, a dropped document and Exit through the main window: the question whether to save,
// damaged files, saving and reading back.
#include <csignal>
#include <cstring>
#include <sys/resource.h>

#include <QDir>
#include <QMimeData>
#include <QUrl>
#include <QtTest>

#include "core/document/document_result.h"
#include "gui/app/recent_file_list.h"
#include "gui/common/command_id.h"
#include "support/log_capture.h"
#include "support/shell_fixture.h"

using namespace quorvel;
using namespace quorvel::gui;
using quorvel::gui::testing::DocumentBytes;
using quorvel::gui::testing::DropFile;
using quorvel::gui::testing::LogCapture;
using quorvel::gui::testing::MakeRect;
using quorvel::gui::testing::ShellFixture;
using quorvel::gui::testing::ToByteArray;
using Answer = ShellPrompts::SaveAnswer;

namespace {

// How the document looks before the command.
enum class Start { Clean, ModifiedTitled, ModifiedUntitled };
// What the person does with the save-path question that a Yes on an untitled document brings.
enum class SavePath { NotAsked, Given, Cancelled };

const QString kOther = QStringLiteral("other.kbr"); // what Open and the drop bring in: 3 figures

// Runs one of the four commands that replace or close the document.
void Run(ShellFixture& shell, const QString& command)
{
    if (command == QLatin1String("new")) {
        shell.frame->OnCommand(CommandId::FileNew);
    } else if (command == QLatin1String("open")) {
        shell.prompts.QueueOpenPath(shell.Path(kOther));
        shell.frame->OnCommand(CommandId::FileOpen);
    } else if (command == QLatin1String("drop")) {
        DropFile(*shell.frame, shell.Path(kOther));
    } else if (command == QLatin1String("exit")) {
        shell.frame->OnCommand(CommandId::AppExit);
    }
}

QByteArray FromStore(const CKuoberuDoc& doc)
{
    return ToByteArray(doc.Store());
}

// A building stored once and then referred back to 23 times. Figure list 0-1, registered count 2-3,
// the building 4-119 (class record 4-23, body 24-119 with one NSRect), the references from 120. Each
// copy costs the building's 116 bytes and copies may take 16 times the file's 166 bytes, 2656: the
// 23rd reference, at 164, would make 2668.
QByteArray ReferencesBeyondTheFile()
{
    QByteArray bytes = QByteArray::fromHex("0000 1800 FFFF 0100 0E00") + "NSResultRecode" +
        QByteArray::fromHex("00000000 00000000 00000000 00 0000 0100 FFFF 0100 0600") + "NSRect" +
        QByteArray::fromHex("00000000 00000000 02000000 02000000"
                            "01000000 00000000 00000000 00000000 00000000 00000000 00000000"
                            "0000FF00 00FF0000 03000000 00000000 06") +
        "NSRect";
    for (int i = 0; i < 23; ++i)
        bytes += QByteArray::fromHex("0200");
    return bytes;
}

// Lets files grow to `bytes` and no further while it lives, as a full disk would; unlike a read-only
// folder, it also holds for root. Writes past it fail with EFBIG instead of stopping the program.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        m_signal = std::signal(SIGXFSZ, SIG_IGN);
        m_set = ::getrlimit(RLIMIT_FSIZE, &m_original) == 0;
        rlimit small = m_original;
        small.rlim_cur = bytes;
        m_set = m_set && ::setrlimit(RLIMIT_FSIZE, &small) == 0;
    }
    ~FileSizeLimit()
    {
        if (m_set)
            ::setrlimit(RLIMIT_FSIZE, &m_original);
        std::signal(SIGXFSZ, m_signal);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

    bool IsSet() const { return m_set; }

private:
    rlimit m_original{};
    bool m_set = false;
    void (*m_signal)(int) = SIG_DFL;
};

} // namespace

Q_DECLARE_METATYPE(Start)
Q_DECLARE_METATYPE(SavePath)
Q_DECLARE_METATYPE(Answer)

class AppFileCommandsTest : public QObject {
    Q_OBJECT

private slots:
    void askToSave_data();
    void askToSave();
    void damagedFile_data();
    void damagedFile();
    void damagedFileAfterEditsAsksFirst();
    void bytesAfterTheBuildingsAreIgnored();
    void cancelledOpenAsksNothingAndLosesNothing();
    void saveAndReopenGivesTheSameBytes();
    void saveWritesEditsOverTheFile();
    void saveAsAddsTheExtension_data();
    void saveAsAddsTheExtension();
    void saveAsCancelledChangesNothing();
    void failedSaveKeepsTheOldFile_data();
    void failedSaveKeepsTheOldFile();
    void droppedFiles_data();
    void droppedFiles();
};

void AppFileCommandsTest::askToSave_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<Start>("start");
    QTest::addColumn<Answer>("answer");
    QTest::addColumn<SavePath>("savePath");
    QTest::addColumn<bool>("saveFails");
    QTest::addColumn<bool>("asked");
    QTest::addColumn<bool>("goesOn");

    for (const char* command : {"new", "open", "drop", "exit"}) {
        const auto row = [command](const char* name) -> QTestData& { return QTest::addRow("%s: %s", command, name); };
        // Nothing to lose: no question.
        row("unmodified") << QString(command) << Start::Clean << Answer::Cancel << SavePath::NotAsked << false << false
                          << true;
        row("cancel") << QString(command) << Start::ModifiedTitled << Answer::Cancel << SavePath::NotAsked << false
                      << true << false;
        row("no discards") << QString(command) << Start::ModifiedTitled << Answer::No << SavePath::NotAsked << false
                           << true << true;
        row("yes saves over the file") << QString(command) << Start::ModifiedTitled << Answer::Yes << SavePath::NotAsked
                                       << false << true << true;
        row("yes on untitled saves as") << QString(command) << Start::ModifiedUntitled << Answer::Yes << SavePath::Given
                                        << false << true << true;
        row("yes on untitled, save as cancelled") << QString(command) << Start::ModifiedUntitled << Answer::Yes
                                                  << SavePath::Cancelled << false << true << false;
        row("yes, the save fails") << QString(command) << Start::ModifiedTitled << Answer::Yes << SavePath::NotAsked
                                   << true << true << false;
    }
}

void AppFileCommandsTest::askToSave()
{
    QFETCH(QString, command);
    QFETCH(Start, start);
    QFETCH(Answer, answer);
    QFETCH(SavePath, savePath);
    QFETCH(bool, saveFails);
    QFETCH(bool, asked);
    QFETCH(bool, goesOn);

    ShellFixture shell;
    shell.frame->show();
    QVERIFY(QDir(shell.dir.path()).mkdir(QStringLiteral("sub")));
    const QString current = shell.Write(QStringLiteral("sub/current.kbr"), DocumentBytes(1));
    shell.Write(kOther, DocumentBytes(3));
    const QString savedAs = shell.Path(QStringLiteral("saved.kbr"));

    if (start != Start::ModifiedUntitled)
        QVERIFY(shell.frame->Documents().OpenAtStartup(current));
    if (start != Start::Clean)
        shell.Edit();
    const int figuresBefore = shell.doc.GetFigureCount();
    const QString titleBefore = shell.frame->Documents().Title();
    if (asked)
        shell.prompts.QueueSaveAnswer(answer);
    if (savePath == SavePath::Given)
        shell.prompts.QueueSavePath(savedAs);
    else if (savePath == SavePath::Cancelled)
        shell.prompts.QueueSavePath(std::nullopt);
    if (saveFails)
        QVERIFY(QDir(shell.Path(QStringLiteral("sub"))).removeRecursively());

    Run(shell, command);

    QCOMPARE(shell.prompts.SaveQuestions(), asked ? QStringList{titleBefore} : QStringList{});
    QVERIFY2(shell.prompts.Unanswered().isEmpty(), qPrintable(shell.prompts.Unanswered().join(", ")));
    QVERIFY(shell.prompts.AllAnswersUsed());

    // A Yes writes the edited document, over its file or under the name chosen.
    if (answer == Answer::Yes && !saveFails && savePath != SavePath::Cancelled) {
        const QString target = savePath == SavePath::Given ? savedAs : current;
        CKuoberuDoc written;
        QVERIFY(written.LoadFromFile(QFile::encodeName(target).toStdString()).Ok());
        QCOMPARE(written.GetFigureCount(), figuresBefore);
    } else if (start != Start::ModifiedUntitled && !saveFails) {
        // No save: the file is as it was.
        QCOMPARE(shell.Read(current), DocumentBytes(1));
    }
    if (saveFails) {
        QCOMPARE(shell.prompts.Messages().size(), std::size_t{1});
        QVERIFY(shell.prompts.Messages()[0].text.startsWith(QString::fromUtf8(kSaveFailedMessage)));
        QCOMPARE(shell.prompts.Messages()[0].icon, QMessageBox::Warning);
    } else {
        QCOMPARE(shell.prompts.Messages().size(), std::size_t{0});
    }

    if (!goesOn) {
        // Nothing is lost: the edited document is still there, still marked.
        QCOMPARE(shell.doc.GetFigureCount(), figuresBefore);
        QVERIFY(shell.doc.IsModified());
        QCOMPARE(shell.frame->Documents().Title(), titleBefore);
        QVERIFY(shell.frame->isVisible());
        return;
    }
    if (command == QLatin1String("exit")) {
        QVERIFY(!shell.frame->isVisible());
    } else if (command == QLatin1String("new")) {
        QCOMPARE(shell.doc.GetFigureCount(), 0);
        QCOMPARE(shell.frame->Documents().Title(), QStringLiteral("無題"));
    } else {
        QCOMPARE(shell.doc.GetFigureCount(), 3);
        QCOMPARE(shell.frame->Documents().Title(), kOther);
    }
    if (command != QLatin1String("exit"))
        QVERIFY(!shell.doc.IsModified());
}

void AppFileCommandsTest::damagedFile_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("message");
    QTest::addColumn<int>("offset"); // where the log says the reader found the fault

    const QString unexpected = QString::fromUtf8(kUnexpectedFormatMessage);
    const QByteArray good = DocumentBytes(1); // 83 bytes: count 0-1, the rectangle 2-80, buildings 81-82
    QTest::newRow("empty") << QByteArray() << unexpected << 0;
    // The rectangle's class record is 2-13 and its bounds 14-29: its brightness, at 30, is cut off.
    QTest::newRow("cut inside a rectangle") << good.left(30) << unexpected << 30;
    QTest::newRow("cut after the figure list") << good.left(good.size() - 2) << unexpected << 81;
    // Tag 2-3, schema 4-5, name length 6-7, the name from 8.
    QTest::newRow("unknown class") << QByteArray::fromHex("0100FFFF01000600") + "NSOval" << unexpected << 8;
    QTest::newRow("schema 2") << QByteArray::fromHex("0100FFFF02000600") + "NSRect" << unexpected << 4;
    QTest::newRow("reference to nothing") << QByteArray::fromHex("01000580") << unexpected << 2;
    // "Th" is a count, "is" (0x7369) the tag of an object never read.
    QTest::newRow("text") << QByteArray("This is not a drawing.\n") << unexpected << 2;
    QTest::newRow("references copying beyond the file")
        << ReferencesBeyondTheFile() << QString::fromUtf8(kOpenFailedMessage) << 164;
}

void AppFileCommandsTest::damagedFile()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, message);
    QFETCH(int, offset);

    ShellFixture shell;
    const QString good = shell.Write(QStringLiteral("good.kbr"), DocumentBytes(2));
    const QString bad = shell.Write(QStringLiteral("bad.kbr"), bytes);
    QVERIFY(shell.frame->Documents().OpenAtStartup(good));

    LogCapture log("quorvel.io");
    shell.prompts.QueueOpenPath(bad);
    shell.frame->OnCommand(CommandId::FileOpen);

    QCOMPARE(shell.prompts.Messages().size(), std::size_t{1});
    QCOMPARE(shell.prompts.Messages()[0].text, message);
    QCOMPARE(shell.prompts.Messages()[0].icon, QMessageBox::Warning);
    // The person reads only the message; the log keeps which file and where in it.
    QCOMPARE(log.Warnings().size(), 1);
    QVERIFY2(log.Warnings()[0].contains(QDir::toNativeSeparators(bad)), qPrintable(log.Warnings()[0]));
    QVERIFY2(log.Warnings()[0].endsWith(QStringLiteral(" (byte %1)").arg(offset)), qPrintable(log.Warnings()[0]));
    // A new, empty, untitled document, and the damaged file untouched and not remembered.
    QCOMPARE(shell.doc.GetFigureCount(), 0);
    QCOMPARE(shell.doc.GetRegisteredCount(), 0);
    QVERIFY(!shell.doc.IsModified());
    QCOMPARE(shell.frame->Documents().Path(), QString());
    QCOMPARE(shell.frame->windowTitle(), QStringLiteral("無題[*] - Quorvel2"));
    QCOMPARE(shell.Read(bad), bytes);
    QCOMPARE(shell.frame->RecentFiles().Paths(), QStringList{QFileInfo(good).absoluteFilePath()});
}

void AppFileCommandsTest::damagedFileAfterEditsAsksFirst()
{
    ShellFixture shell;
    const QString bad = shell.Write(QStringLiteral("bad.kbr"), QByteArray("garbage"));
    shell.Edit();
    shell.prompts.QueueOpenPath(bad);
    shell.prompts.QueueSaveAnswer(Answer::No);

    shell.frame->OnCommand(CommandId::FileOpen);

    QCOMPARE(shell.prompts.SaveQuestions(), QStringList{QStringLiteral("無題")});
    QCOMPARE(shell.prompts.Messages().size(), std::size_t{1});
    QCOMPARE(shell.doc.GetFigureCount(), 0);
}

// The original read up to the end of the buildings and no further: what follows is not part of
// the document.
void AppFileCommandsTest::bytesAfterTheBuildingsAreIgnored()
{
    ShellFixture shell;
    const QByteArray document = DocumentBytes(2);
    const QByteArray trailing = document + QByteArray("\0\xFF and more", 11);
    const QString path = shell.Write(QStringLiteral("trailing.kbr"), trailing);

    LogCapture log("quorvel.io");
    shell.prompts.QueueOpenPath(path);
    shell.frame->OnCommand(CommandId::FileOpen);

    QVERIFY(shell.prompts.Messages().empty());
    QVERIFY2(log.Warnings().isEmpty(), qPrintable(log.Warnings().join(QLatin1Char('\n'))));
    QCOMPARE(shell.doc.GetFigureCount(), 2);
    QVERIFY(!shell.doc.IsModified());
    QCOMPARE(FromStore(shell.doc), document);
    QCOMPARE(shell.frame->Documents().Title(), QStringLiteral("trailing.kbr"));
    QCOMPARE(shell.frame->RecentFiles().Paths(), QStringList{QFileInfo(path).absoluteFilePath()});
    QCOMPARE(shell.Read(path), trailing);
}

// The file is chosen before the question whether to save: a person who cancels the choice is asked
// nothing and keeps the edited document as it was.
void AppFileCommandsTest::cancelledOpenAsksNothingAndLosesNothing()
{
    ShellFixture shell;
    const QString path = shell.Write(QStringLiteral("doc.kbr"), DocumentBytes(1));
    QVERIFY(shell.frame->Documents().OpenAtStartup(path));
    shell.Edit();
    shell.prompts.QueueOpenPath(std::nullopt);

    shell.frame->OnCommand(CommandId::FileOpen);

    QCOMPARE(shell.prompts.OpenQuestions(), 1);
    QCOMPARE(shell.prompts.SaveQuestions(), QStringList{});
    QVERIFY2(shell.prompts.Unanswered().isEmpty(), qPrintable(shell.prompts.Unanswered().join(", ")));
    QVERIFY(shell.prompts.Messages().empty());
    QCOMPARE(shell.doc.GetFigureCount(), 2);
    QVERIFY(shell.doc.IsModified());
    QVERIFY(shell.frame->isWindowModified());
    QCOMPARE(shell.frame->Documents().Path(), QFileInfo(path).absoluteFilePath());
    QCOMPARE(shell.Read(path), DocumentBytes(1));
}

void AppFileCommandsTest::saveAndReopenGivesTheSameBytes()
{
    // A document with both kinds of figure and a registered building, made through the core.
    CKuoberuDoc source;
    source.AddFigure(MakeRect(10, 20, 50, 40));
    auto row = std::make_unique<NSKyomeiRect>();
    row->SetBounds(60, 20, 160, 50);
    row->SetCount(4);
    source.AddFigure(std::move(row));
    QVERIFY(source.Register("\x8C\x9A\x91\xA2\x95\xA8"
                            "1"));
    const QByteArray bytes = ToByteArray(source.Store());

    ShellFixture shell;
    const QString original = shell.Write(QStringLiteral("original.kbr"), bytes);
    const QString copy = shell.Path(QStringLiteral("copy.kbr"));
    shell.prompts.QueueOpenPath(original);
    shell.frame->OnCommand(CommandId::FileOpen);
    QCOMPARE(shell.doc.GetFigureCount(), 2);
    QCOMPARE(shell.doc.GetRegisteredCount(), 1);

    shell.prompts.QueueSavePath(copy);
    shell.frame->OnCommand(CommandId::FileSaveAs);

    QCOMPARE(shell.Read(copy), bytes);
    QCOMPARE(shell.prompts.SuggestedSavePaths(), QStringList{QFileInfo(original).absoluteFilePath()});
    QCOMPARE(shell.frame->Documents().Path(), QFileInfo(copy).absoluteFilePath());
    QCOMPARE(shell.frame->windowTitle(), QStringLiteral("copy.kbr[*] - Quorvel2"));
    QVERIFY(shell.prompts.Messages().empty());
}

void AppFileCommandsTest::saveWritesEditsOverTheFile()
{
    ShellFixture shell;
    const QString path = shell.Write(QStringLiteral("doc.kbr"), DocumentBytes(1));
    QVERIFY(shell.frame->Documents().OpenAtStartup(path));
    shell.Edit();
    QVERIFY(shell.frame->isWindowModified());

    shell.frame->OnCommand(CommandId::FileSave);

    // Saving a titled document asks no name.
    QVERIFY(shell.prompts.SuggestedSavePaths().isEmpty());
    QVERIFY(!shell.doc.IsModified());
    QVERIFY(!shell.frame->isWindowModified());
    CKuoberuDoc reread;
    QVERIFY(reread.LoadFromFile(QFile::encodeName(path).toStdString()).Ok());
    QCOMPARE(reread.GetFigureCount(), 2);
}

void AppFileCommandsTest::saveAsAddsTheExtension_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("written");

    QTest::newRow("no extension") << "plan"
                                  << "plan.kbr";
    QTest::newRow("other extension") << "plan.v2"
                                     << "plan.v2.kbr";
    QTest::newRow("extension present") << "plan.kbr"
                                       << "plan.kbr";
    QTest::newRow("extension in capitals") << "PLAN.KBR"
                                           << "PLAN.KBR";
    QTest::newRow("Japanese name") << "東京の家"
                                   << "東京の家.kbr";
}

void AppFileCommandsTest::saveAsAddsTheExtension()
{
    QFETCH(QString, typed);
    QFETCH(QString, written);

    ShellFixture shell;
    shell.Edit();
    shell.prompts.QueueSavePath(shell.Path(typed));
    shell.frame->OnCommand(CommandId::FileSave); // untitled: Save is Save As

    QCOMPARE(shell.prompts.SuggestedSavePaths(), QStringList{QStringLiteral("無題.kbr")});
    QVERIFY(QFileInfo::exists(shell.Path(written)));
    CKuoberuDoc reread;
    QVERIFY(reread.LoadFromFile(QFile::encodeName(shell.Path(written)).toStdString()).Ok());
    QCOMPARE(reread.GetFigureCount(), 1);
    QCOMPARE(shell.frame->Documents().Title(), written);
    QCOMPARE(shell.frame->RecentFiles().Paths().value(0), QFileInfo(shell.Path(written)).absoluteFilePath());
    QVERIFY(!shell.doc.IsModified());
}

void AppFileCommandsTest::saveAsCancelledChangesNothing()
{
    ShellFixture shell;
    shell.Edit();
    shell.prompts.QueueSavePath(std::nullopt);
    shell.frame->OnCommand(CommandId::FileSaveAs);

    QVERIFY(shell.doc.IsModified());
    QCOMPARE(shell.frame->Documents().Path(), QString());
    QVERIFY(shell.frame->RecentFiles().Paths().isEmpty());
    // No document file, not even a half-written one.
    QCOMPARE(QDir(shell.dir.path()).entryList({QStringLiteral("*.kbr*")}, QDir::Files), QStringList{});
}

void AppFileCommandsTest::failedSaveKeepsTheOldFile_data()
{
    QTest::addColumn<QString>("saveAs"); // where Save As writes; empty: Save over the document's own file
    QTest::addColumn<int>("error"); // the system's reason shown with the message

    QTest::newRow("save over the file, the disk full part-way") << QString() << EFBIG;
    QTest::newRow("save as into a missing folder") << QStringLiteral("missing/doc.kbr") << ENOENT;
}

void AppFileCommandsTest::failedSaveKeepsTheOldFile()
{
    QFETCH(QString, saveAs);
    QFETCH(int, error);

    ShellFixture shell;
    const QString path = shell.Write(QStringLiteral("doc.kbr"), DocumentBytes(1));
    QVERIFY(shell.frame->Documents().OpenAtStartup(path));
    shell.Edit(); // two rectangles: 152 bytes to write

    if (saveAs.isEmpty()) {
        // The first 100 bytes go out, the rest does not: the new file would be cut short.
        FileSizeLimit limit(100);
        QVERIFY(limit.IsSet());
        shell.frame->OnCommand(CommandId::FileSave);
    } else {
        shell.prompts.QueueSavePath(shell.Path(saveAs));
        shell.frame->OnCommand(CommandId::FileSaveAs);
    }

    QCOMPARE(shell.prompts.Messages().size(), std::size_t{1});
    const QString text = shell.prompts.Messages()[0].text;
    QVERIFY2(text.startsWith(QString::fromUtf8(kSaveFailedMessage)), qPrintable(text));
    QVERIFY2(text.contains(QString::fromLocal8Bit(std::strerror(error))), qPrintable(text));
    QCOMPARE(shell.prompts.Messages()[0].icon, QMessageBox::Warning);
    // The document keeps its name and its changes; the old file is whole, with nothing left beside it.
    QCOMPARE(shell.frame->Documents().Path(), QFileInfo(path).absoluteFilePath());
    QVERIFY(shell.doc.IsModified());
    QVERIFY(shell.frame->isWindowModified());
    QCOMPARE(shell.Read(path), DocumentBytes(1));
    QCOMPARE(QDir(shell.dir.path()).entryList({QStringLiteral("doc.kbr*")}, QDir::Files | QDir::Hidden),
        QStringList{QStringLiteral("doc.kbr")});
}

void AppFileCommandsTest::droppedFiles_data()
{
    QTest::addColumn<QStringList>("urls");
    QTest::addColumn<QString>("opened");

    QTest::newRow("a document") << QStringList{"a.kbr"} << "a.kbr";
    QTest::newRow("extension in capitals") << QStringList{"B.KBR"} << "B.KBR";
    QTest::newRow("several: the first") << QStringList{"a.kbr", "B.KBR"} << "a.kbr";
    QTest::newRow("not a document") << QStringList{"photo.png"} << "";
    QTest::newRow("first is not a document") << QStringList{"photo.png", "a.kbr"} << "";
    QTest::newRow("a folder named like one") << QStringList{"folder.kbr"} << "";
    QTest::newRow("not a local file") << QStringList{"https://example.invalid/a.kbr"} << "";
}

void AppFileCommandsTest::droppedFiles()
{
    QFETCH(QStringList, urls);
    QFETCH(QString, opened);

    ShellFixture shell;
    shell.Write(QStringLiteral("a.kbr"), DocumentBytes(1));
    shell.Write(QStringLiteral("B.KBR"), DocumentBytes(2));
    shell.Write(QStringLiteral("photo.png"), QByteArray("png"));
    QVERIFY(QDir(shell.dir.path()).mkdir(QStringLiteral("folder.kbr")));
    QList<QUrl> list;
    for (const QString& url : urls)
        list << (url.contains(QLatin1Char(':')) ? QUrl(url) : QUrl::fromLocalFile(shell.Path(url)));
    QMimeData data;
    data.setUrls(list);

    QDragEnterEvent enter(QPoint(20, 20), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(shell.frame.get(), &enter);
    QCOMPARE(enter.isAccepted(), !opened.isEmpty());
    QDropEvent drop(QPointF(20, 20), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(shell.frame.get(), &drop);
    QCoreApplication::processEvents();

    QCOMPARE(shell.frame->Documents().Title(), opened.isEmpty() ? QStringLiteral("無題") : opened);
    QVERIFY(shell.prompts.Messages().empty());
}

QTEST_MAIN(AppFileCommandsTest)
#include "app_file_commands_test.moc"
