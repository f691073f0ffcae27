/*
 * Asks for two angles and writes both into the selected figures as one edit.
 */
#include "gui/attributes/tilt_command.h"

#include "core/model/ns_object.h"
#include "gui/tools/tool_environment.h"

namespace quorvel::gui {

int CTiltCommand::Start()
{
    if (NothingSelected())
        return kToolFinished;
    const std::optional<float> vertical = m_env.Prompts().AskTilt(TiltDialog::Vertical);
    if (!vertical)
        return kToolFinished;
    const std::optional<float> horizontal = m_env.Prompts().AskTilt(TiltDialog::Horizontal);
    if (!horizontal)
        return kToolFinished;
    // Both setters share one call so that a single undo takes back both angles; two calls would
    // record two edits.
    ApplyToSelection(EditKind::Tilt, [&](NSobject& figure) {
        figure.SetVerticalTilt(*vertical);
        figure.SetHorizontalTilt(*horizontal);
    });
    return kToolFinished;
}

} // namespace quorvel::gui
