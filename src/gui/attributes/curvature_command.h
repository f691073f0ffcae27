#pragma once

#include <QString>

#include "gui/attributes/attribute_command.h"

namespace quorvel::gui {

// Told once when periodic groups are among the selected figures; they are never curved.
inline const QString kCurvatureSkipsGroupsMessage = QStringLiteral(
    "湾曲の設定に、周期的に並ぶグループを使用することは\nできないためこれ以外の図に対して湾曲の設定が実行されます。");

// "湾曲部入力": the curvature sample, written into every selected figure but the periodic groups,
// whose outline turns cyan; the view is redrawn at once so the cyan shows.
class CCurvatureCommand final : public CAttributeCommand {
public:
    explicit CCurvatureCommand(ToolEnvironment& env) : CAttributeCommand(env) {}
    int Start() override;
};

} // namespace quorvel::gui
