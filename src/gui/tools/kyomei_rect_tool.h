#pragma once

#include <cstdint>

#include "gui/tools/rect_tool_base.h"

namespace quorvel::gui {

// Draws one periodic group (NSKyomeiRect): asks for the element count when started, then the
// rectangle drawn becomes the group's first, left-most element.
class CKyomeiRectTool : public CRectToolBase {
public:
    explicit CKyomeiRectTool(ToolEnvironment& env) : CRectToolBase(env) {}

    int Start() override;

    int32_t GetCount() const { return m_nCount; }

protected:
    std::unique_ptr<NSobject> MakeFigure(const Point& first, const Point& second) override;

private:
    int32_t m_nCount = 0;
};

} // namespace quorvel::gui
