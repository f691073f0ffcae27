/*
 * Holds what figures share: attributes, their file record, and finding and drawing grab handles.
 * Hit testing stores the index of the handle found in m_grabbedHandle, and a later DragHandle in a
 * derived class uses that index to decide what to change. Moving, dragging, area and body drawing
 * do nothing or give zero here, as this class has no geometry.
 */
#include "core/model/ns_object.h"

#include <algorithm>
#include <cmath>
#include <type_traits>

#include "core/model/archive.h"

namespace quorvel {

const ClassRecord NSobject::kClass{"NSobject", 1, [] { return std::unique_ptr<Serializable>(new NSobject); }};

std::unique_ptr<Serializable> NSobject::Clone() const
{
    auto copy = std::make_unique<NSobject>();
    copy->CopyFrom(*this);
    // CopyFrom leaves the type name out, so a clone must take it over separately.
    copy->m_typeName = m_typeName;
    return copy;
}

void NSobject::Serialize(ArchiveWriter& ar) const
{
    // The order of ForEachField is the file order, and the reader walks the same list. Reordering,
    // adding or removing a field therefore changes the record; each field takes one float or one
    // 32-bit integer.
    ForEachField(m_attributes, [&](const char*, auto value) {
        if constexpr (std::is_same_v<decltype(value), float>)
            ar.WriteFloat(value);
        else
            ar.WriteUInt32(static_cast<uint32_t>(value));
    });
    ar.WriteString(m_typeName);
}

void NSobject::Serialize(ArchiveReader& ar)
{
    ForEachField(m_attributes, [&](const char*, auto& value) {
        using Field = std::remove_reference_t<decltype(value)>;
        if constexpr (std::is_same_v<Field, float>)
            value = ar.ReadFloat();
        else
            value = static_cast<Field>(ar.ReadUInt32());
    });
    m_typeName = ar.ReadString();
}

void NSobject::SetCurvature(int32_t value)
{
    m_attributes.m_lineColor = kCyan;
    m_attributes.m_curvature = value;
}

void NSobject::CopyFrom(const NSobject& source)
{
    // Appended, not replaced: handles the destination already had stay in front until the next
    // rebuild.
    m_handles.insert(m_handles.end(), source.m_handles.begin(), source.m_handles.end());
    m_attributes = source.m_attributes;
}

void NSobject::DragHandle(int32_t, int32_t)
{}

void NSobject::MoveBy(int32_t, int32_t)
{}

int32_t NSobject::GetArea(int32_t) const
{
    return 0;
}

bool NSobject::HitTest(int32_t, int32_t)
{
    return false;
}

const Rect* NSobject::HitHandle(int32_t x, int32_t y)
{
    for (std::size_t i = 0; i < m_handles.size(); ++i) {
        if (m_handles[i].Contains(x, y)) {
            m_grabbedHandle = static_cast<int32_t>(i);
            return &m_handles[i];
        }
    }
    return nullptr;
}

const Rect* NSobject::HitHandleAtZoom(int32_t x, int32_t y, double zoom)
{
    // The zoom must be above zero, since the reach below is divided by it.
    if (zoom == 1.0)
        return HitHandle(x, y);
    for (std::size_t i = 0; i < m_handles.size(); ++i) {
        const Rect& handle = m_handles[i];
        // Widened to 64 bits, so that extreme coordinates from a damaged file cannot overflow.
        const int64_t half = (static_cast<int64_t>(handle.right) - handle.left) / 2;
        // A handle without a positive size cannot be grabbed.
        if (half <= 0 || handle.bottom <= handle.top)
            continue;
        const int64_t centreX = handle.left + half;
        const int64_t centreY = handle.top + (static_cast<int64_t>(handle.bottom) - handle.top) / 2;
        // At least the drawing pixels either side of the centre, so a handle far zoomed in can
        // still be grabbed on either side of its corner.
        const int64_t reach = std::max<int64_t>(1, std::llround(static_cast<double>(half) / zoom));
        // Half-open like Rect::Contains. A half side of 4 at zoom 2 reaches 2 pixels; at zoom 16
        // it rounds to 0 and is raised to 1, which covers the centre pixel and the one before it.
        if (x >= centreX - reach && x < centreX + reach && y >= centreY - reach && y < centreY + reach) {
            m_grabbedHandle = static_cast<int32_t>(i);
            return &handle;
        }
    }
    return nullptr;
}

void NSobject::DrawHandles(DeviceContext& dc) const
{
    for (const Rect& handle : m_handles)
        dc.FillHandle(handle, m_attributes.m_handleColor);
}

void NSobject::Draw(DeviceContext&) const
{}

} // namespace quorvel
