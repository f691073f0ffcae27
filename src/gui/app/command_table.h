#pragma once

#include <span>

#include "gui/common/command_id.h"

namespace quorvel::gui {

// Who carries a command out.
enum class CommandHandler {
    Shell, // the main window or the application: files, printing, bars, About, exit
    View, // the view, through CKuoberuView::HandleCommand
    None, // nothing serves it and nothing will: always disabled
};

// One command: everything the menu, the tool bars, the status bar and the key map need to know.
// Texts are UTF-8. A menu text may carry "\t" and the key it names, which the menu shows at the
// right; the key itself is bound only through `shortcuts`.
struct CommandEntry {
    CommandId id;
    const char* text; // menu text; empty for commands that appear on no menu
    const char* prompt; // status-bar prompt; empty for none
    const char* toolTip; // empty for none
    CommandHandler handler;
    const char* icon; // our own picture, ":/icons/<icon>.svg"; null for none
    const char* themeIcon; // the desktop theme's name for the same picture; null for none
    const char* shortcuts; // key sequences in portable text, separated by "; "; empty for none
};

// The one table of all commands.
std::span<const CommandEntry> Commands();
// Null for an id that is not a command.
const CommandEntry* FindCommand(CommandId id);

} // namespace quorvel::gui
