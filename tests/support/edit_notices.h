#pragma once

// Counts what the document's history tells its listeners: one notice per edit, undo, redo or save.

#include <vector>

#include "core/document/kuoberu_doc.h"

namespace quorvel::gui::testing {

class EditNotices {
public:
    explicit EditNotices(CKuoberuDoc& doc) :
        m_doc(doc),
        m_id(doc.History().AddCleanListener([this](bool clean) { m_clean.push_back(clean); }))
    {}
    EditNotices(const EditNotices&) = delete;
    EditNotices& operator=(const EditNotices&) = delete;
    ~EditNotices() { m_doc.History().RemoveCleanListener(m_id); }

    int count() const { return static_cast<int>(m_clean.size()); }
    // Whether the document was the saved one after each notice, in order.
    const std::vector<bool>& Clean() const { return m_clean; }

private:
    CKuoberuDoc& m_doc;
    EditHistory::ListenerId m_id;
    std::vector<bool> m_clean;
};

} // namespace quorvel::gui::testing
