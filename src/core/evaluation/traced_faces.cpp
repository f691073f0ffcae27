/*
 * Turns drawing figures into faces in photograph pixels. The walk over the figures hands bounds to
 * a collector, which scales them from the box to the image, drops those outside and appends the
 * rest to the caller's vector. An exception ends the walk, even inside a row's callback, once the
 * limit is exceeded, and becomes the tooMany flag. The box must satisfy IsUsableBox beforehand,
 * since the scales divide by its sides.
 */
#include "core/evaluation/traced_faces.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/model/ns_kyomei_rect.h"

namespace quorvel {

namespace {

// Thrown out of a row's walk when the faces overflow; caught below.
struct TooManyFaces {};

// Casting a double beyond int32_t's range is undefined, so such values stop at the nearest limit.
// NaN would pass through the clamp, so the input must not be NaN.
int32_t ClampToInt(double value)
{
    return static_cast<int32_t>(
        std::clamp(value, double(std::numeric_limits<int32_t>::min()), double(std::numeric_limits<int32_t>::max())));
}

class FaceCollector {
public:
    FaceCollector(const PhotographBox& box, double imageWidth, double imageHeight, std::vector<PixelRect>& faces) :
        m_box(box),
        m_width(imageWidth),
        m_height(imageHeight),
        m_scaleX(imageWidth / (box.right - box.left)),
        m_scaleY(imageHeight / (box.bottom - box.top)),
        m_faces(faces)
    {
        m_faces.clear();
    }

    // The drawing-space rectangle that holds every element that can reach the photograph.
    Rect Clip() const
    {
        // Rounds outwards: edges 10.4 and 20.2 become 10 and 21, so the clip never cuts into the
        // box.
        return {ClampToInt(std::floor(m_box.left)), ClampToInt(std::floor(m_box.top)),
            ClampToInt(std::ceil(m_box.right)), ClampToInt(std::ceil(m_box.bottom))};
    }

    void Add(const Rect& bounds, double offset)
    {
        // With a box from 100 to 300 and an image 400 wide, the scale is 2: bounds 150 to 200 at
        // offset 10 become 120 to 220.
        const PixelRect face{(bounds.left + offset - m_box.left) * m_scaleX, (bounds.top - m_box.top) * m_scaleY,
            (bounds.right + offset - m_box.left) * m_scaleX, (bounds.bottom - m_box.top) * m_scaleY};
        // Strict comparisons drop faces that merely touch an edge; those partly outside are kept
        // unclipped.
        const bool inside = face.right > face.left && face.bottom > face.top && face.right > 0.0 &&
            face.left < m_width && face.bottom > 0.0 && face.top < m_height;
        if (!inside)
            return;
        // Tested before the push, so exactly the limit is accepted.
        if (m_faces.size() == kMostSilhouetteFaces)
            throw TooManyFaces{};
        m_faces.push_back(face);
    }

private:
    PhotographBox m_box;
    double m_width;
    double m_height;
    double m_scaleX;
    double m_scaleY;
    std::vector<PixelRect>& m_faces;
};

} // namespace

bool IsUsableBox(const PhotographBox& box, double imageWidth, double imageHeight)
{
    const double scaleX = imageWidth / (box.right - box.left);
    const double scaleY = imageHeight / (box.bottom - box.top);
    return std::isfinite(box.left) && std::isfinite(box.top) && std::isfinite(box.right) && std::isfinite(box.bottom) &&
        box.right > box.left && box.bottom > box.top && std::isfinite(scaleX) && std::isfinite(scaleY) &&
        scaleX > 0.0 && scaleY > 0.0;
}

TracedFaces FacesInPhotograph(
    const FigureList& figures, const PhotographBox& box, double imageWidth, double imageHeight)
{
    TracedFaces traced;
    FacesInPhotograph(figures, box, imageWidth, imageHeight, traced);
    return traced;
}

void FacesInPhotograph(
    const FigureList& figures, const PhotographBox& box, double imageWidth, double imageHeight, TracedFaces& traced)
{
    FaceCollector collector(box, imageWidth, imageHeight, traced.faces);
    const Rect clip = collector.Clip();
    // A reused result may still carry the flag from an earlier call.
    traced.tooMany = false;
    try {
        for (const auto& figure : figures) {
            if (const NSKyomeiRect* row = AsRow(*figure)) {
                // The walk visits each place an element lands on once, and of the elements that
                // span the whole photograph only one: the rest cover the same pixels.
                row->ForEachVisibleElement(
                    clip, [&](int32_t offset) { collector.Add(row->GetBounds(), static_cast<double>(offset)); });
            } else if (figure->IsType(NSRect::kTypeName)) {
                collector.Add(static_cast<const NSRect&>(*figure).GetBounds(), 0.0);
            }
        }
    } catch (const TooManyFaces&) {
        traced.tooMany = true;
    }
}

} // namespace quorvel
