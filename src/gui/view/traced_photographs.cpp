/*
 * Keeps, by the address of each registered building, the image and box it was traced over;
 * Remember writes or erases one entry, and KeepOnly drops those that neither the document nor its
 * undo history holds.
 */
#include "gui/view/traced_photographs.h"

#include <algorithm>

#include "core/document/kuoberu_doc.h"

namespace quorvel::gui {

void TracedPhotographs::Remember(const NSResultRecode& building, const QImage& photograph, const QRect& box)
{
    // Erasing rather than ignoring the call also clears an older entry under the same address.
    if (photograph.isNull() || box.isEmpty())
        m_photographs.erase(&building);
    else
        m_photographs[&building] = render::ReportPhotograph{photograph, box};
}

void TracedPhotographs::KeepOnly(const CKuoberuDoc& doc)
{
    const auto& registered = doc.GetRegistered();
    std::erase_if(m_photographs, [&](const auto& entry) {
        const NSResultRecode* building = entry.first;
        const bool inDocument = std::any_of(registered.begin(), registered.end(),
            [building](const auto& candidate) { return candidate.get() == building; });
        return !inDocument && !doc.History().HoldsBuilding(building);
    });
}

} // namespace quorvel::gui
