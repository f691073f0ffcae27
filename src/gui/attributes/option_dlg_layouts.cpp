// The six option dialogs: captions, prompts, buttons and their values, sizes in dialog units.
#include "gui/attributes/option_dlg.h"

namespace quorvel::gui {

namespace {

// Five choices shown by picture alone, with values 1 to 5 and consecutive control numbers.
// Pictures(1013, "brightness") gives value 3 the control number 1015 and the picture
// ":/attributes/brightness-3.svg". The empty text makes COptionDlg use the narrow button and build
// the accessible name from unlabelledName.
std::vector<OptionChoice> Pictures(int firstId, const QString& stem)
{
    std::vector<OptionChoice> choices;
    for (int value = 1; value <= 5; ++value)
        choices.push_back(
            {firstId + value - 1, value, QString(), QStringLiteral(":/attributes/%1-%2.svg").arg(stem).arg(value)});
    return choices;
}

OptionDialogLayout BrightnessLayout()
{
    // These lists fill OptionDialogLayout by position. After the choices come the OK number, OK
    // enabled at start, close box, picture width and height, and the word for unlabelled choices;
    // reordering the struct's members means reordering every list here.
    return {QStringLiteral("明度入力"), 154, 222,
        QStringLiteral("　面の明度を入力します。以下の明度見本の中から近いものを選択してください"), 28,
        Pictures(1013, QStringLiteral("brightness")), 1018, false, false, 40, 22, QStringLiteral("明度")};
}

// Here 0 is a real answer, "no recess line", so a Value() of 0 does not by itself mean that
// nothing was chosen.
OptionDialogLayout RecessLayout()
{
    return {QStringLiteral("直角の凹み入力"), 182, 165,
        QStringLiteral("選択した面の縁のラインは直角の凹みをなしていますか"), 18,
        {
            {1002, 0, QStringLiteral("直角の凹みのラインなし"), {}},
            {1003, 1, QStringLiteral("辺の一つが直角の凹みのライン"), {}},
            {1004, 2, QStringLiteral("辺の二つが直角の凹みライン"), {}},
            {1005, 3, QStringLiteral("辺の三つが直角の凹みのライン"), {}},
            {1006, 4, QStringLiteral("辺の四つが直角の凹みのライン"), {}},
        },
        1021, false, false, 0, 0, {}};
}

// Control 1002 stands for 1 here but for 0 in the recess dialog, so the value cannot be derived
// from the control number.
OptionDialogLayout ConcaveLayout()
{
    return {QStringLiteral("凹部入力"), 134, 179, QStringLiteral("凹部分がどのようなものか選んでください"), 18,
        {
            {1002, 1, QStringLiteral("周囲の壁よりやや明るい"), {}},
            {1003, 2, QStringLiteral("周囲の壁と同一色"), {}},
            {1004, 3, QStringLiteral("周囲の壁よりやや暗い"), {}},
            {1005, 4, QStringLiteral("周囲の壁より非常に暗い"), {}},
            {1006, 5, QStringLiteral("完全な穴ないし開口部"), {}},
        },
        1025, false, false, 0, 0, {}};
}

// The one layout whose choices have both text and picture. Its two rows get (104 - 6 - 4) / 2 = 47
// units each, enough for the 40-unit pictures.
OptionDialogLayout TopShapeLayout()
{
    return {QStringLiteral("凹部の上部形状"), 187, 169,
        QStringLiteral(
            "窓や開口部（凹部）の形状は直角ですか、それともアーチなどのように上部に直角部分をもたない形状ですか？"),
        28,
        {
            {1002, 0, QStringLiteral("上部に直角を持つ形状"), QStringLiteral(":/attributes/top-shape-square.svg")},
            {1003, 1, QStringLiteral("上部に直角を持たない形状"), QStringLiteral(":/attributes/top-shape-arch.svg")},
        },
        1026, false, true, 40, 40, {}};
}

// The scale is not the concave one: the wall's own colour is 3 here and 2 there, so the two kinds
// cannot be compared by number.
OptionDialogLayout ConvexLayout()
{
    return {QStringLiteral("凸部入力"), 139, 165, QStringLiteral("凸部分がどのようなものか選んでください"), 18,
        {
            {1002, 1, QStringLiteral("周囲の壁より非常に明るい"), {}},
            {1003, 2, QStringLiteral("周囲の壁よりやや明るい"), {}},
            {1004, 3, QStringLiteral("周囲の壁と同一色"), {}},
            {1005, 4, QStringLiteral("周囲の壁よりやや暗い"), {}},
            {1006, 5, QStringLiteral("周囲の壁より非常に暗い"), {}},
        },
        1024, false, false, 0, 0, {}};
}

// OK is enabled from the start here, so the check for a chosen button in COptionDlg::accept is
// what stops an unanswered dialog from being accepted.
OptionDialogLayout CurvatureLayout()
{
    return {QStringLiteral("湾曲設定"), 206, 282, QStringLiteral("湾曲した曲面に最も近いものを選んでください。"), 10,
        Pictures(1002, QStringLiteral("curvature")), 1, true, true, 56, 32, QStringLiteral("湾曲")};
}

} // namespace

// The layout is a temporary. COptionDlg uses it only during construction and keeps no reference to
// it.
CBrightnessDlg::CBrightnessDlg(QWidget* parent) : COptionDlg(BrightnessLayout(), parent)
{}

void CBrightnessDlg::accept()
{
    // OK is enabled only by a choice; should it ever close with none, the lightest sample stands.
    if (Value() == 0)
        SetValue(1);
    COptionDlg::accept();
}

CRecessDlg::CRecessDlg(QWidget* parent) : COptionDlg(RecessLayout(), parent)
{}
CConcaveDlg::CConcaveDlg(QWidget* parent) : COptionDlg(ConcaveLayout(), parent)
{}
CTopShapeDlg::CTopShapeDlg(QWidget* parent) : COptionDlg(TopShapeLayout(), parent)
{}
CConvexDlg::CConvexDlg(QWidget* parent) : COptionDlg(ConvexLayout(), parent)
{}
CCurvatureDlg::CCurvatureDlg(QWidget* parent) : COptionDlg(CurvatureLayout(), parent)
{}

} // namespace quorvel::gui
