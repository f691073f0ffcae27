#pragma once

#include <vector>

#include <QRect>

#include "gui/common/command_id.h"

class QWidget;

namespace quorvel::gui {

// Where a window shows a command, in screen coordinates, for whatever must not hide it. A command's
// action carries its number as its data (ToInt), as the main window's actions do. Only what is
// shown counts: a hidden tool bar or an item without a button has no place.

// Each visible tool-bar button of the command.
std::vector<QRect> CommandButtonPlaces(const QWidget& window, CommandId command);
// Each visible tool bar that holds a button of the command, whole.
std::vector<QRect> CommandBarPlaces(const QWidget& window, CommandId command);
// The title in the window's menu bar of each menu holding the command, in a sub-menu or not.
std::vector<QRect> CommandMenuTitlePlaces(const QWidget& window, CommandId command);

} // namespace quorvel::gui
