#pragma once

#include "core/model/geometry.h"
#include "gui/tools/selection.h"

namespace quorvel {
class CKuoberuDoc;
} // namespace quorvel

namespace quorvel::gui {

class ToolPrompts;

// The narrow way tools reach the view and the document, so a test can stand in a fake. Tools edit
// through the document's history alone: whoever shows the edit listens to it.
class ToolEnvironment {
public:
    virtual ~ToolEnvironment() = default;

    virtual CKuoberuDoc& Document() = 0;
    // The selected figures of this view (the program's g_selection).
    virtual SelectionList& Selection() = 0;
    // Repaints the whole picture at once: photograph, figures, rubber band.
    virtual void Redraw() = 0;
    // Shows the rectangle being dragged out over the picture (normalised drawing pixels), replacing
    // the one shown before, and redraws. It stays until hidden or until the tool is replaced.
    virtual void ShowRubberBand(const Rect& band) = 0;
    virtual void HideRubberBand() = 0;
    virtual ToolPrompts& Prompts() = 0;
    // How many screen pixels a drawing pixel is shown as. Handles keep their size in screen pixels,
    // so how far one reaches in drawing pixels depends on it.
    virtual double Zoom() const { return 1.0; }
};

} // namespace quorvel::gui
