/*
 * Lays out, stores, drags and draws a row of equal rectangles from the first element's bounds, a
 * count and a gap. The other elements are not stored: drawing and the two gap handles compute
 * their places when needed. New bounds pass through SetBoundsRect, which derives the element size
 * from them and rebuilds the handles. Dragging a gap handle changes the gap alone, then rebuilds
 * the handles so that they follow it.
 */
#include "core/model/ns_kyomei_rect.h"

#include "core/model/archive.h"

namespace quorvel {

const ClassRecord NSKyomeiRect::kClass{
    "NSKyomeiRect", 1, [] { return std::unique_ptr<Serializable>(new NSKyomeiRect); }};

std::unique_ptr<Serializable> NSKyomeiRect::Clone() const
{
    auto copy = std::make_unique<NSKyomeiRect>();
    copy->CopyFrom(*this);
    return copy;
}

void NSKyomeiRect::Serialize(ArchiveWriter& ar) const
{
    ar.WriteInt32(m_count);
    ar.WriteRect(m_elementSize);
    ar.WriteFloat(m_spacing);
    NSRect::Serialize(ar);
}

void NSKyomeiRect::Serialize(ArchiveReader& ar)
{
    // Read before the rectangle's record: NSRect's reader ends in the virtual RebuildHandles,
    // which here already needs the count and the gap.
    m_count = ar.ReadInt32();
    m_elementSize = ar.ReadRect();
    m_spacing = ar.ReadFloat();
    NSRect::Serialize(ar);
}

void NSKyomeiRect::CopyFrom(const NSobject& source)
{
    // Any other source, a plain "NSRect" included, gives its attributes and handles only; this
    // group's bounds and layout stay.
    if (const NSKyomeiRect* row = AsRow(source))
        CopyPeriodicFrom(*row);
    else
        NSobject::CopyFrom(source);
}

void NSKyomeiRect::CopyPeriodicFrom(const NSKyomeiRect& source)
{
    m_count = source.m_count;
    m_elementSize = source.m_elementSize;
    m_spacing = source.m_spacing;
    CopyBoundsFrom(source);
}

void NSKyomeiRect::DragHandle(int32_t x, int32_t y)
{
    // Handles 0 to 3 are finished here; for 4 and 5 the base method returns without a change.
    NSRect::DragHandle(x, y);
    if (m_grabbedHandle == 4) {
        m_spacing = static_cast<float>(WrapSub(x, m_bounds.right));
        RebuildHandles();
    } else if (m_grabbedHandle == 5) {
        // The divisor is count - 1: a group of fewer than two elements (only from a damaged
        // file) has no last element apart from the first, so the drag is ignored.
        if (m_count < 2)
            return;
        // Solves the last element's left edge for the gap. With width 10, right edge 10, count 4
        // and x = 45: 35 from the right edge, less 20 for the two middle elements, over 3 gaps
        // gives 5.
        const double fromRight = static_cast<double>(WrapSub(x, m_bounds.right));
        const double middle = static_cast<double>(m_bounds.Width()) * (static_cast<double>(m_count) - 2.0);
        m_spacing = static_cast<float>((fromRight - middle) / (static_cast<double>(m_count) - 1.0));
        RebuildHandles();
    }
}

void NSKyomeiRect::MoveBy(int32_t dx, int32_t dy)
{
    NSRect::MoveBy(dx, dy);
    // Passing the moved bounds through the setter also normalises them and resets the element size
    // to match.
    SetBoundsRect(m_bounds);
}

int32_t NSKyomeiRect::GetArea(int32_t whole) const
{
    const int32_t w = m_elementSize.Width();
    const int32_t h = m_elementSize.Height();
    if (whole == 0)
        return WrapMul(w, h);
    const float gaps = static_cast<float>(WrapSub(m_count, 1)) * m_spacing;
    const int32_t rowWidth = WrapAdd(TruncToInt(gaps), WrapMul(m_count, w));
    return WrapMul(WrapMul(rowWidth, m_count), h);
}

void NSKyomeiRect::RebuildHandles()
{
    BuildCornerHandles();
    const int32_t s = m_attributes.m_handleSize;
    // Summed in 64 bits, so large coordinates cannot overflow before the halving.
    const int32_t midY = static_cast<int32_t>((static_cast<int64_t>(m_bounds.top) + m_bounds.bottom) / 2);
    m_handles.push_back(Rect::Around(WrapAdd(m_bounds.right, TruncToInt(m_spacing)), midY, s));
    // The inverse of the drag on handle 5: right edge 10, width 10, count 4 and gap 5 give 10 + 20
    // + 15 = 45.
    const int32_t beforeLast = WrapAdd(m_bounds.right, WrapMul(WrapSub(m_count, 2), m_bounds.Width()));
    const float lastX = static_cast<float>(beforeLast) + static_cast<float>(WrapSub(m_count, 1)) * m_spacing;
    m_handles.push_back(Rect::Around(TruncToInt(lastX), midY, s));
}

void NSKyomeiRect::Draw(DeviceContext& dc) const
{
    ForEachVisibleElement(
        dc.ClipBox(), [&](int32_t offset) { dc.FrameRect(m_bounds.Offsetted(offset, 0), m_attributes.m_lineColor); });
    if (m_selected)
        DrawHandles(dc);
}

void NSKyomeiRect::SetBoundsRect(const Rect& rect)
{
    m_bounds = rect;
    m_bounds.Normalize();
    // GetWidth and GetStep read this size, not the bounds, so it has to change together with them.
    m_elementSize = Rect{0, 0, m_bounds.Width(), m_bounds.Height()};
    RebuildHandles();
}

const NSKyomeiRect* AsRow(const NSobject& figure)
{
    return IsRow(figure) ? dynamic_cast<const NSKyomeiRect*>(&figure) : nullptr;
}

NSKyomeiRect* AsRow(NSobject& figure)
{
    return IsRow(figure) ? dynamic_cast<NSKyomeiRect*>(&figure) : nullptr;
}

} // namespace quorvel
