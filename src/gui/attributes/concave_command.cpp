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
    // The kind stands even when the shape of the top is not given; both answers are one undo step.
    const std::optional<int> topShape = m_env.Prompts().AskOption(OptionDialog::TopShape);
    ApplyToSelection(EditKind::Concave, [&](NSobject& figure) {
        figure.SetConcaveKind(*kind);
        if (topShape)
            figure.SetTopShape(*topShape);
    });
    return kToolFinished;
}

} // namespace quorvel::gui
