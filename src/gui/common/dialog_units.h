#pragma once

#include "render/dialog_units.h"

namespace quorvel::gui {

// The dialogs' units and font live with the painting that the command-line tool shares, since the
// graph's size is given in them; the dialogs use them under their own names.
using render::DialogFont;
using render::DialogUnits;

} // namespace quorvel::gui
