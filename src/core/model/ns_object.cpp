#include "core/model/ns_object.h"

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
    ar.WriteInt32(m_brightness);
    ar.WriteFloat(m_verticalTilt);
    ar.WriteFloat(m_horizontalTilt);
    ar.WriteInt32(m_recessEdges);
    ar.WriteInt32(m_concaveKind);
    ar.WriteInt32(m_convexKind);
    ar.WriteInt32(m_topShape);
    ar.WriteUInt32(m_handleColor);
    ar.WriteUInt32(m_lineColor);
    ar.WriteInt32(m_handleSize);
    ar.WriteInt32(m_curvature);
    ar.WriteString(m_typeName);
}

void NSobject::Serialize(ArchiveReader& ar)
{
    m_brightness = ar.ReadInt32();
    m_verticalTilt = ar.ReadFloat();
    m_horizontalTilt = ar.ReadFloat();
    m_recessEdges = ar.ReadInt32();
    m_concaveKind = ar.ReadInt32();
    m_convexKind = ar.ReadInt32();
    m_topShape = ar.ReadInt32();
    m_handleColor = ar.ReadUInt32();
    m_lineColor = ar.ReadUInt32();
    m_handleSize = ar.ReadInt32();
    m_curvature = ar.ReadInt32();
    m_typeName = ar.ReadString();
}

void NSobject::SetCurvature(int32_t value)
{
    m_lineColor = kCyan;
    m_curvature = value;
}

void NSobject::CopyFrom(const NSobject& source)
{
    m_handles.insert(m_handles.end(), source.m_handles.begin(), source.m_handles.end());
    m_handleSize = source.m_handleSize;
    m_handleColor = source.m_handleColor;
    m_lineColor = source.m_lineColor;
    m_verticalTilt = source.m_verticalTilt;
    m_horizontalTilt = source.m_horizontalTilt;
    m_brightness = source.m_brightness;
    m_concaveKind = source.m_concaveKind;
    m_topShape = source.m_topShape;
    m_recessEdges = source.m_recessEdges;
    m_convexKind = source.m_convexKind;
    m_curvature = source.m_curvature;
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
        dc.FillRect(handle, m_handleColor);
}

void NSobject::Draw(DeviceContext&) const
{}

} // namespace quorvel
