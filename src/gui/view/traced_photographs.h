#pragma once

#include <map>

#include <QImage>
#include <QRect>

#include "render/report_writer.h"

namespace quorvel {
class CKuoberuDoc;
class NSResultRecode;
} // namespace quorvel

namespace quorvel::gui {

// The photograph each building was traced over, known only for buildings registered in this run
// (files do not hold photographs), so that a report shows each building on its own photograph
// rather than on whatever is loaded when the report is made.
class TracedPhotographs {
public:
    // `building` was just registered over `photograph` lying at `box`; a null photograph: over none.
    void Remember(const NSResultRecode& building, const QImage& photograph, const QRect& box);
    // Forgets the buildings that are gone: neither in the document nor kept by its undo history to
    // be put back. Called after every change of the history, so no entry outlives its building.
    void KeepOnly(const CKuoberuDoc& doc);

    const std::map<const NSResultRecode*, render::ReportPhotograph>& All() const { return m_photographs; }

private:
    std::map<const NSResultRecode*, render::ReportPhotograph> m_photographs;
};

} // namespace quorvel::gui
