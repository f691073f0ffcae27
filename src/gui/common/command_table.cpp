#include "gui/common/command_table.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace quorvel::gui {

namespace {

using enum CommandId;
constexpr auto kShell = CommandHandler::Shell;
constexpr auto kView = CommandHandler::View;
constexpr auto kNone = CommandHandler::None;

// clang-format off
constexpr std::array kCommands{
    // File
    CommandEntry{FileNew, "新規作成(&N)", "新規にﾌｧｲﾙを作成", "新規ﾌｧｲﾙ",
                 kShell, "new", "document-new", "Ctrl+N"},
    CommandEntry{FileOpen, "開く(&O)...", "既存のﾌｧｲﾙを開く", "開く",
                 kShell, "open", "document-open", "Ctrl+O"},
    CommandEntry{OpenImage, "画像を開く", "画面の背面に画像を表示します", "画像読み込み",
                 kView, "open-image", nullptr, ""},
    // Enabled while a photograph is placed: its focal length is measured in its pixels.
    CommandEntry{CameraSettings, "カメラ設定(&C)...",
                 "写真を撮ったカメラの焦点距離と仰角を設定します (形態率の計算に使います)", "カメラ設定",
                 kView, nullptr, nullptr, ""},
    CommandEntry{FileSave, "上書き保存(&S)", "作業中のﾌｧｲﾙを上書きして保存", "保存",
                 kShell, "save", "document-save", "Ctrl+S"},
    CommandEntry{FileSaveAs, "名前を付けて保存(&A)...", "作業中のﾌｧｲﾙを新しい名前で保存", "名前をつけて保存",
                 kShell, nullptr, nullptr, ""},
    CommandEntry{FilePrint, "印刷(&P)...", "作業中のﾌｧｲﾙを印刷", "印刷",
                 kShell, "print", "document-print", "Ctrl+P"},
    CommandEntry{FilePrintPreview, "印刷ﾌﾟﾚﾋﾞｭｰ(&V)", "印刷ｲﾒｰｼﾞを表示", "印刷ﾌﾟﾚﾋﾞｭｰ", kShell, nullptr, nullptr, ""},
    CommandEntry{FilePrintSetup, "ﾌﾟﾘﾝﾀの設定(&R)...", "ﾌﾟﾘﾝﾀ/印刷ｵﾌﾟｼｮﾝの変更", "印刷設定",
                 kShell, nullptr, nullptr, ""},
    // The recent-file entries take the files' names at run time; the first one stands in for
    // the whole list while it is empty.
    CommandEntry{RecentFile1, "最近使ったﾌｧｲﾙ", "指定のﾌｧｲﾙを開く", "", kShell, nullptr, nullptr, ""},
    CommandEntry{RecentFile2, "", "指定のﾌｧｲﾙを開く", "", kShell, nullptr, nullptr, ""},
    CommandEntry{RecentFile3, "", "指定のﾌｧｲﾙを開く", "", kShell, nullptr, nullptr, ""},
    CommandEntry{RecentFile4, "", "指定のﾌｧｲﾙを開く", "", kShell, nullptr, nullptr, ""},
    CommandEntry{AppExit, "ｱﾌﾟﾘｹｰｼｮﾝの終了(&X)", "ｱﾌﾟﾘｹｰｼｮﾝを終了し、ﾌｧｲﾙの保存を指示", "終了",
                 kShell, nullptr, nullptr, ""},

    // Edit. The view serves these; they are enabled while they can act (see EditCommandState).
    CommandEntry{EditUndo, "元に戻す(&U)", "直前に行った動作を元に戻す", "元に戻す",
                 kView, "undo", "edit-undo", "Ctrl+Z; Alt+Backspace"},
    CommandEntry{EditRedo, "やり直し(&R)", "元に戻した動作をやり直す", "やり直し",
                 kView, "redo", "edit-redo", "Ctrl+Y; Ctrl+Shift+Z"},
    CommandEntry{EditCut, "切り取り(&T)", "選択範囲を切り取ってｸﾘｯﾌﾟﾎﾞｰﾄﾞに保存", "切り取り",
                 kView, "cut", "edit-cut", "Ctrl+X; Shift+Del"},
    CommandEntry{EditCopy, "ｺﾋﾟｰ(&C)", "選択範囲をｺﾋﾟｰしてｸﾘｯﾌﾟﾎﾞｰﾄﾞに保存", "ｺﾋﾟｰ",
                 kView, "copy", "edit-copy", "Ctrl+C; Ctrl+Ins"},
    CommandEntry{EditPaste, "貼り付け(&P)", "ｸﾘｯﾌﾟﾎﾞｰﾄﾞの内容を貼り付け", "貼り付け",
                 kView, "paste", "edit-paste", "Ctrl+V; Shift+Ins"},
    // The menu promises Ctrl+A, so the key does what it says.
    CommandEntry{SelectAll, "すべて選択", "すべての図を選択します", "すべての図を選択",
                 kView, nullptr, nullptr, "Ctrl+A"},
    // Delete and Esc are not bound here: they reach the view as key presses, and the menu only names them.
    CommandEntry{Delete, "削除", "選択した図を削除します", "選択済の図を削除", kView, "delete", nullptr, "", "DEL"},

    // View
    CommandEntry{ViewToolBar, "ﾂｰﾙ ﾊﾞｰ(&T)", "ﾂｰﾙ ﾊﾞｰの 表示/非表示", "ﾂｰﾙ ﾊﾞｰの表示切り替え",
                 kShell, nullptr, nullptr, ""},
    CommandEntry{ViewStatusBar, "ｽﾃｰﾀｽ ﾊﾞｰ(&S)", "ｽﾃｰﾀｽ ﾊﾞｰの 表示/非表示", "ｽﾃｰﾀｽ ﾊﾞｰの表示切り替え",
                 kShell, nullptr, nullptr, ""},
    CommandEntry{Result, "結果", "スペクトル分布と反射値を表示します", "スペクトル分布表示",
                 kView, "result", nullptr, ""},
    CommandEntry{VariantsTable, "比較一覧(&L)", "登録したすべての建造物を基準の建造物と比較します",
                 "比較一覧", kView, nullptr, nullptr, ""},
    // A window that stays open beside the drawing: its item is checked while it is shown.
    CommandEntry{FormFactor, "形態率(&K)", "なぞった図が写真の撮影位置から見た天空に占める割合 (形態率) を表示します",
                 "形態率", kShell, nullptr, nullptr, ""},
    CommandEntry{ZoomIn, "拡大(&I)", "図面を拡大して表示します", "拡大", kView, nullptr, "zoom-in", "Ctrl++; Ctrl+="},
    CommandEntry{ZoomOut, "縮小(&O)", "図面を縮小して表示します", "縮小", kView, nullptr, "zoom-out", "Ctrl+-"},
    CommandEntry{ZoomToFit, "画像全体を表示(&F)", "画像全体がウィンドウに収まるように表示します", "画像全体を表示",
                 kView, nullptr, "zoom-fit-best", "Ctrl+0"},
    CommandEntry{ZoomActualSize, "実寸で表示(&A)", "図面を 100% で表示します", "100% で表示",
                 kView, nullptr, "zoom-original", "Ctrl+1"},

    // Objects: creating, moving, selecting, registering
    CommandEntry{Rectangle, "長方形", "長方形を新規作成します", "長方形作成", kView, "rectangle", nullptr, ""},
    CommandEntry{PeriodicRectangles, "周期的に並ぶ長方形", "周期的に並ぶ図を作成します", "周期的に並ぶ長方形作成",
                 kView, "periodic-rectangles", nullptr, ""},
    // Triangles and trapezoids were planned and never made; they stay visible and disabled.
    CommandEntry{Triangle, "三角形", "三角形を新規作成します", "三角形作成", kNone, "triangle", nullptr, ""},
    CommandEntry{PeriodicTriangles, "周期的に並ぶ三角形", "周期的に並ぶ三角系を作成します", "周期的に並ぶ三角形作成",
                 kNone, "periodic-triangles", nullptr, ""},
    CommandEntry{Trapezoid, "台形", "台形を新規作成します", "台形作成", kNone, "trapezoid", nullptr, ""},
    CommandEntry{PeriodicTrapezoids, "周期的に並ぶ台形", "周期的に並ぶ台形を作成します", "周期的に並ぶ台形作成",
                 kNone, "periodic-trapezoids", nullptr, ""},
    CommandEntry{Move, "移動", "移動する", "図を移動", kView, "move", nullptr, ""},
    CommandEntry{Deselect, "解除", "選択を解除します", "選択解除", kView, "deselect", nullptr, "", "ESC"},
    CommandEntry{RegisterAll, "すべて登録", "比較のため一通りの入力が終れば登録を行います",
                 "一通りの入力が終れば登録しておきます、登録されたデータは結果表示画面で比較できます",
                 kView, "register-all", nullptr, ""},
    CommandEntry{RecomputeAll, "すべて再計算(&R)", "登録した建造物をすべて同じ基準で計算し直し、比較できるようにします",
                 "登録済の建造物をすべて同じ基準で再計算", kView, nullptr, nullptr, ""},

    // Attributes of the selected figures
    CommandEntry{Brightness, "明度入力", "選択した図に明度を入力します", "明度入力",
                 kView, "brightness", nullptr, ""},
    CommandEntry{Tilt, "傾斜入力", "選択した図の傾斜を入力します", "傾斜入力", kView, "tilt", nullptr, ""},
    CommandEntry{RightAngleRecess, "直角凹み入力", "選択した図のふちに直角の凹みがあればその数を入力します",
                 "直角の凹み入力", kView, "right-angle-recess", nullptr, ""},
    CommandEntry{Concave, "凹部入力", "窓、開口部などを入力します", "凹部入力", kView, "concave", nullptr, ""},
    CommandEntry{Convex, "凸部入力", "出窓など、凸部を入力します", "凸部入力", kView, "convex", nullptr, ""},
    // The curved-part texts were written for this command but never attached to it; they are now.
    CommandEntry{CurvedPart, "湾曲部入力", "壁の端など部分的に湾曲している曲面部を入力", "湾曲部入力",
                 kView, "curved-part", nullptr, ""},

    // Help
    CommandEntry{AppAbout, "Quorvel soft のﾊﾞｰｼﾞｮﾝ情報(&A)...", "ﾌﾟﾛｸﾞﾗﾑの情報、ﾊﾞｰｼﾞｮﾝそして著作権を表示",
                 "ﾊﾞｰｼﾞｮﾝ情報", kShell, "about", "help-about", ""},
    CommandEntry{ShowGuide, "入力支援画面表示", "入力を支援する画面を表示します", "入力を支援する画面を表示します",
                 kView, "show-guide", nullptr, ""},

    // Keys without a menu item. A single view has no panes to switch between.
    CommandEntry{NextPane, "", "次のｳｨﾝﾄﾞｳに切り替える", "次のﾍﾟｲﾝ", kNone, nullptr, nullptr, "F6"},
    CommandEntry{PrevPane, "", "前のｳｨﾝﾄﾞｳに切り替える", "前のﾍﾟｲﾝ", kNone, nullptr, nullptr, "Shift+F6"},
};
// clang-format on

} // namespace

std::span<const CommandEntry> Commands()
{
    return kCommands;
}

std::string MenuText(const CommandEntry& entry)
{
    const std::string_view shortcuts = entry.shortcuts;
    const std::string_view key =
        *entry.viewKey != '\0' ? std::string_view(entry.viewKey) : shortcuts.substr(0, shortcuts.find(';'));
    // Commands on no menu have no text to put the key beside.
    if (key.empty() || *entry.text == '\0')
        return entry.text;
    return std::string(entry.text) + "\t" + std::string(key);
}

const CommandEntry* FindCommand(CommandId id)
{
    const auto found =
        std::find_if(kCommands.begin(), kCommands.end(), [id](const CommandEntry& entry) { return entry.id == id; });
    return found == kCommands.end() ? nullptr : &*found;
}

} // namespace quorvel::gui
