#include "gui/attributes/register_command.h"

#include "core/document/kuoberu_doc.h"
#include "core/evaluation/building_name.h"
#include "core/model/cp932.h"
#include "gui/tools/tool_environment.h"

namespace quorvel::gui {

int CRegisterCommand::Start()
{
    CKuoberuDoc& doc = m_env.Document();
    if (doc.GetFigureCount() == 0) {
        m_env.Prompts().ShowMessage(kNothingToRegisterMessage);
        return kToolFinished;
    }
    const QString proposed = QString::fromStdString(ProposedBuildingName(doc.GetRegisteredCount()));
    const std::optional<QString> name = m_env.Prompts().AskRegisterName(proposed);
    if (!name)
        return kToolFinished;
    // The name dialog lets only code page 932 text through; this guards any other answerer.
    const std::optional<std::string> stored = cp932::FromUtf8(name->toStdString());
    if (!stored) {
        m_env.Prompts().ShowMessage(kRegisterNameCharactersMessage);
        return kToolFinished;
    }
    // The building keeps the photograph placed now (the document's Register copies it).
    doc.Register(*stored);
    return kToolFinished;
}

} // namespace quorvel::gui
