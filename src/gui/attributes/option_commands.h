#pragma once

#include "core/model/ns_object.h"
#include "gui/attributes/attribute_command.h"

namespace quorvel::gui {

// "明度入力": the brightness sample, 1..5.
class CBrightnessCommand final : public COptionCommand {
public:
    explicit CBrightnessCommand(ToolEnvironment& env) :
        COptionCommand(env, OptionDialog::Brightness, &NSobject::SetBrightness)
    {}
};

// "直角凹み入力": how many edges are right-angle recess lines, 0..4.
class CRecessCommand final : public COptionCommand {
public:
    explicit CRecessCommand(ToolEnvironment& env) : COptionCommand(env, OptionDialog::Recess, &NSobject::SetRecessEdges)
    {}
};

// "凸部入力": the kind of convex part, 1..5. The concave kind stays as it is.
class CConvexCommand final : public COptionCommand {
public:
    explicit CConvexCommand(ToolEnvironment& env) : COptionCommand(env, OptionDialog::Convex, &NSobject::SetConvexKind)
    {}
};

} // namespace quorvel::gui
