#pragma once

#include <span>
#include <string>

#include "gui/common/command_id.h"

namespace quorvel::gui {

// Who carries a command out.
enum class CommandHandler {
    Shell, // the main window or the application: files, printing, bars, About, exit
    View, // the view, through CKuoberuView::HandleCommand
    None, // nothing serves it and nothing will: always disabled
};

// One command: everything the menu, the tool bars, the status bar and the key map need to know.
// Texts are UTF-8. The menu shows the command's key at the right of its text: the first of
// `shortcuts`, or `viewKey`.
struct CommandEntry {
    CommandId id;
    const char* text; // menu text; empty for commands that appear on no menu
    const char* prompt; // status-bar prompt; empty for none
    const char* toolTip; // empty for none
    CommandHandler handler;
    const char* icon; // our own picture, ":/icons/<icon>.svg"; null for none
    const char* themeIcon; // the desktop theme's name for the same picture; null for none
    const char* shortcuts; // key sequences in portable text, separated by "; "; empty for none
    const char* viewKey = ""; // a key the view takes as a key press: named on the menu, bound nowhere
};

// The one table of all commands.
std::span<const CommandEntry> Commands();
// The menu item's text: the command's text, then "\t" and its key when it has one (and a text).
std::string MenuText(const CommandEntry& entry);
// Null for an id that is not a command.
const CommandEntry* FindCommand(CommandId id);

} // namespace quorvel::gui
