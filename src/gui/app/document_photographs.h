#pragma once

#include <QObject>

#include "gui/app/photograph_memory.h"

class QSettings;

namespace quorvel::gui {

class CKuoberuView;
class DocumentController;

// Brings each document's photograph back when the document is opened: the one its file placed (the
// block after the archive), else, for a document the original program wrote, the one remembered for
// it in the settings. Remembers the document's placed photograph when the document is saved or a
// photograph is loaded for a document that has a file, so that a file the original program saves
// again (and so drops the block) still finds it. An untitled document has no path to be remembered
// by: its photograph is remembered at its first save.
class DocumentPhotographs : public QObject {
    Q_OBJECT

public:
    // All three must outlive this object.
    DocumentPhotographs(DocumentController& documents, CKuoberuView& view, QSettings& settings, QObject* parent);

private:
    void RememberFor(const QString& document);
    void Reopen();

    DocumentController& m_documents;
    CKuoberuView& m_view;
    PhotographMemory m_memory;
};

} // namespace quorvel::gui
