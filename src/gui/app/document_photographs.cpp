#include "gui/app/document_photographs.h"

#include "gui/app/document_controller.h"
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
    connect(&documents, &DocumentController::Opened, this, &DocumentPhotographs::Reopen);
    connect(&view, &CKuoberuView::PhotographLoaded, this, [this] {
        if (!m_documents.Path().isEmpty())
            RememberFor(m_documents.Path());
    });
}

void DocumentPhotographs::RememberFor(const QString& document)
{
    // Only a photograph that came from a file can be found again. While one is on its way, the one
    // shown may be another document's: the one arriving is remembered when it is shown.
    if (!m_view.PhotographPath().isEmpty() && !m_view.IsLoadingPhotograph())
        m_memory.Remember(document, m_view.PhotographPath(), m_view.PhotographRect(), m_view.Photograph().size());
}

void DocumentPhotographs::Reopen(const QString& document)
{
    // A document with nothing remembered keeps whatever photograph is shown, as it always did.
    if (const std::optional<RememberedPhotograph> entry = m_memory.Find(document))
        m_view.ReopenPhotograph(entry->photograph, entry->box, entry->pixels);
}

} // namespace quorvel::gui
