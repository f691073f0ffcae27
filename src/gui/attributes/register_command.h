#pragma once

#include <QString>

#include "gui/attributes/attribute_command.h"

namespace quorvel::gui {

inline const QString kNothingToRegisterMessage = QStringLiteral("図形が入力されていないため、登録できません。");
inline const QString kRegisterNameCharactersMessage = QStringLiteral("登録名に使用できない文字が含まれています。");

// "すべて登録": asks a name, proposing "建造物N" with N one more than the buildings registered so
// far, and registers the document's figures under it. It does not look at the selection. Without
// figures it says so instead of asking; Cancel registers nothing; an empty name is registered as it
// is.
class CRegisterCommand final : public CAttributeCommand {
public:
    explicit CRegisterCommand(ToolEnvironment& env) : CAttributeCommand(env) {}
    int Start() override;
};

} // namespace quorvel::gui
