#pragma once

#include "gui/attributes/attribute_command.h"

namespace quorvel::gui {

// "凹部入力": the kind of concave part, then the shape of its top. Each answer is written as soon as
// it is given: dismissing the first dialog ends the command with nothing changed, dismissing the
// second keeps the kind just written and leaves the top shape as it was.
class CConcaveCommand final : public CAttributeCommand {
public:
    explicit CConcaveCommand(ToolEnvironment& env) : CAttributeCommand(env) {}
    int Start() override;
};

} // namespace quorvel::gui
