#include "tools/tool_factory.h"

#include "tools/kyomei_rect_tool.h"
#include "tools/move_tool.h"
#include "tools/rect_tool.h"
#include "tools/select_tool.h"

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
