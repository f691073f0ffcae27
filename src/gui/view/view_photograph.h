#pragma once

#include <memory>

#include <QImage>

#include "core/model/background_image.h"

namespace quorvel::gui {

// The document's photograph as the view paints it: a QImage over the document's pixels, made once
// for each photograph and never a copy, so that the painter's caches keep their key between paints.
// Where the photograph lies is the document's (its placed photograph), never the view's.
class ViewPhotograph {
public:
    // The image over `pixels`; null when there are none.
    const QImage& ImageOf(const std::shared_ptr<const BackgroundImage>& pixels);

private:
    std::shared_ptr<const BackgroundImage> m_pixels;
    QImage m_image;
};

// The document's view of a 32-bit photograph: the same pixels, kept alive by a QImage copy (QImage
// copies share their data). Other formats are converted to 32 bits first.
std::shared_ptr<const BackgroundImage> ShareAsBackground(const QImage& image);

// A QImage over the document's photograph without copying its pixels; it keeps the photograph
// alive. Null for an image without pixels.
QImage ImageFromBackground(const std::shared_ptr<const BackgroundImage>& background);

} // namespace quorvel::gui
