/*
 * Refuses with a notice when fewer than two buildings are registered, and otherwise passes the
 * document's list and the prompts on to the comparison windows.
 */
#include "gui/evaluation/result_command.h"

#include "core/document/kuoberu_doc.h"
#include "gui/evaluation/comparison_windows.h"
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
    m_comparisons.Open(doc.GetRegistered(), m_env.Prompts());
    return kToolFinished;
}

} // namespace quorvel::gui
