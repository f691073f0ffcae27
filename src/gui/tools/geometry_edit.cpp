/*
 * Snapshots figures before an edit, then either restores them or records the difference; the
 * figures are not owned and must outlive the edit.
 */
#include "gui/tools/geometry_edit.h"

#include "core/model/ns_object.h"

namespace quorvel::gui {

GeometryEdit::GeometryEdit(const std::vector<NSobject*>& figures)
{
    m_changes.reserve(figures.size());
    for (NSobject* figure : figures) {
        const FigureGeometry now = CaptureGeometry(*figure);
        m_changes.push_back({figure, now, now});
    }
}

void GeometryEdit::Cancel()
{
    for (Change& change : m_changes) {
        RestoreGeometry(*change.figure, change.before);
        change.after = change.before;
    }
}

bool GeometryEdit::Finish(EditHistory& history, EditKind kind, bool mergeable)
{
    bool changed = false;
    for (Change& change : m_changes) {
        // Captured even after a change was found, because the history receives the whole list,
        // unchanged figures included.
        change.after = CaptureGeometry(*change.figure);
        changed = changed || !(change.after == change.before);
    }
    if (changed)
        history.RecordGeometry(kind, m_changes, mergeable);
    return changed;
}

} // namespace quorvel::gui
