#pragma once

#include <QString>

#include "core/document/edit_history.h"

namespace quorvel::gui {

// The short name of an undo step, as the status prompts of "元に戻す" and "やり直し" show it.
QString EditStepName(EditKind kind);

} // namespace quorvel::gui
