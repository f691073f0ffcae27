// The bars of the main window, the lock-key panes, the About box and printing.
#include <QAction>
#include <QKeyEvent>
#include <QLabel>
#include <QPrinter>
#include <QPushButton>
#include <QStatusBar>
#include <QToolBar>
#include <QtTest>

#include "gui/app/about_dlg.h"
#include "gui/app/lock_indicators.h"
#include "support/dialog_font.h"
#include "support/shell_fixture.h"

using namespace quorvel;
using namespace quorvel::gui;
using quorvel::gui::testing::ShellFixture;

// Checks the main window's commands by triggering their actions and looking at what follows: which
// bars are visible, which panes are lit, how often a prompt was shown, or what was written to a
// PDF. Except for the test of the About box itself, each test starts its own shell, whose scripted
// prompts and lock-key states stand in for dialogs and the real keyboard. States and answers must
// be set before the action or key that uses them. The declaration here lets a LockKey be a column
// of a test table.
Q_DECLARE_METATYPE(LockKey)

class AppFrameTest : public QObject {
    Q_OBJECT

private slots:
    void toolBarItemGovernsOnlyTheStandardBar();
    void statusBarItem();
    // Qt Test fills the table from the slot with the _data ending and runs the slot of the same
    // name once per row: 4 keys by 3 states make 12 runs for the panes, and printing runs twice.
    void lockPanes_data();
    void lockPanes();
    void lockPanesFollowTheKeyboard();
    void aboutCommandShowsTheBox();
    void aboutBox();
    void printing_data();
    void printing();
    void printPreviewAndSetup();
};

void AppFrameTest::toolBarItemGovernsOnlyTheStandardBar()
{
    ShellFixture shell;
    // A child of a hidden window is never visible, so without this the bars would read as hidden
    // from the start.
    shell.frame->show();
    QAction* item = shell.frame->Action(CommandId::ViewToolBar);
    QVERIFY(item->isCheckable());
    QVERIFY(item->isChecked());

    item->trigger();
    QVERIFY(!shell.frame->StandardToolBar()->isVisible());
    QVERIFY(shell.frame->DrawingToolBar()->isVisible());
    QVERIFY(!item->isChecked());

    item->trigger();
    QVERIFY(shell.frame->StandardToolBar()->isVisible());
    QVERIFY(shell.frame->DrawingToolBar()->isVisible());
    QVERIFY(item->isChecked());

    // The check mark follows the bar however it was hidden.
    shell.frame->StandardToolBar()->hide();
    QVERIFY(!item->isChecked());
}

void AppFrameTest::statusBarItem()
{
    ShellFixture shell;
    shell.frame->show();
    QAction* item = shell.frame->Action(CommandId::ViewStatusBar);
    QVERIFY(item->isChecked());
    item->trigger();
    QVERIFY(!shell.frame->statusBar()->isVisible());
    // The item must leave the tool bar alone.
    QVERIFY(shell.frame->StandardToolBar()->isVisible());
    item->trigger();
    QVERIFY(shell.frame->statusBar()->isVisible());
}

void AppFrameTest::lockPanes_data()
{
    QTest::addColumn<LockKey>("key");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("state"); // -1 unknown, 0 off, 1 on
    QTest::addColumn<bool>("lit");

    const std::array<std::pair<LockKey, QString>, 4> panes{
        {{LockKey::Kana, QStringLiteral("ｶﾅ")}, {LockKey::Caps, QStringLiteral("CAP")},
            {LockKey::Num, QStringLiteral("NUM")}, {LockKey::Scroll, QStringLiteral("SCRL")}}};
    for (const auto& [key, text] : panes) {
        QTest::addRow("%s on", qPrintable(text)) << key << text << 1 << true;
        QTest::addRow("%s off", qPrintable(text)) << key << text << 0 << false;
        // A state that cannot be told looks the same as off: the pane is dim.
        QTest::addRow("%s unknown", qPrintable(text)) << key << text << -1 << false;
    }
}

void AppFrameTest::lockPanes()
{
    QFETCH(LockKey, key);
    QFETCH(QString, text);
    QFETCH(int, state);
    QFETCH(bool, lit);

    ShellFixture shell;
    if (state >= 0)
        shell.locks.states[key] = state == 1;
    // No key event comes in this test, so the panes are told to read the states again. For -1 no
    // state was entered for the key at all.
    shell.frame->Indicators().Refresh();

    const QLabel* pane = shell.frame->Indicators().Pane(key);
    QCOMPARE(pane->text(), text);
    // A pane is lit by being enabled and dim by being disabled; its text stays the same in both.
    QCOMPARE(pane->isEnabled(), lit);
    // The other panes stay dim.
    for (const LockKey other : {LockKey::Kana, LockKey::Caps, LockKey::Num, LockKey::Scroll})
        if (other != key)
            QVERIFY(!shell.frame->Indicators().Pane(other)->isEnabled());
}

void AppFrameTest::lockPanesFollowTheKeyboard()
{
    ShellFixture shell;
    shell.frame->show();
    QVERIFY(!shell.frame->Indicators().Pane(LockKey::Caps)->isEnabled());

    // Caps Lock pressed somewhere in the window: the pane lights when the key comes up.
    shell.locks.states[LockKey::Caps] = true;
    // A simulated click does not switch the real lock, so the state is set beforehand and the
    // release of the key finds it already changed.
    QTest::keyClick(shell.frame->centralWidget(), Qt::Key_CapsLock);
    QVERIFY(shell.frame->Indicators().Pane(LockKey::Caps)->isEnabled());

    shell.locks.states[LockKey::Caps] = false;
    QTest::keyClick(shell.frame->centralWidget(), Qt::Key_CapsLock);
    QVERIFY(!shell.frame->Indicators().Pane(LockKey::Caps)->isEnabled());
}

void AppFrameTest::aboutCommandShowsTheBox()
{
    ShellFixture shell;
    shell.frame->Action(CommandId::AppAbout)->trigger();
    QCOMPARE(shell.prompts.AboutShown(), 1);
}

void AppFrameTest::aboutBox()
{
    // Comes before the box is built, because the pixel size and the text widths checked below
    // depend on the metrics of the dialog font.
    QUORVEL_REQUIRE_DIALOG_FONT();
    CAboutDlg box;
    QCOMPARE(box.windowTitle(), QStringLiteral("Taf Quorvel ﾊﾞｰｼﾞｮﾝ情報"));
    QCOMPARE(box.font().family(), QStringLiteral("IPAPGothic"));
    // 235 x 55 dialog units in the dialog font (support/dialog_font.h): 235 * 1.77306 = 416.67 and
    // 55 * 1.61328 = 88.73 pixels.
    QCOMPARE(box.size(), QSize(417, 89));
    // The version of project() in CMakeLists.txt, which the package carries too.
    QCOMPARE(box.VersionLabel()->text(), QStringLiteral("Taf Quorvel 2.0.6"));
    QVERIFY(!box.NoteLabel()->text().isEmpty());
    QVERIFY(!box.IconLabel()->pixmap().isNull());
    QCOMPARE(box.OkButton()->text(), QStringLiteral("OK"));
    QVERIFY(box.OkButton()->isDefault());

    // Everything lies inside the box, and each line of text fits its place.
    for (const QWidget* child : {static_cast<QWidget*>(box.IconLabel()), static_cast<QWidget*>(box.VersionLabel()),
             static_cast<QWidget*>(box.NoteLabel()), static_cast<QWidget*>(box.OkButton())})
        QVERIFY(box.rect().contains(child->geometry()));
    // The advance is that of the text on a single line, so a longer note or version has to fit the
    // label's width without wrapping.
    for (const QLabel* label : {box.VersionLabel(), box.NoteLabel()})
        QVERIFY2(label->fontMetrics().horizontalAdvance(label->text()) <= label->width(), qPrintable(label->text()));

    // OK closes it.
    box.show();
    QTest::mouseClick(box.OkButton(), Qt::LeftButton);
    // The result tells a box closed by accepting from one that was rejected, which hiding alone
    // would not show.
    QCOMPARE(box.result(), int(QDialog::Accepted));
}

void AppFrameTest::printing_data()
{
    QTest::addColumn<bool>("confirmed");
    QTest::newRow("printed") << true;
    QTest::newRow("cancelled") << false;
}

void AppFrameTest::printing()
{
    QFETCH(bool, confirmed);

    ShellFixture shell;
    shell.Write(QStringLiteral("house.kbr"), testing::DocumentBytes(2));
    QVERIFY(shell.frame->Documents().OpenAtStartup(shell.Path(QStringLiteral("house.kbr"))));
    const QString pdf = shell.Path(QStringLiteral("page.pdf"));
    // Output goes to a PDF file named in advance, so no printer is needed and the file's existence
    // shows whether anything was printed.
    shell.frame->Printer().setOutputFormat(QPrinter::PdfFormat);
    shell.frame->Printer().setOutputFileName(pdf);
    shell.prompts.QueuePrintAnswer(confirmed);

    shell.frame->Action(CommandId::FilePrint)->trigger();

    QVERIFY(shell.prompts.AllAnswersUsed());
    // After a cancelled question the file must not exist, not even empty, although its name was
    // already set.
    QCOMPARE(QFileInfo::exists(pdf), confirmed);
    if (confirmed) {
        QVERIFY(shell.Read(pdf).startsWith("%PDF"));
        // The print job carries the document's file name without its folder.
        QCOMPARE(shell.frame->Printer().docName(), QStringLiteral("house.kbr"));
    }
    QVERIFY(shell.prompts.Messages().empty());
}

void AppFrameTest::printPreviewAndSetup()
{
    ShellFixture shell;
    const QString pdf = shell.Path(QStringLiteral("preview.pdf"));
    shell.frame->Printer().setOutputFormat(QPrinter::PdfFormat);
    shell.frame->Printer().setOutputFileName(pdf);

    // No print answer is queued and no document file is opened. The preview paints through the
    // frame's own printer, so its pages land in the PDF set above.
    shell.frame->Action(CommandId::FilePrintPreview)->trigger();
    QCOMPARE(shell.prompts.PreviewsShown(), 1);
    // The preview's pages are the printed pages.
    QVERIFY(shell.Read(pdf).startsWith("%PDF"));

    shell.frame->Action(CommandId::FilePrintSetup)->trigger();
    QCOMPARE(shell.prompts.PrinterSetupsShown(), 1);
}

// Supplies main() with a QApplication, without which no widget can be created. The moc include
// after it is needed because the Q_OBJECT class is defined in a source file.
QTEST_MAIN(AppFrameTest)
#include "app_frame_test.moc"
