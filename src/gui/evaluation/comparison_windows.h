#pragma once

#include <functional>

#include "core/document/kuoberu_doc.h"
#include "render/report_writer.h"

class QWidget;

namespace quorvel::gui {

class CLandPriceResultDlg;
class ToolPrompts;

// The comparison windows of one view: the result command opens them here, and the view closes them
// when the document's buildings are discarded. The view provides it, so the tools' environment knows
// nothing of windows or reports.
class ComparisonWindows {
public:
    // The windows are owned by `anchor`'s window, whichever it is when they open: they stay above it
    // and close with it. Without an anchor they have no owner. A report takes the document's name
    // and the photographs its buildings were traced over from `backdrop`. Both must outlive the
    // windows.
    explicit ComparisonWindows(QWidget* anchor, std::function<render::ReportBackdrop()> backdrop = {});

    // A new comparison window of `buildings`, shown, asking through `prompts` (which must outlive
    // it); it deletes itself when closed.
    CLandPriceResultDlg* Open(const CKuoberuDoc::RegisteredList& buildings, ToolPrompts& prompts) const;
    // Closes every window that shows the registered buildings (the comparison windows, with their
    // graphs): they would read buildings that are gone.
    void CloseAll() const;
    // What the windows' "すべて再計算" does: the view's command of that name.
    void SetRecompute(std::function<void()> recompute) { m_recompute = std::move(recompute); }
    // Shows the values of the buildings as they are now in every open window (after a re-evaluation
    // or its undo).
    void RefreshAll() const;

private:
    QWidget* Owner() const;

    QWidget* m_anchor;
    std::function<render::ReportBackdrop()> m_backdrop;
    std::function<void()> m_recompute;
};

} // namespace quorvel::gui
