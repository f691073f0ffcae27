#include "core/evaluation/building_comparison.h"

#include "core/evaluation/normaliser_check.h"
#include "core/evaluation/price_text.h"
#include "core/evaluation/result_texts.h"

namespace quorvel {

BuildingComparison CompareBuildings(
    const NSResultRecode& left, const NSResultRecode& right, std::optional<std::string_view> typedPrice)
{
    BuildingComparison comparison;
    if (&left == &right) {
        comparison.sameBuilding = true;
        comparison.efficiencyText = kChooseDifferentBuildings;
        if (typedPrice)
            comparison.priceText = kChooseDifferentBuildings;
        return comparison;
    }
    comparison.efficiencyText = EfficiencyText(left, right);
    if (typedPrice) {
        const std::optional<int32_t> read = ParseLandPrice(*typedPrice);
        comparison.price = read.value_or(0);
        comparison.priceText = LandPriceText(left, right, read);
        comparison.priceReading = !read ? LandPriceReading::OutOfRange
            : *read == 0                ? LandPriceReading::Missing
                                        : LandPriceReading::Converted;
    }
    if (HaveDifferentNormalisers(left, right))
        comparison.warning = kDifferentNormalisersWarning;
    return comparison;
}

} // namespace quorvel
