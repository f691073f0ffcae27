#include "gui/view/tool_factory.h"

#include "gui/attributes/concave_command.h"
#include "gui/attributes/curvature_command.h"
#include "gui/attributes/option_commands.h"
#include "gui/attributes/register_command.h"
#include "gui/attributes/tilt_command.h"
#include "gui/evaluation/result_command.h"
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

void CToolFactory::MakeBrightnessCommand(std::unique_ptr<CTool>& slot) const
{
    Replace<CBrightnessCommand>(slot);
}

void CToolFactory::MakeTiltCommand(std::unique_ptr<CTool>& slot) const
{
    Replace<CTiltCommand>(slot);
}

void CToolFactory::MakeRecessCommand(std::unique_ptr<CTool>& slot) const
{
    Replace<CRecessCommand>(slot);
}

void CToolFactory::MakeConcaveCommand(std::unique_ptr<CTool>& slot) const
{
    Replace<CConcaveCommand>(slot);
}

void CToolFactory::MakeConvexCommand(std::unique_ptr<CTool>& slot) const
{
    Replace<CConvexCommand>(slot);
}

void CToolFactory::MakeCurvatureCommand(std::unique_ptr<CTool>& slot) const
{
    Replace<CCurvatureCommand>(slot);
}

void CToolFactory::MakeRegisterCommand(std::unique_ptr<CTool>& slot) const
{
    Replace<CRegisterCommand>(slot);
}

void CToolFactory::MakeResultCommand(std::unique_ptr<CTool>& slot) const
{
    Replace<CResultCommand>(slot, m_comparisons);
}

} // namespace quorvel::gui
