#pragma once

#include "core/model/ns_object.h"

namespace quorvel {

// One face of the facade: an axis-parallel rectangle with four corner handles
// (0 top-left, 1 top-right, 2 bottom-right, 3 bottom-left).
class NSRect : public NSobject {
public:
    static const ClassRecord kClass;
    static constexpr std::string_view kTypeName = "NSRect";

    NSRect() { m_typeName = kTypeName; }

    const ClassRecord& GetRuntimeClass() const override { return kClass; }
    // Bounds, then the attribute record.
    void Serialize(ArchiveWriter& ar) const override;
    void Serialize(ArchiveReader& ar) override;
    std::unique_ptr<Serializable> Clone() const override;

    // Copies the bounds too when the source is exactly an "NSRect".
    void CopyFrom(const NSobject& source) override;
    // Moves the grabbed corner to (x, y) unless that leaves the rectangle narrower or lower than 2.
    void DragHandle(int32_t x, int32_t y) override;
    void MoveBy(int32_t dx, int32_t dy) override;
    int32_t GetWidth() const override { return m_bounds.Width(); }
    int32_t GetArea(int32_t whole) const override;
    // Builds the handles first when there are none (a figure rebuilt from outside data).
    bool HitTest(int32_t x, int32_t y) override;
    void RebuildHandles() override;
    void Draw(DeviceContext& dc) const override;

    // The bounds exactly as the source holds them, then the attribute copy; no normalising, no
    // handle rebuild.
    virtual void CopyBoundsFrom(const NSRect& source);
    void SetBounds(int32_t left, int32_t top, int32_t right, int32_t bottom);
    // Normalises, then rebuilds the handles.
    virtual void SetBoundsRect(const Rect& rect);

    const Rect& GetBounds() const { return m_bounds; }
    // The bounds as stored data: not normalised, handles untouched (rebuilding from outside data).
    void RestoreBounds(const Rect& rect) { m_bounds = rect; }

protected:
    // Appends the four corner handles of m_bounds after clearing the list.
    void BuildCornerHandles();

    Rect m_bounds;
};

// `figure` as a rectangle, or null when it is none: an "NSRect", or a row ("NSKyomeiRect"), whose
// bounds are its first element. By the type name, as IsRow asks.
const NSRect* AsRect(const NSobject& figure);
NSRect* AsRect(NSobject& figure);

} // namespace quorvel
