#pragma once

#include <string>

namespace quorvel::gui {

// The event a key press sends to the current tool: "ESC" for Esc, "DEL" for Delete, otherwise one
// character whose code is the low byte of the key's Windows virtual-key code (the A key gives "A"
// whatever the state of Ctrl or Shift). `qtKey` is a Qt::Key.
std::string EventForKey(int qtKey);

} // namespace quorvel::gui
