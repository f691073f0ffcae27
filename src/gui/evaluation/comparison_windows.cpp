/*
 * Opens comparison windows owned by the anchor's top-level window and closes or refreshes them as
 * a group. Result windows are not recorded: CloseAll and RefreshAll find them among the
 * application's top-level widgets by their parent, so a window given another parent would be
 * missed. The variants window is remembered in m_variants instead.
 */
#include "gui/evaluation/comparison_windows.h"

#include <QApplication>
#include <QWidget>

#include "gui/evaluation/land_price_result_dlg.h"
#include "gui/evaluation/variants_wnd.h"

namespace quorvel::gui {

ComparisonWindows::ComparisonWindows(QWidget* anchor, std::function<render::ReportBackdrop()> backdrop) :
    m_anchor(anchor),
    m_backdrop(std::move(backdrop))
{}

QWidget* ComparisonWindows::Owner() const
{
    return m_anchor != nullptr ? m_anchor->window() : nullptr;
}

CLandPriceResultDlg* ComparisonWindows::Open(const CKuoberuDoc::RegisteredList& buildings, ToolPrompts& prompts) const
{
    // The window owns itself from here on: it is deleted when it closes.
    auto* window = new CLandPriceResultDlg(Owner());
    window->SetReportSource(&prompts, m_backdrop);
    window->SetRecompute(m_recompute);
    window->FillBuildings(buildings);
    window->show();
    return window;
}

CVariantsWnd* ComparisonWindows::OpenVariants(CKuoberuDoc& doc, ToolPrompts& prompts) const
{
    // A window that already exists is only brought to the front; `doc` and `prompts` are then not
    // used.
    if (m_variants == nullptr) {
        // The lambda captures a copy, so it does not depend on this object's lifetime.
        const auto backdrop = m_backdrop;
        m_variants = new CVariantsWnd(
            doc, &prompts, [backdrop] { return backdrop ? backdrop().documentName : QString(); }, Owner());
    }
    m_variants->show();
    m_variants->raise();
    m_variants->activateWindow();
    return m_variants;
}

void ComparisonWindows::CloseAll() const
{
    for (QWidget* window : QApplication::topLevelWidgets()) {
        // A window that lacks the property yields an invalid QVariant, which reads as false, so it
        // stays open.
        if (window->property(kClosesWithDocument).toBool() && window->parentWidget() == Owner())
            window->close();
    }
}

void ComparisonWindows::RefreshAll() const
{
    for (QWidget* window : QApplication::topLevelWidgets()) {
        auto* comparison = qobject_cast<CLandPriceResultDlg*>(window);
        if (comparison != nullptr && comparison->parentWidget() == Owner())
            comparison->OnBuildingsChanged();
    }
}

} // namespace quorvel::gui
