#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

namespace quorvel {

// The photograph behind the drawing as 32-bit pixels (0xAARRGGBB words, rows top-down). Immutable
// and shared: whoever decoded the pixels keeps them alive through `owner`, and nobody copies them.
struct BackgroundImage {
    int32_t width = 0;
    int32_t height = 0;
    std::ptrdiff_t bytesPerRow = 0;
    const uint32_t* pixels = nullptr;
    std::shared_ptr<const void> owner;

    bool IsValid() const
    {
        return width > 0 && height > 0 && pixels != nullptr && bytesPerRow >= static_cast<std::ptrdiff_t>(width) * 4;
    }
};

} // namespace quorvel
