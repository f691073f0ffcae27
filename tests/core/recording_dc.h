/*
 * Stands in for a real drawing surface in tests: the drawing calls append to one list in the order
 * they arrive, and a test reads that list whole or filtered by kind. Nothing is rendered or
 * clipped.
 */
#pragma once

#include <limits>
#include <string>
#include <vector>

#include "core/model/device_context.h"

namespace quorvel::test {

// A drawing surface that remembers what was drawn on it.
class RecordingDC : public DeviceContext {
public:
    // Equality covers kind, rect and colour, so arguments that the methods below do not keep
    // cannot make two calls differ.
    struct Call {
        enum Kind { Frame, Fill, Line, Text } kind;
        Rect rect;
        Colour colour;
        friend bool operator==(const Call&, const Call&) = default;
    };

    void FrameRect(const Rect& rect, Colour colour) override { calls.push_back({Call::Frame, rect, colour}); }
    void FillRect(const Rect& rect, Colour colour) override { calls.push_back({Call::Fill, rect, colour}); }
    // The end points are stored as given, not sorted, so right may be less than left. The int
    // argument is not kept.
    void DrawLine(Point from, Point to, Colour colour, int) override
    {
        calls.push_back({Call::Line, Rect{from.x, from.y, to.x, to.y}, colour});
    }
    // Only the position is kept, as a rect of no size; the string is dropped.
    void DrawText(Point at, const std::string&, Colour colour) override
    {
        calls.push_back({Call::Text, Rect{at.x, at.y, at.x, at.y}, colour});
    }
    Rect ClipBox() const override { return clip; }

    std::vector<Rect> Frames() const
    {
        std::vector<Rect> frames;
        for (const Call& call : calls)
            if (call.kind == Call::Frame)
                frames.push_back(call.rect);
        return frames;
    }
    std::vector<Rect> Fills() const
    {
        std::vector<Rect> fills;
        for (const Call& call : calls)
            if (call.kind == Call::Fill)
                fills.push_back(call.rect);
        return fills;
    }

    // Unlimited unless a test narrows it.
    Rect clip{std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::min(),
        std::numeric_limits<int32_t>::max(), std::numeric_limits<int32_t>::max()};
    std::vector<Call> calls;
};

} // namespace quorvel::test
