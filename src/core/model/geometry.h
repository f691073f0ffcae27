#pragma once

#include <cstdint>

#include "core/model/int_arith.h"

namespace quorvel {

// A colour laid out as 0x00BBGGRR, the way documents store it.
using Colour = uint32_t;

inline constexpr Colour kBlue = 0x00FF0000;
inline constexpr Colour kGreen = 0x0000FF00;
inline constexpr Colour kCyan = 0x00FFFF00;

struct Point {
    int32_t x = 0;
    int32_t y = 0;

    friend bool operator==(const Point&, const Point&) = default;
};

// A rectangle in view pixels. The left and top edges belong to it, the right and bottom edges do not.
struct Rect {
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;

    friend bool operator==(const Rect&, const Rect&) = default;

    int32_t Width() const { return WrapSub(right, left); }
    int32_t Height() const { return WrapSub(bottom, top); }

    // Point-in-rectangle with the left/top edges inside and the right/bottom edges outside.
    bool Contains(int32_t x, int32_t y) const { return x >= left && x < right && y >= top && y < bottom; }

    // Swaps the coordinates so that left <= right and top <= bottom.
    void Normalize()
    {
        if (left > right) {
            const int32_t t = left;
            left = right;
            right = t;
        }
        if (top > bottom) {
            const int32_t t = top;
            top = bottom;
            bottom = t;
        }
    }

    void Offset(int32_t dx, int32_t dy)
    {
        left = WrapAdd(left, dx);
        right = WrapAdd(right, dx);
        top = WrapAdd(top, dy);
        bottom = WrapAdd(bottom, dy);
    }

    Rect Offsetted(int32_t dx, int32_t dy) const
    {
        Rect r = *this;
        r.Offset(dx, dy);
        return r;
    }

    // The square of half-side `half` around a point, as grab handles are drawn.
    static Rect Around(int32_t x, int32_t y, int32_t half)
    {
        return {WrapSub(x, half), WrapSub(y, half), WrapAdd(x, half), WrapAdd(y, half)};
    }
};

} // namespace quorvel
