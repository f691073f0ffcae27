#pragma once

#include <span>

#include "gui/common/command_id.h"

namespace quorvel::gui {

// One line of a menu: a command, a separator (CommandId::Separator), or the start or end of a
// sub-menu with its title.
struct MenuEntry {
    enum class Kind { Command, SubMenu, EndSubMenu };
    Kind kind = Kind::Command;
    CommandId id = CommandId::Separator;
    const char* title = nullptr; // sub-menus only
};

struct MenuLayout {
    const char* title;
    std::span<const MenuEntry> entries;
};

// The menu bar, left to right.
std::span<const MenuLayout> MenuBarLayout();

// The buttons of the tool bars, in order; CommandId::Separator between groups.
std::span<const CommandId> StandardToolBarLayout();
std::span<const CommandId> DrawingToolBarLayout();

} // namespace quorvel::gui
