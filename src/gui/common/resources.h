#pragma once

namespace quorvel::gui {

// Makes the pictures compiled into the program (":/icons/…", ":/attributes/…") available. They
// live in a static library, whose resource tables the linker would otherwise drop; call this
// before loading one. Cheap after the first call.
void EnsureResources();

} // namespace quorvel::gui
