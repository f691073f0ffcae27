#pragma once

#include "gui/tools/rect_tool_base.h"

namespace quorvel::gui {

// Draws one plain rectangle (NSRect).
class CRectTool : public CRectToolBase {
public:
    explicit CRectTool(ToolEnvironment& env) : CRectToolBase(env) {}

protected:
    std::unique_ptr<NSobject> MakeFigure(const Point& first, const Point& second) override;
};

} // namespace quorvel::gui
