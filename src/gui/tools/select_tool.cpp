#include "gui/tools/select_tool.h"

#include "core/document/kuoberu_doc.h"
#include "gui/tools/selection.h"
#include "gui/tools/tool_environment.h"

namespace quorvel::gui {

int CSelectTool::OnLButtonDown(const Point& point)
{
    if (m_nState == kGrabbed) {
        // The handle stays where it was dragged; nothing to redraw.
        if (NSobject* figure = GrippedFigure())
            figure->ReleaseHandle();
        m_nState = kIdle;
        return 0;
    }
    const int32_t grip = FindGrip(point);
    if (grip >= 0) {
        m_nGrip = grip;
        m_ptLast = point;
        m_nState = kGrabbed;
    } else if (PickAt(point)) {
        m_env.Redraw();
    }
    return 0;
}

int CSelectTool::OnMouseMove(const Point& point)
{
    if (m_nState != kGrabbed)
        return 0;
    if (NSobject* figure = GrippedFigure()) {
        figure->DragHandle(point.x, point.y);
        m_env.DocumentEdited();
        m_env.Redraw();
    }
    return 0;
}

int CSelectTool::OnEvent(const std::string& event)
{
    if (event == kEventSelectAll)
        SelectAll();
    if (event == kEventEsc) {
        if (m_nState == kIdle) {
            ClearSelection();
            m_env.Redraw();
        } else if (GrippedFigure() != nullptr) {
            const Point grabbedAt = m_ptLast;
            OnMouseMove(grabbedAt);
            OnLButtonDown(grabbedAt);
        }
    }
    if (event == kEventDel)
        DeleteSelection();
    return 0;
}

bool CSelectTool::PickAt(const Point& point)
{
    const CKuoberuDoc& doc = m_env.Document();
    NSobject* best = nullptr;
    int32_t bestArea = 0;
    for (const auto& figure : doc.GetFigures()) {
        if (!figure->HitTest(point.x, point.y))
            continue;
        const int32_t area = figure->GetArea(0);
        // Strictly smaller only: on equal areas the earlier figure stays chosen.
        if (best == nullptr || area < bestArea) {
            best = figure.get();
            bestArea = area;
        }
    }
    if (best == nullptr)
        return false;
    AddToSelection(best);
    best->SetSelected(true);
    return true;
}

int32_t CSelectTool::FindGrip(const Point& point)
{
    for (std::size_t i = 0; i < g_selection.size(); ++i) {
        if (g_selection[i]->HitHandle(point.x, point.y) != nullptr)
            return static_cast<int32_t>(i);
    }
    return -1;
}

NSobject* CSelectTool::GrippedFigure()
{
    if (m_nGrip < 0 || static_cast<std::size_t>(m_nGrip) >= g_selection.size()) {
        m_nState = kIdle;
        return nullptr;
    }
    return g_selection[static_cast<std::size_t>(m_nGrip)];
}

void CSelectTool::SelectAll()
{
    // A drag in progress goes on with the same figure, wherever the new order puts it.
    const NSobject* gripped = m_nState == kGrabbed ? GrippedFigure() : nullptr;
    ClearSelection();
    for (const auto& figure : m_env.Document().GetFigures()) {
        if (figure.get() == gripped)
            m_nGrip = static_cast<int32_t>(g_selection.size());
        g_selection.push_back(figure.get());
        figure->SetSelected(true);
    }
    m_env.Redraw();
}

void CSelectTool::DeleteSelection()
{
    // The grabbed figure goes too, so a drag in progress ends here.
    m_nState = kIdle;
    m_nGrip = -1;
    CKuoberuDoc& doc = m_env.Document();
    // Taken out of the selection as a whole, then deleted first to last: the same as taking the
    // first one out at a time, without shifting the list once per figure.
    SelectionList doomed;
    doomed.swap(g_selection);
    for (NSobject* figure : doomed)
        doc.RemoveFigure(figure);
    if (!doomed.empty())
        m_env.DocumentEdited();
    m_env.Redraw();
}

} // namespace quorvel::gui
