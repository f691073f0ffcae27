#pragma once

#include <cstdint>
#include <limits>
#include <string>

#include "core/model/geometry.h"

namespace quorvel {

// The drawing surface figures and graphs paint on. The desktop program implements it over QPainter;
// tests record the calls. Coordinates are view pixels.
class DeviceContext {
public:
    virtual ~DeviceContext() = default;

    // A one-pixel line along the inside of the rectangle; the inside stays unpainted.
    virtual void FrameRect(const Rect& rect, Colour colour) = 0;
    // The rectangle without its right and bottom edges, filled.
    virtual void FillRect(const Rect& rect, Colour colour) = 0;
    // A solid line from `from` to `to` (the end point itself is not painted), `width` pixels wide.
    virtual void DrawLine(Point from, Point to, Colour colour, int width) = 0;
    // A figure's handle: the square around a point the user can grab. A surface that zooms keeps
    // it the same size on the screen, so it stays easy to grab and never hides what it marks.
    virtual void FillHandle(const Rect& handle, Colour colour) { FillRect(handle, colour); }
    // Text in UTF-8 with its top-left corner at `at`.
    virtual void DrawText(Point at, const std::string& utf8, Colour colour) = 0;

    // The part of the surface that can show anything. Figures skip what falls wholly outside it, so
    // a row of a billion elements from a damaged file costs no more than the visible ones.
    virtual Rect ClipBox() const
    {
        return {std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::min(),
            std::numeric_limits<int32_t>::max(), std::numeric_limits<int32_t>::max()};
    }
};

} // namespace quorvel
