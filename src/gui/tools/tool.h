#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "core/document/edit_history.h"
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
// key. Points are drawing pixels, the space figures are stored in, whatever the view's zoom and
// scroll.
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

    // True from the press that begins an interaction (a handle drag, a move, a half-drawn figure)
    // until the press that finishes it, which records it as one edit, or until Esc cancels it.
    virtual bool IsInteracting() const { return false; }
    // Ends the interaction because something else takes over: another tool, a command, another
    // document, the window closing. What the person saw stays: a change to existing figures is
    // finished and recorded as its one edit, exactly as the finishing press records it; a figure
    // not yet made is dropped, as Esc drops it. The tool is idle afterwards, and the screen, the
    // document and its history agree. Nothing happens when not interacting.
    virtual void EndInteraction() {}
    // The kind of edit EndInteraction would record now (when the figures changed at all), so that
    // "元に戻す" is offered in the middle of a drag; none when it would drop the interaction.
    virtual std::optional<EditKind> PendingEdit() const { return std::nullopt; }
    // Moves the selection by the offset as one edit that joins a run of nudges in one direction;
    // false when this tool does not nudge now (the view then hands the key on).
    virtual bool Nudge(int32_t /*dx*/, int32_t /*dy*/) { return false; }
};

// A command that does all its work in Start: the mouse and the keys mean nothing to it.
class COneShotCommand : public CTool {
public:
    int OnEvent(const std::string&) override { return kToolContinues; }
    int OnMouseMove(const Point&) override { return kToolContinues; }
    int OnLButtonDown(const Point&) override { return kToolContinues; }
};

// The named events the view and its commands send.
inline const std::string kEventEsc = "ESC";
inline const std::string kEventDel = "DEL";
inline const std::string kEventSelectAll = "SELECT_ALL";

} // namespace quorvel::gui
