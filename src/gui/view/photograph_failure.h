#pragma once

#include <QString>

#include "gui/view/photograph_loader.h"

namespace quorvel::gui {

// Why the photograph could not be read, in a sentence for the user: too large (with its size), cut short
// or damaged (with the byte), a kind of file or picture the program does not read, and so on. Empty for
// a load that did not fail or was stopped.
QString PhotographFailureReason(const PhotographLoad& load);

// The program's message for a photograph that could not be read, with the reason beneath it.
QString PhotographFailureMessage(const PhotographLoad& load);

} // namespace quorvel::gui
