// The menu bar, the tool bars and the keys of the main window, read back from the built widgets.
#include <QAction>
#include <QCursor>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QRawFont>
#include <QScreen>
#include <QSignalSpy>
#include <QStatusBar>
#include <QToolBar>
#include <QtTest>

#include "gui/app/app_texts.h"
#include "gui/app/bar_layouts.h"
#include "gui/common/command_table.h"
#include "gui/common/dialog_units.h"
#include "gui/view/kuoberu_view.h"
#include "support/dialog_font.h"
#include "support/scripted_tool_prompts.h"
#include "support/shell_fixture.h"

using namespace quorvel::gui;
using quorvel::gui::testing::ScriptedToolPrompts;
using quorvel::gui::testing::ShellFixture;

namespace {

// One line per visible menu item: "<id> <text>", "-" for a separator, "> <title>" opening a
// sub-menu and "<" closing it, and " (disabled)" after an item that cannot be chosen.
void Describe(const QMenu& menu, QStringList& lines)
{
    for (QAction* action : menu.actions()) {
        // Tested before the separator check, so a hidden separator leaves no "-" behind either.
        if (!action->isVisible())
            continue;
        if (action->isSeparator()) {
            lines << QStringLiteral("-");
        } else if (QMenu* sub = action->menu()) {
            lines << QStringLiteral("> ") + action->text();
            // The sub-menu appends to the same list, which flattens the nesting: "> 作成", then its
            // six items, then "<", then the parent's next item.
            Describe(*sub, lines);
            lines << QStringLiteral("<");
        } else {
            // The id comes from the action's data. The two texts go into one arg() call, so a "%"
            // followed by a digit in the menu text is not taken for a placeholder. A disabled
            // camera item comes out as "32862 カメラ設定(&C)... (disabled)".
            lines << QStringLiteral("%1 %2%3")
                         .arg(action->data().toInt())
                         .arg(action->text(), action->isEnabled() ? QString() : QStringLiteral(" (disabled)"));
        }
    }
}

// The access letter of a menu text ("L" for "比較一覧(&L)"), empty for none.
QString AccessLetter(const QString& text)
{
    // mnemonic() reads the "&" marker and returns the letter combined with Alt, or an empty
    // sequence when the text has no marker.
    const QKeySequence letter = QKeySequence::mnemonic(text);
    // key() drops the Alt modifier. The code of a Latin letter key is the capital letter's
    // character code, so it converts directly to "L".
    return letter.isEmpty() ? QString() : QString(QChar(letter[0].key())).toUpper();
}

// Every access letter that two items of a menu (or two titles of the bar) share, as "L: A, B".
void SharedLetters(const QList<QAction*>& actions, QStringList& shared)
{
    // A new map for each call keeps the comparison within one menu: a sub-menu may use a letter
    // its parent also uses, because the two are not chosen from at the same time.
    QMap<QString, QStringList> holders;
    for (QAction* action : actions) {
        if (action->isSeparator() || !action->isVisible())
            continue;
        if (const QString letter = AccessLetter(action->text()); !letter.isEmpty())
            holders[letter] << action->text();
        // A sub-menu's title takes part in this level's check above, while its items are checked
        // among themselves. The findings of all levels gather in the one list.
        if (QMenu* sub = action->menu())
            SharedLetters(sub->actions(), shared);
    }
    // The map is sorted by letter, so the clashes of one menu are reported in a fixed order.
    for (auto it = holders.cbegin(); it != holders.cend(); ++it) {
        if (it.value().size() > 1)
            shared << it.key() + QStringLiteral(": ") + it.value().join(QStringLiteral(", "));
    }
}

// Gives the id and state of each button in bar order, such as "57635 (disabled)", with "-" for a
// separator. Unlike the menu description it leaves out the texts and does not skip hidden actions.
QStringList DescribeBar(const QToolBar& bar)
{
    QStringList lines;
    for (QAction* action : bar.actions()) {
        if (action->isSeparator())
            lines << QStringLiteral("-");
        else
            lines << QStringLiteral("%1%2").arg(action->data().toInt()).arg(action->isEnabled() ? "" : " (disabled)");
    }
    return lines;
}

} // namespace

// Reads the built window back and compares it with literal ids and texts, so an unintended change
// in the command or layout tables shows up here. Qt Test runs each slot once for every row of the
// "_data" slot named after it. Tests that need a window build their own ShellFixture, so no
// document or command state passes from one to the next; the mouse pointer, however, belongs to
// the whole session.
class AppMenusTest : public QObject {
    Q_OBJECT

private slots:
    void menuBar_data();
    void menuBar();
    void menuBarHasNoOtherMenus();
    void accessLettersAreUniqueInEachMenu();
    void accessLettersChooseOurItems_data();
    void accessLettersChooseOurItems();
    void toolBars_data();
    void toolBars();
    void buttonsShowPictures();
    void buttonTexts_data();
    void buttonTexts();
    void promptReplacesIdleText();
    void keys_data();
    void keys();
    void deleteAndEscapeAreLeftToTheView();
    void everyTextHasItsGlyphs();
};

// Each row holds a menu's place on the bar, its title and its items in the line format of
// Describe. Order, separators and disabled marks all count. The part of a text after the tab is
// the key shown at the right of the item; it is only a label, and the bindings themselves are
// checked in keys().
void AppMenusTest::menuBar_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QStringList>("items");

    QTest::newRow("file") << 0 << "ﾌｧｲﾙ(&F)"
                          << QStringList{"57600 新規作成(&N)\tCtrl+N", "57601 開く(&O)...\tCtrl+O", "32784 画像を開く",
                                 // Nothing to set the camera of without a photograph.
                                 "32862 カメラ設定(&C)... (disabled)", "57603 上書き保存(&S)\tCtrl+S",
                                 "57604 名前を付けて保存(&A)...", "-", "57607 印刷(&P)...\tCtrl+P",
                                 "57609 印刷ﾌﾟﾚﾋﾞｭｰ(&V)", "57606 ﾌﾟﾘﾝﾀの設定(&R)...", "-",
                                 // An empty recent-file list shows its name, disabled.
                                 "57616 最近使ったﾌｧｲﾙ (disabled)", "-", "57665 ｱﾌﾟﾘｹｰｼｮﾝの終了(&X)"};
    // Nothing to undo, redo, cut, copy or paste yet.
    QTest::newRow("edit") << 1 << "編集(&E)"
                          << QStringList{"57643 元に戻す(&U)\tCtrl+Z (disabled)",
                                 "57644 やり直し(&R)\tCtrl+Y (disabled)", "-", "57635 切り取り(&T)\tCtrl+X (disabled)",
                                 "57634 ｺﾋﾟｰ(&C)\tCtrl+C (disabled)", "57637 貼り付け(&P)\tCtrl+V (disabled)",
                                 "32813 すべて選択\tCtrl+A", "-", "32771 削除\tDEL"};
    // The result window comes with its own part of the program; until then it cannot be opened.
    QTest::newRow("view") << 2 << "表示(&V)"
                          << QStringList{"59392 ﾂｰﾙ ﾊﾞｰ(&T)", "59393 ｽﾃｰﾀｽ ﾊﾞｰ(&S)", "32780 結果", "32860 比較一覧(&L)",
                                 "32861 形態率(&K)", "-", "32840 拡大(&I)\tCtrl++", "32841 縮小(&O)\tCtrl+-",
                                 "32842 画像全体を表示(&F)\tCtrl+0", "32843 実寸で表示(&A)\tCtrl+1"};
    // This title and the next have no access letter, so accessLettersChooseOurItems has to open
    // such a menu through the menu bar and not with Alt.
    QTest::newRow("objects") << 3 << "オブジェクトを"
                             << QStringList{"> 作成", "32775 長方形", "32776 周期的に並ぶ長方形",
                                    "32807 三角形 (disabled)", "32808 周期的に並ぶ三角形 (disabled)",
                                    "32809 台形 (disabled)", "32810 周期的に並ぶ台形 (disabled)", "<", "32773 移動",
                                    "32783 解除\tESC", "-", "32802 すべて登録", "32830 すべて再計算(&R)"};
    QTest::newRow("attributes") << 4 << "オブジェクトに"
                                << QStringList{"32777 明度入力", "32778 傾斜入力", "32779 直角凹み入力",
                                       "32786 凹部入力", "32787 凸部入力", "32814 湾曲部入力"};
    QTest::newRow("help") << 5 << "ﾍﾙﾌﾟ(&H)"
                          << QStringList{"57664 Quorvel soft のﾊﾞｰｼﾞｮﾝ情報(&A)...", "32804 入力支援画面表示"};
}

void AppMenusTest::menuBar()
{
    QFETCH(int, index);
    QFETCH(QString, title);
    QFETCH(QStringList, items);

    // The expected disabled marks describe a freshly built window, with no file opened, nothing
    // selected and no edit made. Any step added before the comparison could change them.
    ShellFixture shell;
    const QList<QAction*> menus = shell.frame->menuBar()->actions();
    // Stops the row here if the bar is too short, before the index is used below.
    QVERIFY(index < menus.size());
    QCOMPARE(menus[index]->text(), title);
    // A bar entry can be a plain action without a menu, and the menu is dereferenced next.
    QVERIFY(menus[index]->menu() != nullptr);
    QStringList lines;
    Describe(*menus[index]->menu(), lines);
    QCOMPARE(lines, items);
}

void AppMenusTest::menuBarHasNoOtherMenus()
{
    ShellFixture shell;
    // menuBar_data covers places 0 to 5 and would not notice a seventh menu. A new menu therefore
    // needs both a row there and a new count here.
    QCOMPARE(shell.frame->menuBar()->actions().size(), 6);
}

void AppMenusTest::accessLettersAreUniqueInEachMenu()
{
    // One letter, one item: a letter two items share would choose neither at once.
    ShellFixture shell;
    QStringList shared;
    // Starting from the bar's own actions checks the titles against each other first and then each
    // menu beneath them.
    SharedLetters(shell.frame->menuBar()->actions(), shared);
    QCOMPARE(shared, QStringList());
}

void AppMenusTest::accessLettersChooseOurItems_data()
{
    // The first column counts from 0, as in menuBar_data: 2 is "表示(&V)" and 3 is "オブジェクトを". The
    // key and the command are stored as int and cast back in the test.
    QTest::addColumn<int>("menu"); // its place on the menu bar
    QTest::addColumn<int>("letter"); // the key that chooses the item in the open menu
    QTest::addColumn<int>("command");

    // The items the program adds to the original menus; the original's items keep their texts.
    QTest::newRow("比較一覧") << 2 << int(Qt::Key_L) << ToInt(CommandId::VariantsTable);
    QTest::newRow("形態率") << 2 << int(Qt::Key_K) << ToInt(CommandId::FormFactor);
    QTest::newRow("拡大") << 2 << int(Qt::Key_I) << ToInt(CommandId::ZoomIn);
    QTest::newRow("縮小") << 2 << int(Qt::Key_O) << ToInt(CommandId::ZoomOut);
    QTest::newRow("画像全体を表示") << 2 << int(Qt::Key_F) << ToInt(CommandId::ZoomToFit);
    QTest::newRow("実寸で表示") << 2 << int(Qt::Key_A) << ToInt(CommandId::ZoomActualSize);
    // The one row whose menu title has no letter, so it is the one that takes the setActiveAction
    // path.
    QTest::newRow("すべて再計算") << 3 << int(Qt::Key_R) << ToInt(CommandId::RecomputeAll);
}

// Opens a menu, presses the item's letter and checks that exactly the expected action fires. It
// covers what the text comparison cannot: that the letter really works in the open menu.
void AppMenusTest::accessLettersChooseOurItems()
{
    QFETCH(int, menu);
    QFETCH(int, letter);
    QFETCH(int, command);

    ShellFixture shell;
    ScriptedToolPrompts answers;
    // The chosen command really runs, so the view is given scripted prompts in place of its usual
    // ones.
    shell.frame->View()->SetPrompts(&answers);
    shell.frame->show();
    // Keyboard input and popups depend on the window being active, so the test waits for that
    // before it sends a key.
    QVERIFY(QTest::qWaitForWindowActive(shell.frame.get()));
    QAction* title = shell.frame->menuBar()->actions().value(menu);
    // value() yields a null pointer for a place beyond the bar's end, which fails here instead of
    // being dereferenced.
    QVERIFY(title != nullptr && title->menu() != nullptr);
    // The menu opens from the keyboard where its title has a letter ("表示(&V)"), else as a click
    // on its title opens it.
    if (const QString titleLetter = AccessLetter(title->text()); !titleLetter.isEmpty())
        QTest::keyClick(shell.frame.get(), QKeySequence(titleLetter)[0].key(), Qt::AltModifier);
    else
        shell.frame->menuBar()->setActiveAction(title);
    // The comparison is retried while events are processed, because the popup need not be up as
    // soon as the key or the call returns. Sending the letter earlier could miss the menu.
    QTRY_COMPARE(QApplication::activePopupWidget(), static_cast<QWidget*>(title->menu()));

    // The spy must exist before the key is sent, or the signal would go uncounted.
    QSignalSpy chosen(shell.frame->Action(static_cast<CommandId>(command)), &QAction::triggered);
    // Inside an open menu the bare letter chooses the item, without Alt.
    QTest::keyClick(title->menu(), Qt::Key(letter));
    // A letter shared by two items would only move the highlight between them and leave the count
    // at 0.
    QCOMPARE(chosen.size(), 1);
    QTRY_VERIFY(!title->menu()->isVisible());
}

void AppMenusTest::toolBars_data()
{
    QTest::addColumn<bool>("standard");
    QTest::addColumn<QStringList>("buttons");

    // Nothing to cut, copy, paste, undo or redo yet.
    QTest::newRow("standard") << true
                              << QStringList{"57600", "57601", "57603", "-", "57635 (disabled)", "57634 (disabled)",
                                     "57637 (disabled)", "-", "57643 (disabled)", "57644 (disabled)", "-", "57607", "-",
                                     "57664"};
    // The disabled ids 32807 to 32810 are the same four shapes that are disabled in the objects
    // menu row: button and menu item must agree on what is available.
    QTest::newRow("drawing") << false
                             << QStringList{"32775", "32776", "32807 (disabled)", "32808 (disabled)",
                                    "32809 (disabled)", "32810 (disabled)", "-", "32773", "32783", "-", "32777",
                                    "32778", "32779", "32786", "32787", "32814", "-", "32802", "32780", "32784", "-",
                                    "32771", "-", "32804"};
}

void AppMenusTest::toolBars()
{
    QFETCH(bool, standard);
    QFETCH(QStringList, buttons);

    ShellFixture shell;
    const QToolBar* bar = standard ? shell.frame->StandardToolBar() : shell.frame->DrawingToolBar();
    QCOMPARE(DescribeBar(*bar), buttons);
    // Both start at the top, the standard bar on the row above the drawing bar.
    QCOMPARE(shell.frame->toolBarArea(const_cast<QToolBar*>(bar)), Qt::TopToolBarArea);
    // The break stands before the drawing bar and so moves it to a new row. Without it both bars
    // would share one row where the width allows.
    QCOMPARE(shell.frame->toolBarBreak(shell.frame->DrawingToolBar()), true);
}

// Draws each button's icon at two sizes and looks for at least one pixel that is not fully
// transparent. This catches an icon that loads but paints nothing, which a check for a null image
// alone would let through.
void AppMenusTest::buttonsShowPictures()
{
    ShellFixture shell;
    for (const QToolBar* bar : {shell.frame->StandardToolBar(), shell.frame->DrawingToolBar()}) {
        for (QAction* action : bar->actions()) {
            if (action->isSeparator())
                continue;
            // Every picture draws at the bar's size and at the size guides show them.
            for (const QSize size : {QSize(16, 15), QSize(48, 48)}) {
                // The returned picture may be smaller than the size asked for, so the loops below
                // use the image's own width and height.
                const QImage image = action->icon().pixmap(size).toImage();
                QVERIFY2(!image.isNull(), qPrintable(QString::number(action->data().toInt())));
                // Both loops test this flag, so the search ends at the first visible pixel.
                bool painted = false;
                for (int y = 0; y < image.height() && !painted; ++y)
                    for (int x = 0; x < image.width() && !painted; ++x)
                        painted = qAlpha(image.pixel(x, y)) != 0;
                // The message names the command and the width asked for, such as "32775 at 48",
                // since one test covers all the buttons.
                QVERIFY2(painted, qPrintable(QStringLiteral("%1 at %2").arg(action->data().toInt()).arg(size.width())));
            }
        }
    }
}

// The prompt is the sentence for the status bar, and the tip is the short text shown beside the
// pointer. The wording is compared character by character, including half-width kana and the
// spaces inside the texts.
void AppMenusTest::buttonTexts_data()
{
    QTest::addColumn<int>("id");
    QTest::addColumn<QString>("prompt");
    QTest::addColumn<QString>("tip");

    QTest::newRow("new") << 57600 << "新規にﾌｧｲﾙを作成"
                         << "新規ﾌｧｲﾙ";
    QTest::newRow("open") << 57601 << "既存のﾌｧｲﾙを開く"
                          << "開く";
    QTest::newRow("save") << 57603 << "作業中のﾌｧｲﾙを上書きして保存"
                          << "保存";
    QTest::newRow("cut") << 57635 << "選択範囲を切り取ってｸﾘｯﾌﾟﾎﾞｰﾄﾞに保存"
                         << "切り取り";
    QTest::newRow("copy") << 57634 << "選択範囲をｺﾋﾟｰしてｸﾘｯﾌﾟﾎﾞｰﾄﾞに保存"
                          << "ｺﾋﾟｰ";
    QTest::newRow("paste") << 57637 << "ｸﾘｯﾌﾟﾎﾞｰﾄﾞの内容を貼り付け"
                           << "貼り付け";
    QTest::newRow("print") << 57607 << "作業中のﾌｧｲﾙを印刷"
                           << "印刷";
    QTest::newRow("about") << 57664 << "ﾌﾟﾛｸﾞﾗﾑの情報、ﾊﾞｰｼﾞｮﾝそして著作権を表示"
                           << "ﾊﾞｰｼﾞｮﾝ情報";
    QTest::newRow("rectangle") << 32775 << "長方形を新規作成します"
                               << "長方形作成";
    QTest::newRow("periodic rectangles") << 32776 << "周期的に並ぶ図を作成します"
                                         << "周期的に並ぶ長方形作成";
    QTest::newRow("triangle") << 32807 << "三角形を新規作成します"
                              << "三角形作成";
    // The prompt's "三角系" is the program's own wording.
    QTest::newRow("periodic triangles") << 32808 << "周期的に並ぶ三角系を作成します"
                                        << "周期的に並ぶ三角形作成";
    QTest::newRow("trapezoid") << 32809 << "台形を新規作成します"
                               << "台形作成";
    QTest::newRow("periodic trapezoids") << 32810 << "周期的に並ぶ台形を作成します"
                                         << "周期的に並ぶ台形作成";
    QTest::newRow("move") << 32773 << "移動する"
                          << "図を移動";
    QTest::newRow("deselect") << 32783 << "選択を解除します"
                              << "選択解除";
    QTest::newRow("brightness") << 32777 << "選択した図に明度を入力します"
                                << "明度入力";
    QTest::newRow("tilt") << 32778 << "選択した図の傾斜を入力します"
                          << "傾斜入力";
    QTest::newRow("recess") << 32779 << "選択した図のふちに直角の凹みがあればその数を入力します"
                            << "直角の凹み入力";
    QTest::newRow("concave") << 32786 << "窓、開口部などを入力します"
                             << "凹部入力";
    QTest::newRow("convex") << 32787 << "出窓など、凸部を入力します"
                            << "凸部入力";
    QTest::newRow("curved part") << 32814 << "壁の端など部分的に湾曲している曲面部を入力"
                                 << "湾曲部入力";
    QTest::newRow("register all")
        << 32802 << "比較のため一通りの入力が終れば登録を行います"
        << "一通りの入力が終れば登録しておきます、登録されたデータは結果表示画面で比較できます";
    QTest::newRow("recompute all") << 32830 << "登録した建造物をすべて同じ基準で計算し直し、比較できるようにします"
                                   << "登録済の建造物をすべて同じ基準で再計算";
    QTest::newRow("result") << 32780 << "スペクトル分布と反射値を表示します"
                            << "スペクトル分布表示";
    QTest::newRow("open image") << 32784 << "画面の背面に画像を表示します"
                                << "画像読み込み";
    QTest::newRow("delete") << 32771 << "選択した図を削除します"
                            << "選択済の図を削除";
    QTest::newRow("guide") << 32804 << "入力を支援する画面を表示します"
                           << "入力を支援する画面を表示します";
    // Items that sit only on the menus have prompts too.
    QTest::newRow("save as") << 57604 << "作業中のﾌｧｲﾙを新しい名前で保存"
                             << "名前をつけて保存";
    QTest::newRow("preview") << 57609 << "印刷ｲﾒｰｼﾞを表示"
                             << "印刷ﾌﾟﾚﾋﾞｭｰ";
    QTest::newRow("printer setup") << 57606 << "ﾌﾟﾘﾝﾀ/印刷ｵﾌﾟｼｮﾝの変更"
                                   << "印刷設定";
    QTest::newRow("exit") << 57665 << "ｱﾌﾟﾘｹｰｼｮﾝを終了し、ﾌｧｲﾙの保存を指示"
                          << "終了";
    QTest::newRow("undo") << 57643 << "直前に行った動作を元に戻す"
                          << "元に戻す";
    QTest::newRow("redo") << 57644 << "元に戻した動作をやり直す"
                          << "やり直し";
    QTest::newRow("select all") << 32813 << "すべての図を選択します"
                                << "すべての図を選択";
    QTest::newRow("tool bar") << 59392 << "ﾂｰﾙ ﾊﾞｰの 表示/非表示"
                              << "ﾂｰﾙ ﾊﾞｰの表示切り替え";
    QTest::newRow("status bar") << 59393 << "ｽﾃｰﾀｽ ﾊﾞｰの 表示/非表示"
                                << "ｽﾃｰﾀｽ ﾊﾞｰの表示切り替え";
    QTest::newRow("recent file") << 57616 << "指定のﾌｧｲﾙを開く"
                                 << "";
    QTest::newRow("zoom in") << 32840 << "図面を拡大して表示します"
                             << "拡大";
    QTest::newRow("fit") << 32842 << "画像全体がウィンドウに収まるように表示します"
                         << "画像全体を表示";
}

void AppMenusTest::buttonTexts()
{
    QFETCH(int, id);
    QFETCH(QString, prompt);
    QFETCH(QString, tip);

    ShellFixture shell;
    // The action is looked up by id and not through a bar, so the same test serves commands that
    // have no button.
    const QAction* action = shell.frame->Action(static_cast<CommandId>(id));
    QVERIFY(action != nullptr);
    QCOMPARE(action->statusTip(), prompt);
    // A row with an empty tip checks the prompt alone. A QAction without a tool tip of its own
    // returns one made from its text, so a comparison with an empty string would fail.
    if (!tip.isEmpty())
        QCOMPARE(action->toolTip(), tip);
}

// Follows the status bar through one hover: idle text, then the button's prompt, then idle text
// again. The steps build on each other, and the pointer has to start outside the window.
void AppMenusTest::promptReplacesIdleText()
{
    ShellFixture shell;
    // The pointer first goes where no window is. An earlier test may have left it where this window's
    // button opens: the button would show its prompt at once, and later moves would not take it away.
    QCursor::setPos(QGuiApplication::primaryScreen()->geometry().bottomRight() + QPoint(100, 100));
    // Shown only after the pointer has been moved away, so that the window does not open beneath
    // it.
    shell.frame->show();
    QVERIFY(QTest::qWaitForWindowExposed(shell.frame.get()));
    QStatusBar* bar = shell.frame->statusBar();
    QCOMPARE(shell.frame->IdlePane()->text(), QStringLiteral("ﾚﾃﾞｨ"));
    QVERIFY(shell.frame->IdlePane()->isVisible());

    // Pointing at a button shows its command's prompt in place of the idle text...
    QWidget* button = shell.frame->DrawingToolBar()->widgetForAction(shell.frame->Action(CommandId::Rectangle));
    QVERIFY(button != nullptr);
    // Entering the button makes Qt send the action's status tip to the window, which shows it as a
    // temporary message.
    QTest::mouseMove(button);
    QCOMPARE(bar->currentMessage(), QStringLiteral("長方形を新規作成します"));
    // QStatusBar hides its ordinary widgets while a temporary message is up, so visibility tells
    // which of the two is on show; the pane's own text does not change.
    QVERIFY(!shell.frame->IdlePane()->isVisible());
    // ...and the idle text returns when the pointer leaves.
    QTest::mouseMove(shell.frame->centralWidget());
    QVERIFY(shell.frame->IdlePane()->isVisible());
}

// Several commands have more than one key, each with its own row: undo (57643) answers to Ctrl+Z
// and Alt+Backspace, redo (57644) to Ctrl+Y and Ctrl+Shift+Z. The first column must use Qt's
// portable key names, hence "Shift+Del" in the row called "Shift+Delete".
void AppMenusTest::keys_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<int>("id");

    QTest::newRow("Ctrl+N") << "Ctrl+N" << 57600;
    QTest::newRow("Ctrl+O") << "Ctrl+O" << 57601;
    QTest::newRow("Ctrl+S") << "Ctrl+S" << 57603;
    QTest::newRow("Ctrl+P") << "Ctrl+P" << 57607;
    QTest::newRow("Ctrl+Z") << "Ctrl+Z" << 57643;
    QTest::newRow("Ctrl+X") << "Ctrl+X" << 57635;
    QTest::newRow("Ctrl+C") << "Ctrl+C" << 57634;
    QTest::newRow("Ctrl+V") << "Ctrl+V" << 57637;
    QTest::newRow("Alt+Backspace") << "Alt+Backspace" << 57643;
    QTest::newRow("Ctrl+Y") << "Ctrl+Y" << 57644;
    QTest::newRow("Ctrl+Shift+Z") << "Ctrl+Shift+Z" << 57644;
    QTest::newRow("Shift+Delete") << "Shift+Del" << 57635;
    QTest::newRow("Ctrl+Insert") << "Ctrl+Ins" << 57634;
    QTest::newRow("Shift+Insert") << "Shift+Ins" << 57637;
    // 57680 and 57681 appear in none of the menu or tool bar rows above, so these two rows are
    // what covers them.
    QTest::newRow("F6") << "F6" << 57680;
    QTest::newRow("Shift+F6") << "Shift+F6" << 57681;
    // The menu names Ctrl+A for select all, and the key keeps that promise.
    QTest::newRow("Ctrl+A") << "Ctrl+A" << 32813;
}

void AppMenusTest::keys()
{
    QFETCH(QString, key);
    QFETCH(int, id);

    ShellFixture shell;
    // The portable format reads the same in every locale, while the native one may expect
    // translated key names.
    const QKeySequence sequence(key, QKeySequence::PortableText);
    // Collects the id of every window action that holds the key, not just the first one found.
    QList<int> bound;
    for (QAction* action : shell.frame->actions())
        if (action->shortcuts().contains(sequence))
            bound << action->data().toInt();
    // Comparing the whole list catches both faults: an empty list means the key is unbound, and
    // two ids mean it is ambiguous, in which case Qt triggers neither action.
    QCOMPARE(bound, QList<int>{id});
}

// The menus print DEL and ESC beside two items, but only as text after the tab. If a window action
// held either key as a shortcut, Qt would normally trigger that action, and the view would not get
// the key press it handles itself.
void AppMenusTest::deleteAndEscapeAreLeftToTheView()
{
    ShellFixture shell;
    for (QAction* action : shell.frame->actions()) {
        QVERIFY(!action->shortcuts().contains(QKeySequence(Qt::Key_Delete)));
        QVERIFY(!action->shortcuts().contains(QKeySequence(Qt::Key_Escape)));
    }
}

void AppMenusTest::everyTextHasItsGlyphs()
{
    // The dialog font must be the installed IPA font itself, not a stand-in chosen by fontconfig.
    QUORVEL_REQUIRE_DIALOG_FONT();
    // A raw font stands for one physical font and does no fallback. An ordinary QFont would borrow
    // missing characters from other fonts and so hide the gap this test looks for.
    const QRawFont raw = QRawFont::fromFont(DialogFont());
    QVERIFY(raw.isValid());

    QStringList texts{
        kStartCaption, kUntitled, kDocumentFilter, kSaveChangesQuestion, kIdleStatus, QStringLiteral("ｶﾅ")};
    // The texts come from the command and layout tables themselves, so a new command or menu is
    // covered without a change here.
    for (const CommandEntry& entry : Commands())
        texts << QString::fromUtf8(entry.text) << QString::fromUtf8(entry.prompt) << QString::fromUtf8(entry.toolTip);
    for (const MenuLayout& menu : MenuBarLayout()) {
        texts << QString::fromUtf8(menu.title);
        for (const MenuEntry& entry : menu.entries)
            if (entry.title != nullptr)
                texts << QString::fromUtf8(entry.title);
    }
    for (const QString& text : texts) {
        for (const QChar ch : text) {
            // Tabs and other control characters are not printable, and a space needs no visible
            // glyph, so neither is looked up. The message names the character and the whole text
            // it came from.
            if (ch.isPrint() && !ch.isSpace())
                QVERIFY2(raw.supportsCharacter(ch), qPrintable(QStringLiteral("%1 in %2").arg(ch).arg(text)));
        }
    }
}

QTEST_MAIN(AppMenusTest)
#include "app_menus_test.moc"
