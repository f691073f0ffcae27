#pragma once

#include <functional>

#include <QPointer>

#include "core/document/kuoberu_doc.h"
#include "render/report_writer.h"

class QWidget;

namespace quorvel::gui {

class CLandPriceResultDlg;
class CVariantsWnd;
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
    // "比較一覧" of `doc` (which must outlive it), asking through `prompts`: the one window of this
    // view, opened on first use and brought to the front after. It follows the document by itself,
    // so it stays open when the buildings are discarded.
    CVariantsWnd* OpenVariants(CKuoberuDoc& doc, ToolPrompts& prompts) const;

private:
    QWidget* Owner() const;

    QWidget* m_anchor;
    std::function<render::ReportBackdrop()> m_backdrop;
    std::function<void()> m_recompute;
    mutable QPointer<CVariantsWnd> m_variants;
};

} // namespace quorvel::gui
