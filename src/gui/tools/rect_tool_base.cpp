/*
 * Turns two clicks into one new figure. A two-valued state, shared by the click, move and cancel
 * handlers, tells which corner comes next. The subclass picks the figure's type in MakeFigure, and
 * the document's history does the adding.
 */
#include "gui/tools/rect_tool_base.h"

#include "core/document/kuoberu_doc.h"
#include "core/model/ns_kyomei_rect.h"
#include "gui/tools/tool_environment.h"

namespace quorvel::gui {

int CRectToolBase::OnLButtonDown(const Point& point)
{
    if (m_nState == kFirstCorner) {
        m_ptFirst = point;
        m_nState = kSecondCorner;
        return kToolContinues;
    }
    m_nState = kFirstCorner;
    m_env.HideRubberBand();
    std::unique_ptr<NSobject> figure = MakeFigure(m_ptFirst, point);
    // Read the kind before the pointer is moved into the list below, which leaves it null.
    const EditKind kind = IsRow(*figure) ? EditKind::CreateRow : EditKind::CreateRect;
    FigureList made;
    made.push_back(std::move(figure));
    m_env.Document().History().AddFigures(kind, std::move(made));
    m_env.Redraw();
    return kToolFinished;
}

int CRectToolBase::OnMouseMove(const Point& point)
{
    if (m_nState == kSecondCorner) {
        // The mouse may be left of or above the first corner: x from 50 to 20 becomes 20 to 50.
        Rect band{m_ptFirst.x, m_ptFirst.y, point.x, point.y};
        band.Normalize();
        m_env.ShowRubberBand(band);
    }
    return kToolContinues;
}

int CRectToolBase::OnEvent(const std::string& event)
{
    if (event != kEventEsc)
        return kToolContinues;
    EndInteraction();
    return kToolFinished;
}

void CRectToolBase::EndInteraction()
{
    if (m_nState == kSecondCorner) {
        m_nState = kFirstCorner;
        m_env.HideRubberBand();
    }
}

} // namespace quorvel::gui
