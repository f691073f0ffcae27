#pragma once

#include <string>

#include "core/model/geometry.h"

namespace quorvel::gui {

// What a tool's operations return: nonzero means the tool has finished, and the view then replaces
// it by the selection tool.
inline constexpr int kToolContinues = 0;
inline constexpr int kToolFinished = 1;

// A tool of the view, or a one-shot command. The view hands it every left-button press, every
// mouse move (button up or down alike) and every key press; menu commands install a new one or send
// it a named event. Each operation returns kToolFinished or kToolContinues.
//
// Events are compared as whole strings: "ESC", "DEL", "SELECT_ALL", or one character for any other
// key. Points are view pixels.
class CTool {
public:
    CTool() = default;
    CTool(const CTool&) = delete;
    CTool& operator=(const CTool&) = delete;
    virtual ~CTool() = default;

    // Called once, right after the tool is installed. One-shot commands do their work here.
    virtual int Start() { return kToolContinues; }
    virtual int OnEvent(const std::string& event) = 0;
    virtual int OnMouseMove(const Point& point) = 0;
    virtual int OnLButtonDown(const Point& point) = 0;
};

// The named events the view and its commands send.
inline const std::string kEventEsc = "ESC";
inline const std::string kEventDel = "DEL";
inline const std::string kEventSelectAll = "SELECT_ALL";

} // namespace quorvel::gui
