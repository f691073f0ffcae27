/*
 * Gives a figure its rectangle: storing, copying, dragging by a corner, moving, hit testing and
 * drawing. Changes made by dragging, moving or setting bounds end in RebuildHandles, so the corner
 * handles follow the bounds. SetBoundsRect and RebuildHandles are virtual, which lets a group
 * reuse the corner drag and the reader while keeping its own layout and extra handles up to date.
 * RestoreBounds and the copy methods skip that step.
 */
#include "core/model/ns_rect.h"

#include "core/model/archive.h"
#include "core/model/ns_kyomei_rect.h"

namespace quorvel {

const ClassRecord NSRect::kClass{"NSRect", 1, [] { return std::unique_ptr<Serializable>(new NSRect); }};

std::unique_ptr<Serializable> NSRect::Clone() const
{
    auto copy = std::make_unique<NSRect>();
    copy->CopyFrom(*this);
    return copy;
}

void NSRect::Serialize(ArchiveWriter& ar) const
{
    ar.WriteRect(m_bounds);
    NSobject::Serialize(ar);
}

void NSRect::Serialize(ArchiveReader& ar)
{
    m_bounds = ar.ReadRect();
    // The attributes must be in place before the handles are rebuilt, because the handle size is
    // one of them.
    NSobject::Serialize(ar);
    // A figure read is ready as one just drawn: Select All shows its handles, and the view knows
    // where it reaches, before any click. A row has read its layout before this.
    RebuildHandles();
}

void NSRect::CopyFrom(const NSobject& source)
{
    // The exact name is asked for, so a group as source passes on attributes and handles but not
    // its bounds.
    if (source.GetTypeName() == kTypeName)
        CopyBoundsFrom(static_cast<const NSRect&>(source));
    else
        NSobject::CopyFrom(source);
}

void NSRect::CopyBoundsFrom(const NSRect& source)
{
    m_bounds = source.m_bounds;
    // Called by its qualified name: a virtual call would come back to the override that led here
    // and never end.
    NSobject::CopyFrom(source);
}

void NSRect::DragHandle(int32_t x, int32_t y)
{
    Rect candidate;
    switch (m_grabbedHandle) {
    case 0:
        // Each case replaces the two edges that meet in the grabbed corner and keeps the opposite
        // two. With the right edge at 10, dragging corner 0 to x = 8 leaves width 2 and is
        // accepted; x = 9 leaves 1 and is refused.
        candidate = {x, y, m_bounds.right, m_bounds.bottom};
        break;
    case 1:
        candidate = {m_bounds.left, y, x, m_bounds.bottom};
        break;
    case 2:
        candidate = {m_bounds.left, m_bounds.top, x, y};
        break;
    case 3:
        candidate = {x, m_bounds.top, m_bounds.right, y};
        break;
    default:
        return;
    }
    // Tested before normalising, so a corner can never be pulled onto or past the opposite edges.
    if (candidate.Height() < 2 || candidate.Width() < 2)
        return;
    // Ends in the virtual SetBoundsRect, so for a group the element size follows the corner.
    SetBounds(candidate.left, candidate.top, candidate.right, candidate.bottom);
}

void NSRect::MoveBy(int32_t dx, int32_t dy)
{
    m_bounds.Offset(dx, dy);
    RebuildHandles();
}

int32_t NSRect::GetArea(int32_t) const
{
    // The absolute value makes bounds with one reversed axis count as positive: -10 by 5 gives 50.
    // A product too large for 32 bits wraps.
    return WrapAbs(WrapMul(m_bounds.Height(), m_bounds.Width()));
}

bool NSRect::HitTest(int32_t x, int32_t y)
{
    if (m_handles.empty())
        RebuildHandles();
    return m_bounds.Contains(x, y);
}

void NSRect::BuildCornerHandles()
{
    // Clearing ends the life of pointers HitHandle returned. The order of the four corners below
    // must match the cases in DragHandle, which knows a corner by its index alone.
    m_handles.clear();
    m_handles.reserve(4);
    const int32_t s = m_attributes.m_handleSize;
    m_handles.push_back(Rect::Around(m_bounds.left, m_bounds.top, s));
    m_handles.push_back(Rect::Around(m_bounds.right, m_bounds.top, s));
    m_handles.push_back(Rect::Around(m_bounds.right, m_bounds.bottom, s));
    m_handles.push_back(Rect::Around(m_bounds.left, m_bounds.bottom, s));
}

void NSRect::RebuildHandles()
{
    BuildCornerHandles();
}

void NSRect::Draw(DeviceContext& dc) const
{
    dc.FrameRect(m_bounds, m_attributes.m_lineColor);
    if (m_selected)
        DrawHandles(dc);
}

void NSRect::SetBounds(int32_t left, int32_t top, int32_t right, int32_t bottom)
{
    SetBoundsRect(Rect{left, top, right, bottom});
}

void NSRect::SetBoundsRect(const Rect& rect)
{
    m_bounds = rect;
    m_bounds.Normalize();
    RebuildHandles();
}

const NSRect* AsRect(const NSobject& figure)
{
    // The name decides first, then the cast confirms the class, so a figure whose name does not
    // fit its class cannot be used as a rectangle by mistake.
    const bool rect = figure.IsType(NSRect::kTypeName) || IsRow(figure);
    return rect ? dynamic_cast<const NSRect*>(&figure) : nullptr;
}

NSRect* AsRect(NSobject& figure)
{
    const bool rect = figure.IsType(NSRect::kTypeName) || IsRow(figure);
    return rect ? dynamic_cast<NSRect*>(&figure) : nullptr;
}

} // namespace quorvel
