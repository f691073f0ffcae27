/*
 * Asks for one curvature value and writes it as one edit into the selected figures that are not
 * rows. Start filters the selection itself, because ApplyToSelection would pass on the whole of
 * it.
 */
#include "gui/attributes/curvature_command.h"

#include "core/document/kuoberu_doc.h"
#include "core/model/ns_kyomei_rect.h"
#include "gui/tools/tool_environment.h"

namespace quorvel::gui {

int CCurvatureCommand::Start()
{
    if (NothingSelected())
        return kToolFinished;
    const std::optional<int> value = m_env.Prompts().AskOption(OptionDialog::Curvature);
    if (!value)
        return kToolFinished;
    bool told = false;
    std::vector<NSobject*> curved;
    for (NSobject* figure : m_env.Selection()) {
        if (IsRow(*figure)) {
            // With three rows selected the message appears at the first one, and the other two are
            // skipped silently.
            if (!told)
                m_env.Prompts().ShowMessage(kCurvatureSkipsGroupsMessage);
            told = true;
            continue;
        }
        curved.push_back(figure);
    }
    // When only rows are selected, no edit reaches the history.
    if (!curved.empty()) {
        m_env.Document().History().ChangeAttributes(
            EditKind::Curvature, curved, [&](NSobject& figure) { figure.SetCurvature(*value); });
    }
    m_env.Redraw();
    return kToolFinished;
}

} // namespace quorvel::gui
