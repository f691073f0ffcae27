/*
 * Compares attribute sets through the bits ForEachField visits, and passes capture and restore on
 * to the figure itself.
 */
#include "core/model/figure_attributes.h"

#include <bit>
#include <type_traits>
#include <vector>

#include "core/model/ns_object.h"

namespace quorvel {

namespace {

constexpr std::size_t VisitedBytes()
{
    FigureAttributes attributes;
    std::size_t bytes = 0;
    ForEachField(attributes, [&](const char*, auto& field) { bytes += sizeof(field); });
    return bytes;
}
// The sum falls short of sizeof if a field is not visited, and also if the struct gains padding,
// so the build stops in both cases.
static_assert(VisitedBytes() == sizeof(FigureAttributes), "a field of FigureAttributes is missing from ForEachField");

// The fields as the file stores them: 32 bits each, floats bit for bit.
std::vector<uint32_t> StoredBits(const FigureAttributes& a)
{
    std::vector<uint32_t> bits;
    ForEachField(a, [&](const char*, auto value) {
        if constexpr (std::is_same_v<decltype(value), float>)
            bits.push_back(std::bit_cast<uint32_t>(value));
        else
            bits.push_back(static_cast<uint32_t>(value));
    });
    return bits;
}

} // namespace

bool FigureAttributes::operator==(const FigureAttributes& other) const
{
    // Comparing bits also means that 0.0f and -0.0f differ, although == on floats would call them
    // equal.
    return StoredBits(*this) == StoredBits(other);
}

FigureAttributes CaptureAttributes(const NSobject& figure)
{
    return figure.GetAttributes();
}

void RestoreAttributes(NSobject& figure, const FigureAttributes& attributes)
{
    figure.RestoreAttributes(attributes);
}

} // namespace quorvel
