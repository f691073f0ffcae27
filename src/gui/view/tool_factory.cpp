/*
 * Installs tools and commands in the slot that holds the view's current tool. Each operation only
 * names a concrete class; Replace ends the old tool, deletes it and builds the new one on the
 * shared environment. The concrete types are needed only here, so callers of the factory can do
 * with CTool.
 */
#include "gui/view/tool_factory.h"

#include "gui/attributes/concave_command.h"
#include "gui/attributes/curvature_command.h"
#include "gui/attributes/option_commands.h"
#include "gui/attributes/register_command.h"
#include "gui/attributes/tilt_command.h"
#include "gui/evaluation/recompute_command.h"
#include "gui/evaluation/result_command.h"
#include "gui/tools/kyomei_rect_tool.h"
#include "gui/tools/move_tool.h"
#include "gui/tools/rect_tool.h"
#include "gui/tools/select_tool.h"

namespace quorvel::gui {

void CToolFactory::MakeSelectTool(std::unique_ptr<CTool>& current) const
{
    Replace<CSelectTool>(current);
}

void CToolFactory::MakeRectTool(std::unique_ptr<CTool>& current) const
{
    Replace<CRectTool>(current);
}

void CToolFactory::MakeKyomeiRectTool(std::unique_ptr<CTool>& current) const
{
    Replace<CKyomeiRectTool>(current);
}

void CToolFactory::MakeMoveTool(std::unique_ptr<CTool>& current) const
{
    Replace<CMoveTool>(current);
}

// From here on a command takes the slot just as a tool does, so the tool that was there is gone
// afterwards: to have it back, it must be made anew.
void CToolFactory::MakeBrightnessCommand(std::unique_ptr<CTool>& current) const
{
    Replace<CBrightnessCommand>(current);
}

void CToolFactory::MakeTiltCommand(std::unique_ptr<CTool>& current) const
{
    Replace<CTiltCommand>(current);
}

void CToolFactory::MakeRecessCommand(std::unique_ptr<CTool>& current) const
{
    Replace<CRecessCommand>(current);
}

void CToolFactory::MakeConcaveCommand(std::unique_ptr<CTool>& current) const
{
    Replace<CConcaveCommand>(current);
}

void CToolFactory::MakeConvexCommand(std::unique_ptr<CTool>& current) const
{
    Replace<CConvexCommand>(current);
}

void CToolFactory::MakeCurvatureCommand(std::unique_ptr<CTool>& current) const
{
    Replace<CCurvatureCommand>(current);
}

void CToolFactory::MakeRegisterCommand(std::unique_ptr<CTool>& current) const
{
    Replace<CRegisterCommand>(current);
}

void CToolFactory::MakeResultCommand(std::unique_ptr<CTool>& current) const
{
    // The windows pass through Replace by reference and reach the constructor after the
    // environment.
    Replace<CResultCommand>(current, m_comparisons);
}

void CToolFactory::MakeRecomputeCommand(std::unique_ptr<CTool>& current) const
{
    // This constructor gets the environment alone, without the comparison windows.
    Replace<CRecomputeCommand>(current);
}

} // namespace quorvel::gui
