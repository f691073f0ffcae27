#include "gui/evaluation/result_command.h"

#include "core/document/kuoberu_doc.h"
#include "gui/evaluation/land_price_result_dlg.h"
#include "gui/tools/tool_environment.h"
#include "gui/tools/tool_prompts.h"

namespace quorvel::gui {

int CResultCommand::Start()
{
    const CKuoberuDoc& doc = m_env.Document();
    if (doc.GetRegisteredCount() < 2) {
        m_env.Prompts().ShowFewBuildingsNotice();
        return kToolFinished;
    }
    // The window owns itself from here on: it is deleted when it closes.
    auto* window = new CLandPriceResultDlg(m_env.WindowOwner());
    ToolEnvironment& env = m_env;
    window->SetReportSource(&m_env.Prompts(), [&env] { return env.Backdrop(); });
    window->FillBuildings(doc.GetRegistered());
    window->show();
    return kToolFinished;
}

} // namespace quorvel::gui
