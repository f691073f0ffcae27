// The list of recent documents: its order, its size, where it is kept and how the menu shows it.
#include <QAction>
#include <QtTest>

#include "gui/app/recent_file_list.h"
#include "support/shell_fixture.h"

using namespace quorvel;
using namespace quorvel::gui;
using quorvel::gui::testing::DocumentBytes;
using quorvel::gui::testing::ShellFixture;

namespace {

// Same order as the list: RecentFile1 shows the most recent path, RecentFile4 the oldest of the
// four kept.
constexpr std::array kItems{
    CommandId::RecentFile1, CommandId::RecentFile2, CommandId::RecentFile3, CommandId::RecentFile4};

// The visible recent-file items of the File menu, top to bottom.
QStringList MenuTexts(const CMainFrame& frame)
{
    QStringList texts;
    // Items without an entry are hidden, so the number of texts is also the number of entries
    // shown.
    for (const CommandId id : kItems)
        if (frame.Action(id)->isVisible())
            texts << frame.Action(id)->text();
    return texts;
}

} // namespace

// Tests go through the whole shell where the menu matters and use a bare RecentFileList over an
// ini file where the stored form or the text does.
class AppRecentFilesTest : public QObject {
    Q_OBJECT

private slots:
    void order_data();
    void order();
    void keptAcrossRuns();
    void menuOpensTheEntry();
    void entryThatCannotBeOpenedIsDropped();
    void menuTextEscapesAmpersands();
};

void AppRecentFilesTest::order_data()
{
    // Both columns hold file names without the extension, oldest open first in one and most recent
    // first in the other.
    QTest::addColumn<QStringList>("opened");
    QTest::addColumn<QStringList>("expected");

    QTest::newRow("one") << QStringList{"a"} << QStringList{"a"};
    QTest::newRow("most recent first") << QStringList{"a", "b", "c"} << QStringList{"c", "b", "a"};
    QTest::newRow("four fit") << QStringList{"a", "b", "c", "d"} << QStringList{"d", "c", "b", "a"};
    QTest::newRow("the oldest leaves") << QStringList{"a", "b", "c", "d", "e", "f"} << QStringList{"f", "e", "d", "c"};
    QTest::newRow("again moves to the front, once") << QStringList{"a", "b", "c", "a"} << QStringList{"a", "c", "b"};
    // Before the last open the list is d, c, b, a. Opening b again moves it to the front and
    // nothing drops out: b, d, c, a.
    QTest::newRow("again when full keeps the rest")
        << QStringList{"a", "b", "c", "d", "b"} << QStringList{"b", "d", "c", "a"};
}

void AppRecentFilesTest::order()
{
    QFETCH(QStringList, opened);
    QFETCH(QStringList, expected);

    ShellFixture shell;
    for (const QString& name : opened) {
        // A repeated name gives the same path again, which is what lets the list recognise the
        // entry.
        const QString path = shell.Write(name + QStringLiteral(".kbr"), DocumentBytes(1));
        shell.prompts.QueueOpenPath(path);
        shell.frame->OnCommand(CommandId::FileOpen);
    }

    QStringList paths;
    QStringList texts;
    for (int i = 0; i < expected.size(); ++i) {
        paths << QFileInfo(shell.Path(expected[i] + QStringLiteral(".kbr"))).absoluteFilePath();
        texts << shell.frame->RecentFiles().MenuText(i);
    }
    QCOMPARE(shell.frame->RecentFiles().Paths(), paths);
    QCOMPARE(MenuTexts(*shell.frame), texts);
    // The loop above takes its texts from the list itself, so their form is checked here: for i =
    // 0 the item starts with "&1 ". The folder part in between is left open.
    for (int i = 0; i < expected.size(); ++i)
        QVERIFY(texts[i].startsWith(QStringLiteral("&%1 ").arg(i + 1)) && texts[i].endsWith(expected[i] + ".kbr"));
}

void AppRecentFilesTest::keptAcrossRuns()
{
    QTemporaryDir dir;
    const QString ini = dir.filePath(QStringLiteral("settings.ini"));
    QStringList paths;
    {
        // The inner block ends the first run; destroying QSettings writes what is pending, so the
        // file is complete when it is read next.
        QSettings settings(ini, QSettings::IniFormat);
        RecentFileList list(settings);
        for (const char* name : {"/d/1.kbr", "/d/2.kbr", "/d/3.kbr", "/d/4.kbr", "/d/5.kbr"})
            list.Add(QString::fromLatin1(name));
        paths = list.Paths();
    }
    QCOMPARE(paths, (QStringList{"/d/5.kbr", "/d/4.kbr", "/d/3.kbr", "/d/2.kbr"}));

    QSettings raw(ini, QSettings::IniFormat);
    // Keys count from 1 with the most recent first, and a list of four leaves no File5.
    QCOMPARE(raw.value(QStringLiteral("Recent File List/File1")).toString(), QStringLiteral("/d/5.kbr"));
    QCOMPARE(raw.value(QStringLiteral("Recent File List/File4")).toString(), QStringLiteral("/d/2.kbr"));
    QVERIFY(!raw.contains(QStringLiteral("Recent File List/File5")));

    RecentFileList again(raw);
    QCOMPARE(again.Paths(), paths);
}

void AppRecentFilesTest::menuOpensTheEntry()
{
    ShellFixture shell;
    const QString first = shell.Write(QStringLiteral("first.kbr"), DocumentBytes(1));
    const QString second = shell.Write(QStringLiteral("second.kbr"), DocumentBytes(2));
    QVERIFY(shell.frame->Documents().OpenAtStartup(first));
    QVERIFY(shell.frame->Documents().OpenAtStartup(second));
    shell.Edit();
    // Leaving the edited second.kbr brings up the save question; No lets the opening go on.
    shell.prompts.QueueSaveAnswer(ShellPrompts::SaveAnswer::No);

    // The second item is the older document.
    shell.frame->Action(CommandId::RecentFile2)->trigger();

    QCOMPARE(shell.prompts.SaveQuestions(), QStringList{QStringLiteral("second.kbr")});
    // One figure means first.kbr was loaded, since second.kbr was written with two.
    QCOMPARE(shell.doc.GetFigureCount(), 1);
    QCOMPARE(shell.frame->Documents().Title(), QStringLiteral("first.kbr"));
    QCOMPARE(shell.frame->RecentFiles().Paths().value(0), QFileInfo(first).absoluteFilePath());
}

void AppRecentFilesTest::entryThatCannotBeOpenedIsDropped()
{
    ShellFixture shell;
    const QString kept = shell.Write(QStringLiteral("kept.kbr"), DocumentBytes(1));
    const QString gone = shell.Write(QStringLiteral("gone.kbr"), DocumentBytes(1));
    QVERIFY(shell.frame->Documents().OpenAtStartup(kept));
    QVERIFY(shell.frame->Documents().OpenAtStartup(gone));
    // gone.kbr was opened last, so it is item 1, and it is already in the list when it disappears.
    QVERIFY(QFile::remove(gone));

    shell.frame->Action(CommandId::RecentFile1)->trigger();

    QCOMPARE(shell.prompts.Messages().size(), std::size_t{1});
    QVERIFY(shell.prompts.Messages()[0].text.contains(QStringLiteral("gone.kbr")));
    QCOMPARE(shell.frame->RecentFiles().Paths(), QStringList{QFileInfo(kept).absoluteFilePath()});
    QCOMPARE(MenuTexts(*shell.frame).size(), 1);
    // The shell is left with an untitled document, not with the gone.kbr that was open before the
    // click.
    QCOMPARE(shell.frame->Documents().Title(), QStringLiteral("無題"));
}

void AppRecentFilesTest::menuTextEscapesAmpersands()
{
    QTemporaryDir dir;
    QSettings settings(dir.filePath(QStringLiteral("settings.ini")), QSettings::IniFormat);
    RecentFileList list(settings);
    list.Add(QStringLiteral("/plans/A&B.kbr"));
    // "&&" shows one ampersand; the number stays the only mnemonic.
    QCOMPARE(list.MenuText(0), QStringLiteral("&1 /plans/A&&B.kbr"));
    // An index past the last entry gives an empty text.
    QCOMPARE(list.MenuText(1), QString());
}

QTEST_MAIN(AppRecentFilesTest)
#include "app_recent_files_test.moc"
