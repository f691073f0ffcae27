#include "gui/tools/move_tool.h"

#include "core/model/int_arith.h"
#include "gui/tools/selection.h"
#include "gui/tools/tool_environment.h"

namespace quorvel::gui {

int CMoveTool::OnLButtonDown(const Point& point)
{
    if (g_selection.empty())
        return 1;
    if (m_nState == kMoving)
        return 1;
    m_ptStart = point;
    m_ptLast = point;
    m_nState = kMoving;
    return 0;
}

int CMoveTool::OnMouseMove(const Point& point)
{
    if (g_selection.empty())
        return 1;
    if (m_nState == kMoving) {
        const int32_t dx = WrapSub(point.x, m_ptLast.x);
        const int32_t dy = WrapSub(point.y, m_ptLast.y);
        for (NSobject* figure : g_selection)
            figure->MoveBy(dx, dy);
        if (dx != 0 || dy != 0)
            m_env.DocumentEdited();
        m_env.Redraw();
    }
    m_ptLast = point;
    return 0;
}

int CMoveTool::OnEvent(const std::string& event)
{
    if (event != kEventEsc)
        return 0;
    if (m_nState == kMoving)
        OnMouseMove(m_ptStart);
    return 1;
}

} // namespace quorvel::gui
