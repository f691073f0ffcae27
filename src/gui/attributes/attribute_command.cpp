#include "gui/attributes/attribute_command.h"

#include "core/model/ns_object.h"
#include "gui/tools/tool_environment.h"

namespace quorvel::gui {

bool CAttributeCommand::NothingSelected() const
{
    return m_env.Selection().empty();
}

void CAttributeCommand::ApplyToSelection(const std::function<void(NSobject&)>& set)
{
    for (NSobject* figure : m_env.Selection())
        set(*figure);
    m_env.DocumentEdited();
}

int COptionCommand::Start()
{
    if (NothingSelected())
        return kToolFinished;
    const std::optional<int> answer = m_env.Prompts().AskOption(m_dialog);
    if (!answer)
        return kToolFinished;
    const int32_t value = *answer;
    ApplyToSelection([this, value](NSobject& figure) { (figure.*m_set)(value); });
    return kToolFinished;
}

} // namespace quorvel::gui
