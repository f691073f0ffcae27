#pragma once

#include <deque>
#include <functional>
#include <optional>

#include <QImage>
#include <QString>

#include "core/model/placed_photograph.h"
#include "render/report_writer.h"

namespace quorvel {
class CKuoberuDoc;
class NSResultRecode;
} // namespace quorvel

namespace quorvel::gui {

struct PhotographLoad;

// The photographs a report shows each building on: the one it was registered over, as it keeps it.
// The photograph the document shows is used as it is; another is decoded from its file, once: the
// last few stay decoded, so that buildings traced over one photograph, and the next report, decode it
// no more. A photograph that is gone, unreadable or of another shape now leaves its building on
// white.
class ReportPhotographs {
public:
    using Decoder = std::function<PhotographLoad(const QString& path)>;
    // Photographs kept decoded; each may be tens of megabytes.
    static constexpr std::size_t kCapacity = 3;

    ReportPhotographs();
    ~ReportPhotographs();

    // How photographs are decoded (tests count the decodes).
    void SetDecoder(Decoder decode) { m_decode = std::move(decode); }

    // The photograph `building` was registered over, where it lay; none when it has none or it
    // cannot be shown.
    std::optional<render::ReportPhotograph> Of(const NSResultRecode& building, const CKuoberuDoc& doc);

private:
    // The picture of `placed`, null when it cannot be shown.
    QImage Find(const PlacedPhotograph& placed, const CKuoberuDoc& doc);

    struct Entry {
        QString path;
        QImage image;
    };
    Decoder m_decode;
    // Most recently used first.
    std::deque<Entry> m_entries;
};

} // namespace quorvel::gui
