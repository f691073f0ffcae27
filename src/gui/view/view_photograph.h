#pragma once

#include <memory>

#include <QImage>
#include <QRect>

#include "core/model/background_image.h"

namespace quorvel::gui {

// The photograph behind the figures: the decoded pixels, shared and never copied, and the box in
// drawing space they are shown in. The box is taken once, from the view's size when the photograph
// arrives, and kept until the next photograph: figures are stored in drawing pixels, so a box that
// followed the view's size would slide the photograph from under them. Zoom and scroll only change
// how the box is shown (PhotographPainter paints it).
class ViewPhotograph {
public:
    bool IsShown() const { return !m_image.isNull(); }
    // Shows `image` in the box a view of size `client` gives it.
    void Set(const QImage& image, const QSize& client);
    // Shows `image` in `box`, a box it was given before (a remembered one); an empty box leaves it
    // to be placed at the next paint.
    void Set(const QImage& image, const QRect& box);
    // A photograph that had no box (its view was too small to show any of it) takes the one a view
    // of size `client` gives it; a kept box stays.
    void PlaceIfUnplaced(const QSize& client);
    const QImage& Image() const { return m_image; }
    QSize Size() const { return m_image.size(); }
    // Where the photograph is shown; empty when it is not.
    const QRect& Box() const { return m_box; }
    // The kept box, or while there is none, the one a view of size `client` would give it.
    QRect BoxAt(const QSize& client) const;

private:
    QImage m_image;
    QRect m_box;
};

// The document's view of a 32-bit photograph: the same pixels, kept alive by a QImage copy (QImage
// copies share their data). Other formats are converted to 32 bits first.
std::shared_ptr<const BackgroundImage> ShareAsBackground(const QImage& image);

// A QImage over the document's photograph without copying its pixels; it keeps the photograph
// alive. Null for an image without pixels.
QImage ImageFromBackground(const std::shared_ptr<const BackgroundImage>& background);

} // namespace quorvel::gui
