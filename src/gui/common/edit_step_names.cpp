/*
 * Maps each kind of undo step to the Japanese name shown to the user. Several names repeat the
 * command's menu text, as for brightness and tilt, while creation steps say that something was
 * made. Dragging a handle and nudging with the arrow keys are named here although the command
 * table has no entry for them.
 */
#include "gui/common/edit_step_names.h"

namespace quorvel::gui {

QString EditStepName(EditKind kind)
{
    switch (kind) {
    case EditKind::CreateRect:
        return QStringLiteral("長方形の作成");
    case EditKind::CreateRow:
        return QStringLiteral("周期的に並ぶ長方形の作成");
    case EditKind::HandleDrag:
        return QStringLiteral("形の変更");
    case EditKind::Move:
        return QStringLiteral("移動");
    case EditKind::Delete:
        return QStringLiteral("削除");
    case EditKind::Brightness:
        return QStringLiteral("明度入力");
    case EditKind::Tilt:
        return QStringLiteral("傾斜入力");
    case EditKind::Recess:
        return QStringLiteral("直角凹み入力");
    case EditKind::Concave:
        return QStringLiteral("凹部入力");
    case EditKind::Convex:
        return QStringLiteral("凸部入力");
    case EditKind::Curvature:
        return QStringLiteral("湾曲部入力");
    case EditKind::Register:
        return QStringLiteral("登録");
    case EditKind::Paste:
        return QStringLiteral("貼り付け");
    case EditKind::Cut:
        return QStringLiteral("切り取り");
    case EditKind::Nudge:
        return QStringLiteral("矢印キーによる移動");
    case EditKind::RecomputeAll:
        return QStringLiteral("すべて再計算");
    case EditKind::OpenImage:
        return QStringLiteral("画像を開く");
    case EditKind::CameraSettings:
        return QStringLiteral("カメラ設定");
    }
    // Reached only by a value without a case above; the result is a null string.
    return {};
}

} // namespace quorvel::gui
