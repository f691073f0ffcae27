/*
 * Writes and reads the ordered figure list through the archive's object lists, letting in just the
 * two rectangle classes, and makes empty figures from a type name.
 */
#include "core/model/figure_list.h"

#include "core/model/archive.h"
#include "core/model/ns_kyomei_rect.h"

namespace quorvel {

void WriteFigureList(ArchiveWriter& ar, const FigureList& figures)
{
    WriteObjectList(ar, figures);
}

void ReadFigureList(ArchiveReader& ar, FigureList& figures)
{
    ReadObjectList(ar, figures, [](const NSobject& figure) {
        // Name and class must agree because lookups go by name: AsRow would return null for a
        // group named "NSRect".
        if (figure.IsKindOf(NSRect::kClass))
            return figure.IsType(NSRect::kTypeName);
        if (figure.IsKindOf(NSKyomeiRect::kClass))
            return figure.IsType(NSKyomeiRect::kTypeName);
        return false;
    });
}

std::unique_ptr<NSobject> CreateFigure(std::string_view typeName)
{
    if (typeName == NSRect::kTypeName)
        return std::make_unique<NSRect>();
    if (typeName == NSKyomeiRect::kTypeName)
        return std::make_unique<NSKyomeiRect>();
    return nullptr;
}

} // namespace quorvel
