/*
 * Has the document re-evaluate its registered buildings, then turns the positions it reports back
 * as kept into a message listing their names.
 */
#include "gui/evaluation/recompute_command.h"

#include <QStringList>

#include "core/document/kuoberu_doc.h"
#include "gui/tools/tool_environment.h"
#include "gui/tools/tool_prompts.h"

namespace quorvel::gui {

int CRecomputeCommand::Start()
{
    CKuoberuDoc& doc = m_env.Document();
    if (doc.GetRegisteredCount() == 0) {
        m_env.Prompts().ShowMessage(kNothingToRecomputeMessage);
        return kToolFinished;
    }
    std::vector<std::size_t> kept;
    doc.RecomputeRegistered(&kept);
    if (!kept.empty()) {
        QStringList names;
        // A kept position is an index into GetRegistered(), looked up after the recomputation, so
        // names follow the document's list order as reported.
        for (std::size_t position : kept)
            names << QString::fromStdString(doc.GetRegistered()[position]->GetNameUtf8());
        m_env.Prompts().ShowMessage(kKeptAsStoredMessage + QStringLiteral("\n") + names.join(QStringLiteral("\n")));
    }
    return kToolFinished;
}

} // namespace quorvel::gui
