#pragma once

#include "core/model/ns_rect.h"

namespace quorvel {

// A periodic group: a horizontal row of equal rectangles at equal gaps (a row of windows).
// m_bounds is the first, left-most element; element i is m_bounds shifted right by
// trunc((w + s) * i), w the element width, s the gap. Handles 0..3 are the first element's
// corners, 4 the left edge of the second element, 5 the left edge of the last one.
class NSKyomeiRect : public NSRect {
public:
    static const ClassRecord kClass;
    static constexpr std::string_view kTypeName = "NSKyomeiRect";

    NSKyomeiRect() { m_typeName = kTypeName; }

    const ClassRecord& GetRuntimeClass() const override { return kClass; }
    // Count, element size and gap, then the rectangle's own record.
    void Serialize(ArchiveWriter& ar) const override;
    void Serialize(ArchiveReader& ar) override;
    std::unique_ptr<Serializable> Clone() const override;

    // A group is never curved: its outline stays as it is.
    void SetCurvature(int32_t) override {}
    // Copies bounds, count and gap too when the source is exactly an "NSKyomeiRect".
    void CopyFrom(const NSobject& source) override;
    // Corners resize the first element; handles 4 and 5 change the gap.
    void DragHandle(int32_t x, int32_t y) override;
    void MoveBy(int32_t dx, int32_t dy) override;
    int32_t GetWidth() const override { return m_elementSize.Width(); }
    int32_t GetArea(int32_t whole) const override;
    void RebuildHandles() override;
    void Draw(DeviceContext& dc) const override;
    void SetBoundsRect(const Rect& rect) override;

    virtual void CopyPeriodicFrom(const NSKyomeiRect& source);
    virtual int32_t GetCount() const { return m_count; }
    // The handles are not rebuilt: the creating tool sets the bounds right after.
    virtual void SetCount(int32_t count) { m_count = count; }

    float GetSpacing() const { return m_spacing; }
    // From one element to the next: the element's width and the gap, in the float arithmetic the
    // layout is defined by (element i lies trunc(step x i) to the right of the first).
    float GetStep() const { return static_cast<float>(m_elementSize.Width()) + m_spacing; }
    const Rect& GetElementSize() const { return m_elementSize; }
    // Stored data as a file holds it (rebuilding from outside data): nothing derived is refreshed.
    void RestoreLayout(int32_t count, const Rect& elementSize, float spacing)
    {
        m_count = count;
        m_elementSize = elementSize;
        m_spacing = spacing;
    }

    // Calls visit(offset) with the horizontal offset of every element whose frame can show inside
    // `clip`, in element order, each distinct offset once. Bounded by what is visible, whatever the
    // count and gap.
    template <typename Visit> void ForEachVisibleElement(const Rect& clip, Visit visit) const;

private:
    float m_spacing = 5.0f;
    int32_t m_count = 3;
    Rect m_elementSize;
};

// Whether `figure` is a row of rectangles: the one way to ask. By the type name, as the file and the
// evaluation tell figures apart (a file's figure is kept only when its name fits its class).
inline bool IsRow(const NSobject& figure)
{
    return figure.IsType(NSKyomeiRect::kTypeName);
}

// `figure` as a row, or null when it is none.
const NSKyomeiRect* AsRow(const NSobject& figure);
NSKyomeiRect* AsRow(NSobject& figure);

} // namespace quorvel

#include "core/model/ns_kyomei_rect_layout.h"
