#pragma once

#include "gui/attributes/attribute_command.h"

namespace quorvel::gui {

// "傾斜入力": asks the vertical tilt, then the horizontal one, and gives every selected figure both.
// Dismissing the first dialog ends the command before the second opens; dismissing the second
// changes nothing either.
class CTiltCommand final : public CAttributeCommand {
public:
    explicit CTiltCommand(ToolEnvironment& env) : CAttributeCommand(env) {}
    int Start() override;
};

} // namespace quorvel::gui
