/*
 * Turns figures into bytes and JSON text, and the bytes back into new figures. The byte format is
 * a count followed by the objects, written and read in the same order, so a change to the writing
 * side needs its match in the reading side.
 */
#include "core/document/figure_transfer.h"

#include <array>

#include "core/model/archive.h"
#include "core/model/figure_json.h"
#include "core/model/ns_kyomei_rect.h"

namespace quorvel {

std::vector<uint8_t> EncodeFigures(std::span<const NSobject* const> figures)
{
    ArchiveWriter ar;
    ar.WriteCount(figures.size());
    for (const NSobject* figure : figures)
        ar.WriteObject(*figure);
    return ar.TakeBytes();
}

std::optional<FigureList> DecodeFigures(std::span<const uint8_t> bytes)
{
    static const std::array<const ClassRecord*, 2> kFigureClasses{&NSRect::kClass, &NSKyomeiRect::kClass};
    try {
        ArchiveReader ar(bytes, kFigureClasses);
        // The list owns each figure as it is read, so those read before a fault are freed on the
        // way out.
        FigureList figures;
        ReadFigureList(ar, figures);
        if (ar.Remaining() != 0)
            return std::nullopt;
        return figures;
    } catch (const ArchiveError&) {
        return std::nullopt;
    } catch (const std::bad_alloc&) {
        return std::nullopt;
    }
}

std::string FiguresJsonText(std::span<const NSobject* const> figures)
{
    Json list = Json::array();
    for (const NSobject* figure : figures)
        list.push_back(FigureToJson(*figure));
    Json json;
    json["figures"] = std::move(list);
    json["buildings"] = Json::array();
    return json.dump(2) + "\n";
}

} // namespace quorvel
