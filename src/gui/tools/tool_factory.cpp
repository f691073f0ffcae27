/*
 * Ties each kind of tool to its concrete class and passes the caller's slot to the shared Replace
 * template, so callers handle tools only through the CTool interface.
 */
#include "gui/tools/tool_factory.h"

#include "gui/tools/kyomei_rect_tool.h"
#include "gui/tools/move_tool.h"
#include "gui/tools/rect_tool.h"
#include "gui/tools/select_tool.h"

namespace quorvel::gui {

void CToolFactory::MakeSelectTool(std::unique_ptr<CTool>& slot) const
{
    Replace<CSelectTool>(slot);
}

void CToolFactory::MakeRectTool(std::unique_ptr<CTool>& slot) const
{
    Replace<CRectTool>(slot);
}

void CToolFactory::MakeKyomeiRectTool(std::unique_ptr<CTool>& slot) const
{
    Replace<CKyomeiRectTool>(slot);
}

void CToolFactory::MakeMoveTool(std::unique_ptr<CTool>& slot) const
{
    Replace<CMoveTool>(slot);
}

} // namespace quorvel::gui
