#include "gui/tools/select_tool.h"

#include "core/document/kuoberu_doc.h"
#include "gui/tools/selection.h"
#include "gui/tools/tool_environment.h"

namespace quorvel::gui {

int CSelectTool::OnLButtonDown(const Point& point)
{
    if (m_nState == kGrabbed) {
        // The handle stays where it was dragged; nothing to redraw.
        LetGo();
        return kToolContinues;
    }
    const int32_t grip = FindGrip(point);
    if (grip >= 0) {
        m_nGrip = grip;
        m_nState = kGrabbed;
        m_drag.emplace(SelectionList{GrippedFigure()});
    } else if (PickAt(point)) {
        m_env.Redraw();
    }
    return kToolContinues;
}

int CSelectTool::OnMouseMove(const Point& point)
{
    if (m_nState != kGrabbed)
        return kToolContinues;
    if (NSobject* figure = GrippedFigure()) {
        figure->DragHandle(point.x, point.y);
        m_env.Redraw();
    }
    return kToolContinues;
}

int CSelectTool::OnEvent(const std::string& event)
{
    if (event == kEventSelectAll)
        SelectAll();
    if (event == kEventEsc) {
        if (m_nState == kIdle) {
            ClearSelection(m_env.Selection());
            m_env.Redraw();
        } else {
            CancelDrag();
        }
    }
    if (event == kEventDel)
        DeleteSelection();
    return kToolContinues;
}

void CSelectTool::LetGo()
{
    if (NSobject* figure = GrippedFigure())
        figure->ReleaseHandle();
    m_nState = kIdle;
    if (m_drag)
        m_drag->Finish(m_env.Document().History(), EditKind::HandleDrag);
    m_drag.reset();
}

void CSelectTool::CancelDrag()
{
    if (GrippedFigure() != nullptr && m_drag) {
        m_drag->Cancel();
        m_env.Redraw();
    }
    m_nState = kIdle;
    m_drag.reset();
}

bool CSelectTool::PickAt(const Point& point)
{
    const CKuoberuDoc& doc = m_env.Document();
    NSobject* best = nullptr;
    int32_t bestArea = 0;
    for (const auto& figure : doc.GetFigures()) {
        if (!figure->HitTest(point.x, point.y))
            continue;
        const int32_t area = figure->GetArea(kElementArea);
        // Strictly smaller only: on equal areas the earlier figure stays chosen.
        if (best == nullptr || area < bestArea) {
            best = figure.get();
            bestArea = area;
        }
    }
    if (best == nullptr)
        return false;
    AddToSelection(m_env.Selection(), best);
    return true;
}

int32_t CSelectTool::FindGrip(const Point& point)
{
    const SelectionList& selection = m_env.Selection();
    for (std::size_t i = 0; i < selection.size(); ++i) {
        if (selection[i]->HitHandleAtZoom(point.x, point.y, m_env.Zoom()) != nullptr)
            return static_cast<int32_t>(i);
    }
    return -1;
}

NSobject* CSelectTool::GrippedFigure()
{
    const SelectionList& selection = m_env.Selection();
    if (m_nGrip < 0 || static_cast<std::size_t>(m_nGrip) >= selection.size()) {
        m_nState = kIdle;
        m_drag.reset();
        return nullptr;
    }
    return selection[static_cast<std::size_t>(m_nGrip)];
}

void CSelectTool::SelectAll()
{
    // A drag in progress goes on with the same figure, wherever the new order puts it.
    const NSobject* gripped = m_nState == kGrabbed ? GrippedFigure() : nullptr;
    SelectionList& selection = m_env.Selection();
    ClearSelection(selection);
    for (const auto& figure : m_env.Document().GetFigures()) {
        if (figure.get() == gripped)
            m_nGrip = static_cast<int32_t>(selection.size());
        selection.push_back(figure.get());
        figure->SetSelected(true);
    }
    m_env.Redraw();
}

void CSelectTool::DeleteSelection()
{
    // The grabbed figure may go too: a drag in progress is let go first, as the second click would,
    // so that undoing the delete brings back the shape the history recorded.
    if (m_nState == kGrabbed)
        LetGo();
    m_nGrip = -1;
    CKuoberuDoc& doc = m_env.Document();
    // Taken out of the selection as a whole, then out of the document in one pass: the same as
    // taking the first one out at a time, without shifting the list once per figure. The undo step
    // keeps them.
    SelectionList doomed;
    doomed.swap(m_env.Selection());
    doc.History().RemoveFigures(EditKind::Delete, doomed);
    m_env.Redraw();
}

bool CSelectTool::Nudge(int32_t dx, int32_t dy)
{
    SelectionList& selection = m_env.Selection();
    if (m_nState == kGrabbed || selection.empty())
        return false;
    GeometryEdit edit(selection);
    for (NSobject* figure : selection)
        figure->MoveBy(dx, dy);
    edit.Finish(m_env.Document().History(), EditKind::Nudge, true);
    m_env.Redraw();
    return true;
}

} // namespace quorvel::gui
