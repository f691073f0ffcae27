#pragma once

#include <memory>
#include <optional>

namespace quorvel::gui {

enum class LockKey { Kana, Caps, Num, Scroll };

// The state of the keyboard's lock keys, where the platform tells it.
class KeyboardLocks {
public:
    virtual ~KeyboardLocks() = default;
    // Empty when the platform does not report this key.
    virtual std::optional<bool> IsOn(LockKey key) const = 0;
};

// The keyboard's lock state from the window system: the X server's keyboard indicators when the
// program runs on X11; elsewhere (Wayland, offscreen) every state is unknown.
std::unique_ptr<KeyboardLocks> PlatformKeyboardLocks();

} // namespace quorvel::gui
