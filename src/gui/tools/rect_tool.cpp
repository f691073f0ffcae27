/*
 * Supplies the plain NSRect that CRectToolBase adds to the document after the second click.
 */
#include "gui/tools/rect_tool.h"

#include "core/model/ns_rect.h"

namespace quorvel::gui {

std::unique_ptr<NSobject> CRectTool::MakeFigure(const Point& first, const Point& second)
{
    auto figure = std::make_unique<NSRect>();
    figure->SetBounds(first.x, first.y, second.x, second.y);
    return figure;
}

} // namespace quorvel::gui
