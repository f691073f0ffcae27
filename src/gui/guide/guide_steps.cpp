/*
 * Holds the guide's script as one constant table and hands out its rows, from which a step's
 * dialog takes its texts, boxes, buttons and pictures. The order of a run lives in the successor
 * fields, not in the order of the rows: following them leads from Step1_1 through Step3_3 to
 * Step4_1. That row has no Next button, because its own buttons choose the way on, and
 * DesignChange leads back to it. The assertion at the end ties each row's position to the
 * enumeration, and the lookup relies on this to index without searching.
 */
#include "gui/guide/guide_steps.h"

#include <cstddef>
#include <iterator>

namespace quorvel::gui {

namespace {

using enum CommandId;

// The fifteen steps as their dialog templates give them: texts with their line breaks and leading
// ideographic spaces, buttons, pictures and boxes in dialog units. Pictures stand in one or two
// columns at the left, each 48 pixels square; the text starts right of them. Where a step shows an
// example, its button sits under the pictures and the text stops above it.
// clang-format off
constexpr GuideStepInfo kSteps[] = {
    {GuideStep::Step1_1, 159, "手順1-1", "1.1 建物の写真を取り込みます",
     "　左の図と同じものをツールバーから探しクリックして建物の写真を取得して下さい。\n"
     "\n"
     "( [ファイル] メニューの [ 画像を開く ] からでも取得できます )\n"
     "\n"
     "画面に写真が表示されたら次へをクリックしてください",
     235, 139, 48, 22, 181, 90, GuideStep::Step1_2, GuideExample::None,
     {{GuideAction::Next, 1028, "次へ", 178, 118, true}, {GuideAction::Cancel, 2, "ｷｬﾝｾﾙ", 120, 118, false}},
     {{OpenImage, 16, 24}}},
    {GuideStep::Step1_2, 162, "手順1-2", "1.2 面の輪郭を入力します",
     "　建物を構成するそれぞれの面の輪郭を入力して下さい。\n"
     "\n"
     "( 左の図と同じものをツールバーから探しクリックして、面の輪郭を入力します )\n"
     "\n"
     "　入力したら次へを押してください。",
     235, 139, 48, 22, 181, 73, GuideStep::Step1_3, GuideExample::FaceOutlines,
     {{GuideAction::Next, 1029, "次へ", 178, 118, true},
      {GuideAction::Cancel, 2, "ｷｬﾝｾﾙ", 120, 118, false},
      {GuideAction::ShowExample, 1030, "入力例の表示", 18, 97, false}},
     {{Rectangle, 16, 24}}},
    {GuideStep::Step1_3, 164, "手順1-3", "手順1.3 面の明度を入力します",
     "　入力した面の明度を入力します。\n"
     "\n"
     "( 面をクリックして選択したら、左の図と同じものをツールバーから探しクリックします )\n"
     "\n"
     "　明度が入力できたら次へを押してください",
     235, 139, 48, 22, 181, 73, GuideStep::Step1_4, GuideExample::FaceBrightness,
     {{GuideAction::Next, 1031, "次へ", 178, 118, true},
      {GuideAction::Cancel, 2, "ｷｬﾝｾﾙ", 120, 118, false},
      {GuideAction::ShowExample, 1032, "入力例の表示", 18, 97, false}},
     {{Brightness, 16, 24}}},
    {GuideStep::Step1_4, 166, "手順1-4", "手順1.4 面の傾斜を入力します",
     "　入力した面の傾斜を入力します\n"
     "\n"
     "( 左の図と同じものをツールバーから探しクリックします。小画面が表示されたら大まかな角度を入"
     "力してください\n"
     "　垂直方向と水平方向の角度を入力します )\n"
     "\n"
     "傾斜を入力したら次へを押してください",
     235, 139, 48, 22, 181, 73, GuideStep::Step1_5, GuideExample::FaceTilt,
     {{GuideAction::Next, 1033, "次へ", 178, 118, true},
      {GuideAction::Cancel, 2, "ｷｬﾝｾﾙ", 120, 118, false},
      {GuideAction::ShowExample, 1034, "入力例の表示", 18, 97, false}},
     {{Tilt, 16, 24}}},
    {GuideStep::Step1_5, 168, "手順1-5", "手順1.5 面の直角の凹み入力",
     "　入力した面の縁に直角の凹みがあれば入力します。\n"
     "\n"
     "( 左の図と同じものをツールバーから探しクリックします )\n"
     "\n"
     "入力できたら次へを押してください",
     235, 139, 48, 22, 181, 73, GuideStep::Step1_7, GuideExample::FaceRecesses,
     {{GuideAction::Next, 1035, "次へ", 178, 118, true},
      {GuideAction::Cancel, 2, "ｷｬﾝｾﾙ", 120, 118, false},
      {GuideAction::ShowExample, 1036, "入力例の表示", 18, 97, false}},
     {{RightAngleRecess, 16, 24}}},
    {GuideStep::Step1_7, 170, "手順1-7", "手順1.7 次の面を入力します",
     "　同様な手順で他の面も繰返し入力します\n\n\n\n入力し終えたら次の手順へを押してください",
     235, 139, 78, 22, 151, 73, GuideStep::Step2_1, GuideExample::OtherFaces,
     {{GuideAction::Next, 1038, "次の手順へ", 178, 118, true},
      {GuideAction::Cancel, 2, "ｷｬﾝｾﾙ", 120, 118, false},
      {GuideAction::ShowExample, 1037, "入力例の表示", 18, 97, false}},
     {{Rectangle, 16, 24},
      {Brightness, 46, 24},
      {Tilt, 16, 56},
      {RightAngleRecess, 46, 56}}},
    {GuideStep::Step2_1, 171, "手順2-1", "手順2.1 周期的に並んでいる面の入力します",
     "　写真の中から周期的に並んでいるものを見つけ入力します\n"
     "\n"
     "( 左の図と同じものをツールバーから探しクリックします )\n"
     "\n"
     "入力できたら次へを押してください",
     235, 139, 48, 22, 181, 73, GuideStep::Step2_2, GuideExample::PeriodicRows,
     {{GuideAction::Next, 1039, "次へ", 178, 118, true},
      {GuideAction::Cancel, 2, "ｷｬﾝｾﾙ", 120, 118, false},
      {GuideAction::ShowExample, 1040, "入力例の表示", 18, 97, false}},
     {{PeriodicRectangles, 16, 24}}},
    {GuideStep::Step2_2, 173, "手順2-2", "手順2.2 周期的に並んでいる面の明度を入力します",
     "　入力した面の明度を入力します\n"
     "\n"
     "( 周期的に並んだ面の中で一番左にあるものをクリックして選択します。左端の面が選択されれば他"
     "の面も選択されたことになります。左の図のツールバーと同じものをクリックして明度を入力してく"
     "ださい )\n"
     "\n"
     "入力したら次へを押してください",
     235, 139, 48, 22, 181, 90, GuideStep::Step2_3, GuideExample::None,
     {{GuideAction::Next, 1041, "次へ", 178, 118, true}, {GuideAction::Cancel, 2, "ｷｬﾝｾﾙ", 120, 118, false}},
     {{Brightness, 16, 24}}},
    {GuideStep::Step2_3, 174, "手順2-3", "手順2.3 次の面を入力します",
     "　他にも周期的に並んでいるものがあれば繰返し入力します\n\n\n\n入力を終えたら次の手順へを押してください",
     235, 139, 78, 22, 151, 90, GuideStep::Step3_1, GuideExample::None,
     {{GuideAction::Next, 1042, "次の手順へ", 178, 118, true}, {GuideAction::Cancel, 2, "ｷｬﾝｾﾙ", 120, 118, false}},
     {{PeriodicRectangles, 16, 24}, {Brightness, 46, 24}}},
    {GuideStep::Step3_1, 175, "手順3-1", "手順3.1 凹凸部分を入力します",
     "　今まで入力した壁面の中に単独で存在する窓、開口部、出窓などがあれば全て入力します\n"
     "\n"
     "( 左の図と同じものをツールバーから探しクリックして輪郭を入力します )\n"
     "\n"
     "入力できたら次へを押してください",
     235, 139, 48, 22, 181, 73, GuideStep::Step3_2, GuideExample::LoneParts,
     {{GuideAction::Next, 1043, "次へ", 178, 118, true},
      {GuideAction::Cancel, 2, "ｷｬﾝｾﾙ", 120, 118, false},
      {GuideAction::ShowExample, 1047, "入力例の表示", 18, 97, false}},
     {{Rectangle, 16, 24}}},
    {GuideStep::Step3_2, 176, "手順3-2", "手順3.2 面の種類を選択します",
     "入力した面をクリックして選択します\n"
     "\n"
     "　その面は出窓のような凸部分ですか、それとも窓、開口部のような凹部分ですか\n"
     "\n"
     "凸部分ならツールバーから凸を探しクリックしてください\n"
     "凹部分ならツールバーから凹を探しクリックしてください\n"
     "\n"
     "入力できたら次へを押してください",
     235, 139, 48, 22, 181, 90, GuideStep::Step3_3, GuideExample::None,
     {{GuideAction::Next, 1044, "次へ", 178, 118, true}, {GuideAction::Cancel, 2, "ｷｬﾝｾﾙ", 120, 118, false}},
     {{Convex, 16, 24}, {Concave, 16, 56}}},
    {GuideStep::Step3_3, 181, "手順3-3", "手順3.3 次の面を入力します",
     "　他にも単独で存在する窓、開口部、出窓などがあれば繰返し入力します\n"
     "\n"
     "\n"
     "\n"
     "入力を終えたら次の手順へを押してください",
     235, 139, 78, 22, 151, 90, GuideStep::Step4_1, GuideExample::None,
     {{GuideAction::Next, 1046, "次の手順へ", 178, 118, true}, {GuideAction::Cancel, 2, "ｷｬﾝｾﾙ", 120, 118, false}},
     {{Rectangle, 16, 24},
      {Convex, 16, 56},
      {Concave, 46, 56}}},
    {GuideStep::Step4_1, 182, "手順4-1", "手順4.1 入力した建物を登録します",
     "　一通り面の入力を終えましたので登録します\n"
     "\n"
     "( 左の図と同じものをツールバーから探しクリックすると\n"
     "登録名を入力するダイアログが表示されますが、今回は\n"
     "あらかじめ入力されている登録名を変更せずにOKボタンを押してください。 )\n"
     "\n"
     "　結果を表示するためには登録したものが二つ必要です。二つ目の建物を入力するには建造物入力ボ"
     "タンを押してください。\n"
     "\n"
     "二つ目の建物を登録済みなら結果表示を押してください",
     235, 151, 48, 22, 181, 104, GuideStep::Step4_2, GuideExample::None,
     {{GuideAction::BuildingInput, 1048, "建造物入力", 125, 130, true},
      {GuideAction::ShowResult, 1049, "結果表示", 178, 130, false},
      {GuideAction::Cancel, 2, "ｷｬﾝｾﾙ", 68, 130, false}},
     {{RegisterAll, 16, 24}}},
    {GuideStep::DesignChange, 192, "デザインの変更", "手順4b デザインの変更をします",
     "これまで入力したものに変更します\n"
     "\n"
     "( 新たな図を付け加えたり、変形したり、明度を変化させたり、あるいは削除したりしてデザインの"
     "変更を行います。 )\n"
     "\n"
     "\n"
     "変更したら次へを押してください。",
     203, 143, 8, 22, 187, 96, GuideStep::Step4_1, GuideExample::None,
     {{GuideAction::Next, 1065, "次へ", 146, 122, true}, {GuideAction::Cancel, 2, "ｷｬﾝｾﾙ", 82, 122, false}},
     {}},
    {GuideStep::Step4_2, 191, "手順4-2", "手順4.2 結果を表示します",
     "全ての入力を終えました。結果を表示します\n"
     "\n"
     "( 左の図と同じものをツールバーから探しクリック\n"
     "します。結果表示画面が現れたら左上に登録名を選択する欄が二つあることを確認し、三角をクリッ"
     "クして登録名を選び、となりにある表示ボタンを押します。 )\n"
     "\n"
     "\n"
     "\n"
     "おつかれさまでした。これで全工程を終了しました\n"
     "\n"
     "( 完了ボタンを押して入力支援を終了します )",
     234, 175, 48, 22, 180, 128, GuideStep::Step4_2, GuideExample::None,
     {{GuideAction::Finish, 1064, "完了", 177, 154, false}},
     {{Result, 16, 24}}},
};
// clang-format on

} // namespace

// The numbers inside a row depend on each other, so a changed box needs its neighbours checked. In
// Step1_2 the text starts at 22 and is 73 high, ending at 95, just above the example button at 97;
// that button is 14 high and ends at 111, above the bottom buttons at 118. Step1_1 has no example
// button, so its text may be 90 high and end at 112. With two picture columns the text moves from
// 48 to 78 and narrows from 181 to 151, which keeps its right edge at 229.
const GuideStepInfo& StepInfo(GuideStep step)
{
    // The enumerator's value is the index, not the number in its name: Step1_7 is 5, because no
    // step stands between it and Step1_5, and DesignChange is 13. The index is not checked, so
    // `step` must be one of the enumerators. The reference points into static storage and stays
    // valid for the whole run of the program.
    return kSteps[static_cast<std::size_t>(step)];
}

// Gives the rows in enumeration order, for code that visits them all. Each row has room for four
// buttons and four pictures, and the places it leaves out are zero-initialised, so a walker has to
// skip buttons whose action is None. DesignChange, for example, fills two button places and no
// picture place. A successor is set even where no Next button uses it: Step4_2 names itself, so
// following successors without looking at the buttons would never end.
std::span<const GuideStepInfo> GuideSteps()
{
    // The array converts to a span over all its rows without copying them, so the view shares the
    // rows StepInfo returns.
    return kSteps;
}

// The table is indexed by the enumeration: each row must stand at its own step's place.
static_assert([] {
    // Runs at compile time, so a misplaced row stops the build instead of showing the wrong step.
    // If the last two rows were swapped, index 13 would hold Step4_2, whose value is 14, and the
    // check would fail.
    for (std::size_t i = 0; i < std::size(kSteps); ++i)
        if (static_cast<std::size_t>(kSteps[i].step) != i)
            return false;
    // The loop alone would accept a table whose last row is missing, since the remaining rows
    // still match. The count catches that: Step4_2 is 14, so 15 rows are required. This relies on
    // Step4_2 being the last enumerator; a step added behind it must be named here instead.
    return std::size(kSteps) == static_cast<std::size_t>(GuideStep::Step4_2) + 1;
}());

} // namespace quorvel::gui
