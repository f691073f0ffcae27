#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/model/device_context.h"
#include "core/model/figure_attributes.h"
#include "core/model/geometry.h"
#include "core/model/serializable.h"

namespace quorvel {

// The argument of NSobject::GetArea: one element of a group, or the whole figure.
inline constexpr int32_t kElementArea = 0;
inline constexpr int32_t kWholeArea = 1;

// Base of every traced figure: the attributes the evaluation weighs, the drawing colours, the grab
// handles and the selection state. It has no geometry of its own; NSRect and NSKyomeiRect give it.
// Code tells the concrete class apart by the type name ("NSRect", "NSKyomeiRect") through AsRect,
// IsRow and AsRow. A file's figure is kept only when its stored name is its class's own, and AsRect
// and AsRow check the class as well: a figure is never taken for a class it is not.
class NSobject : public Serializable {
public:
    static const ClassRecord kClass;

    NSobject() = default;
    ~NSobject() override = default;

    const ClassRecord& GetRuntimeClass() const override { return kClass; }
    // The attribute record shared by every figure class.
    void Serialize(ArchiveWriter& ar) const override;
    void Serialize(ArchiveReader& ar) override;
    std::unique_ptr<Serializable> Clone() const override;

    virtual int32_t GetCurvature() const { return m_attributes.m_curvature; }
    // Also turns the outline cyan for good, even for 0.
    virtual void SetCurvature(int32_t value);
    // Copies the attributes and appends copies of the source's handles. The selection, the grabbed
    // handle and the type name are not copied.
    virtual void CopyFrom(const NSobject& source);
    virtual void SetConvexKind(int32_t value) { m_attributes.m_convexKind = value; }
    virtual int32_t GetConvexKind() const { return m_attributes.m_convexKind; }
    virtual void SetConcaveKind(int32_t value) { m_attributes.m_concaveKind = value; }
    virtual int32_t GetConcaveKind() const { return m_attributes.m_concaveKind; }
    virtual int32_t GetRecessEdges() const { return m_attributes.m_recessEdges; }
    virtual void SetRecessEdges(int32_t value) { m_attributes.m_recessEdges = value; }
    virtual float GetHorizontalTilt() const { return m_attributes.m_horizontalTilt; }
    virtual void SetHorizontalTilt(float value) { m_attributes.m_horizontalTilt = value; }
    virtual float GetVerticalTilt() const { return m_attributes.m_verticalTilt; }
    virtual void SetVerticalTilt(float value) { m_attributes.m_verticalTilt = value; }
    virtual int32_t GetBrightness() const { return m_attributes.m_brightness; }
    virtual void SetBrightness(int32_t value) { m_attributes.m_brightness = value; }
    virtual void DragHandle(int32_t x, int32_t y);
    virtual void ReleaseHandle() { m_grabbedHandle = -1; }
    virtual void MoveBy(int32_t dx, int32_t dy);
    virtual int32_t GetWidth() const { return 0; }
    // kWholeArea (any nonzero value) asks for the area of the whole figure, kElementArea for one
    // element of a group.
    virtual int32_t GetArea(int32_t whole) const;
    virtual bool HitTest(int32_t x, int32_t y);
    // The first handle (in list order) containing the point; it becomes the grabbed handle.
    // Null, with the grabbed handle unchanged, when none does. The pointer lives until the
    // handles are rebuilt.
    virtual const Rect* HitHandle(int32_t x, int32_t y);
    // The same for handles shown at their size in screen pixels over a drawing shown `zoom` times
    // its size: each reaches half its side divided by the zoom (at least one drawing pixel) either
    // side of its centre. At 100 % it is the test above.
    const Rect* HitHandleAtZoom(int32_t x, int32_t y, double zoom);
    virtual void SetSelected(bool selected) { m_selected = selected; }
    virtual void RebuildHandles() {}
    virtual void DrawHandles(DeviceContext& dc) const;
    virtual void Draw(DeviceContext& dc) const;
    virtual std::string GetTypeName() const { return m_typeName; }

    int32_t GetHandleSize() const { return m_attributes.m_handleSize; }
    int32_t GetTopShape() const { return m_attributes.m_topShape; }
    void SetTopShape(int32_t value) { m_attributes.m_topShape = value; }

    // Read access for the program's own views of a figure (drawing, the command-line tool).
    bool IsSelected() const { return m_selected; }
    int32_t GetGrabbedHandle() const { return m_grabbedHandle; }
    const std::vector<Rect>& GetHandles() const { return m_handles; }
    Colour GetHandleColor() const { return m_attributes.m_handleColor; }
    Colour GetLineColor() const { return m_attributes.m_lineColor; }
    bool IsType(std::string_view typeName) const { return m_typeName == typeName; }

    // Every stored attribute at once, as stored: no setter's side effects (the curvature's outline
    // colour, a group's refusal). For undo and for figures rebuilt from outside data.
    const FigureAttributes& GetAttributes() const { return m_attributes; }
    void RestoreAttributes(const FigureAttributes& attributes) { m_attributes = attributes; }

protected:
    // The stored attributes (m_brightness, m_topShape, ... m_curvature) with their initial values.
    FigureAttributes m_attributes;
    int32_t m_grabbedHandle = -1;
    bool m_selected = false;
    std::vector<Rect> m_handles;
    std::string m_typeName;
};

} // namespace quorvel
