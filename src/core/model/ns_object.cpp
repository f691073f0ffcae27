#include "core/model/ns_object.h"

#include <type_traits>

#include "core/model/archive.h"

namespace quorvel {

const ClassRecord NSobject::kClass{"NSobject", 1, [] { return std::unique_ptr<Serializable>(new NSobject); }};

std::unique_ptr<Serializable> NSobject::Clone() const
{
    auto copy = std::make_unique<NSobject>();
    copy->CopyFrom(*this);
    copy->m_typeName = m_typeName;
    return copy;
}

void NSobject::Serialize(ArchiveWriter& ar) const
{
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

void NSobject::DrawHandles(DeviceContext& dc) const
{
    for (const Rect& handle : m_handles)
        dc.FillRect(handle, m_attributes.m_handleColor);
}

void NSobject::Draw(DeviceContext&) const
{}

} // namespace quorvel
