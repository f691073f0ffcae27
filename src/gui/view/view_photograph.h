#pragma once

#include <memory>

#include <QImage>
#include <QPixmap>

#include "core/model/background_image.h"

namespace quorvel::gui {

// The photograph behind the figures: the decoded pixels, shared and never copied, and the picture
// scaled to the box it is shown in. The scaled copy is made when the photograph or the box size
// changes, never per repaint, and is opaque (any transparency composited over white) so a repaint
// is one plain copy.
class ViewPhotograph {
public:
    bool IsShown() const { return !m_image.isNull(); }
    void Set(const QImage& image);
    const QImage& Image() const { return m_image; }
    QSize Size() const { return m_image.size(); }

    // The photograph scaled to `size` (not empty).
    const QPixmap& ScaledTo(const QSize& size);

private:
    QImage m_image;
    QPixmap m_scaled;
};

// The document's view of a 32-bit photograph: the same pixels, kept alive by a QImage copy (QImage
// copies share their data). Other formats are converted to 32 bits first.
std::shared_ptr<const BackgroundImage> ShareAsBackground(const QImage& image);

// A QImage over the document's photograph without copying its pixels; it keeps the photograph
// alive. Null for an image without pixels.
QImage ImageFromBackground(const std::shared_ptr<const BackgroundImage>& background);

} // namespace quorvel::gui
