/*
 * Carries the selection along by the difference between successive mouse points. The GeometryEdit
 * made at the first click holds the starting geometry, so the second click or EndInteraction
 * records the whole path as one step, while Esc restores it. That edit lives as long as the moving
 * state does.
 */
#include "gui/tools/move_tool.h"

#include "core/document/kuoberu_doc.h"
#include "core/model/int_arith.h"
#include "gui/tools/selection.h"
#include "gui/tools/tool_environment.h"

namespace quorvel::gui {

int CMoveTool::OnLButtonDown(const Point& point)
{
    if (m_env.Selection().empty())
        return kToolFinished;
    if (m_nState == kMoving) {
        Finish();
        return kToolFinished;
    }
    m_ptStart = point;
    m_ptLast = point;
    m_nState = kMoving;
    m_move.emplace(m_env.Selection());
    return kToolContinues;
}

int CMoveTool::OnMouseMove(const Point& point)
{
    const SelectionList& selection = m_env.Selection();
    if (selection.empty())
        return kToolFinished;
    if (m_nState == kMoving) {
        // Each step is relative to the last point, not to the start: x going 10, 14, 13 moves the
        // figures by 4, then by -1, 3 in all.
        const int32_t dx = WrapSub(point.x, m_ptLast.x);
        const int32_t dy = WrapSub(point.y, m_ptLast.y);
        for (NSobject* figure : selection)
            figure->MoveBy(dx, dy);
        m_env.Redraw();
    }
    m_ptLast = point;
    return kToolContinues;
}

int CMoveTool::OnEvent(const std::string& event)
{
    if (event != kEventEsc)
        return kToolContinues;
    if (m_nState == kMoving && m_move) {
        m_move->Cancel();
        // When the view keeps the tool ("解除" ignores that it finished), the move goes on from
        // where it began, as a new interaction.
        m_ptLast = m_ptStart;
        m_move.emplace(m_env.Selection());
        m_env.Redraw();
    }
    return kToolFinished;
}

void CMoveTool::EndInteraction()
{
    if (m_nState != kMoving)
        return;
    Finish();
    m_env.Redraw();
}

void CMoveTool::Finish()
{
    if (m_move)
        m_move->Finish(m_env.Document().History(), EditKind::Move);
    // Dropped only after recording; the next first click notes the geometry afresh.
    m_move.reset();
    m_nState = kWaiting;
}

} // namespace quorvel::gui
