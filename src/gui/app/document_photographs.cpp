#include "gui/app/document_photographs.h"

#include "core/document/kuoberu_doc.h"
#include "gui/app/document_controller.h"
#include "gui/common/file_system_path.h"
#include "gui/common/photograph_box.h"
#include "gui/view/kuoberu_view.h"

namespace quorvel::gui {

DocumentPhotographs::DocumentPhotographs(
    DocumentController& documents, CKuoberuView& view, QSettings& settings, QObject* parent) :
    QObject(parent),
    m_documents(documents),
    m_view(view),
    m_memory(settings)
{
    connect(&documents, &DocumentController::Saved, this, &DocumentPhotographs::RememberFor);
    connect(&documents, &DocumentController::DocumentReplaced, this, &DocumentPhotographs::Reopen);
    connect(&view, &CKuoberuView::PhotographLoaded, this, [this] {
        if (!m_documents.Path().isEmpty())
            RememberFor(m_documents.Path());
    });
}

void DocumentPhotographs::RememberFor(const QString& document)
{
    // Only a photograph seen decoded has the size that tells later whether it still fits its box.
    const auto& placed = m_view.GetDocument()->GetPlacedPhotograph();
    if (placed && placed->width > 0 && placed->height > 0)
        m_memory.Remember(
            document, FromFileSystemPath(placed->path), BoxPixels(placed->box), QSize(placed->width, placed->height));
}

void DocumentPhotographs::Reopen()
{
    CKuoberuDoc& doc = *m_view.GetDocument();
    switch (m_documents.OpenedPlacement()) {
    case PlacementBlockStatus::Read:
        m_view.LoadPlacedPhotograph();
        return;
    case PlacementBlockStatus::Damaged:
    case PlacementBlockStatus::UnknownVersion:
        // The file held placements it could not give: settings remembered perhaps long before would
        // guess where the photograph lay. The status bar has said why there is none.
        return;
    case PlacementBlockStatus::Absent:
        break;
    }
    // A new document keeps whatever photograph is shown, and so does a document with nothing
    // remembered, as it always did.
    if (m_documents.Path().isEmpty())
        return;
    const std::optional<RememberedPhotograph> entry = m_memory.Find(m_documents.Path());
    if (!entry)
        return;
    PlacedPhotograph placed;
    placed.path = FileSystemPath(entry->photograph).string();
    placed.width = entry->pixels.width();
    placed.height = entry->pixels.height();
    placed.box = BoxFromRect(entry->box);
    doc.RestorePlacedPhotograph(std::move(placed), nullptr);
    m_view.LoadPlacedPhotograph();
}

} // namespace quorvel::gui
