/*
 * Finds the picture to print behind a building. Of takes the placement the building keeps and Find
 * looks for its image: first the document's background, then the decoded entries, last the file
 * itself. Whichever source answers, the size recorded in the placement decides whether the image
 * is used.
 */
#include "gui/view/report_photographs.h"

#include <QFileInfo>

#include "core/document/kuoberu_doc.h"
#include "gui/common/file_system_path.h"
#include "gui/common/photograph_box.h"
#include "gui/view/photograph_loader.h"
#include "gui/view/view_photograph.h"

namespace quorvel::gui {

// The lambda supplies the default null progress, which a std::function of one argument could not.
ReportPhotographs::ReportPhotographs() : m_decode([](const QString& path) { return LoadPhotograph(path); })
{}

ReportPhotographs::~ReportPhotographs() = default;

QImage ReportPhotographs::Find(const PlacedPhotograph& placed, const CKuoberuDoc& doc)
{
    const QString path = FromFileSystemPath(placed.path);
    QImage image;
    const auto& shown = doc.GetPlacedPhotograph();
    if (shown && shown->path == placed.path && doc.GetBackground()) {
        image = ImageFromBackground(doc.GetBackground());
    } else {
        const auto cached =
            std::find_if(m_entries.begin(), m_entries.end(), [&](const Entry& entry) { return entry.path == path; });
        if (cached != m_entries.end()) {
            // Moved out first, because erasing invalidates `cached`.
            Entry entry = std::move(*cached);
            m_entries.erase(cached);
            m_entries.push_front(std::move(entry));
            image = m_entries.front().image;
        } else if (QFileInfo(path).isFile()) {
            image = m_decode(path).image;
            if (!image.isNull()) {
                // Stored before the shape is tested, so a building that recorded another size can
                // still use it. A failed decode is not stored and is tried again next time. With
                // A, B and C kept and A used last, a fourth photograph drops B.
                m_entries.push_front({path, image});
                if (m_entries.size() > kCapacity)
                    m_entries.pop_back();
            }
        }
    }
    // A photograph edited since no longer lies under the figures.
    if (image.isNull() || !KeepsShape(image.size(), QSize(placed.width, placed.height)))
        return {};
    return image;
}

std::optional<render::ReportPhotograph> ReportPhotographs::Of(const NSResultRecode& building, const CKuoberuDoc& doc)
{
    const auto& placed = building.GetPlacedPhotograph();
    if (!placed)
        return std::nullopt;
    QImage image = Find(*placed, doc);
    if (image.isNull())
        return std::nullopt;
    return render::ReportPhotograph{std::move(image), BoxPixels(placed->box)};
}

} // namespace quorvel::gui
