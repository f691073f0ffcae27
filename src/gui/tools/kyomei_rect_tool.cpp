#include "gui/tools/kyomei_rect_tool.h"

#include "core/model/ns_kyomei_rect.h"
#include "gui/tools/tool_environment.h"
#include "gui/tools/tool_prompts.h"

namespace quorvel::gui {

int CKyomeiRectTool::Start()
{
    // However the dialog was closed: dismissing it keeps its initial count.
    m_nCount = m_env.Prompts().AskCount();
    return kToolContinues;
}

std::unique_ptr<NSobject> CKyomeiRectTool::MakeFigure(const Point& first, const Point& second)
{
    auto figure = std::make_unique<NSKyomeiRect>();
    figure->SetCount(m_nCount);
    figure->SetBounds(first.x, first.y, second.x, second.y);
    return figure;
}

} // namespace quorvel::gui
