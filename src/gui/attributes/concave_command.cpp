#include "gui/attributes/concave_command.h"

#include "core/model/ns_object.h"
#include "gui/tools/tool_environment.h"

namespace quorvel::gui {

int CConcaveCommand::Start()
{
    if (NothingSelected())
        return kToolFinished;
    const std::optional<int> kind = m_env.Prompts().AskOption(OptionDialog::Concave);
    if (!kind)
        return kToolFinished;
    ApplyToSelection([&](NSobject& figure) { figure.SetConcaveKind(*kind); });
    const std::optional<int> topShape = m_env.Prompts().AskOption(OptionDialog::TopShape);
    if (topShape)
        ApplyToSelection([&](NSobject& figure) { figure.SetTopShape(*topShape); });
    return kToolFinished;
}

} // namespace quorvel::gui
