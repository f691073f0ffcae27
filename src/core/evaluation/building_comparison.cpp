/*
 * Compares two buildings in two forms: CompareFigures gives bare numbers, CompareBuildings the
 * texts with the state of the price. In both, the right building is measured against the left, so
 * swapping the arguments changes the meaning of the result. Numbers that cannot be computed are
 * left empty, and the digit functions format those that can.
 */
#include "core/evaluation/building_comparison.h"

#include <cmath>

#include "core/evaluation/fixed_text.h"
#include "core/evaluation/normaliser_check.h"
#include "core/evaluation/price_text.h"
#include "core/evaluation/result_texts.h"

namespace quorvel {

namespace {

// Refuses zero, negative, infinite and NaN reflection values, which leaves all the figures empty.
bool IsComparable(const NSResultRecode& building)
{
    const float value = building.GetReflectionValue();
    return std::isfinite(value) && value > 0.0f;
}

} // namespace

ComparisonFigures CompareFigures(const NSResultRecode& left, const NSResultRecode& right, std::optional<int32_t> price)
{
    ComparisonFigures figures;
    if (!IsComparable(left) || !IsComparable(right))
        return figures;
    const float e = static_cast<float>(right.EfficiencyAgainst(left));
    const float d = static_cast<float>(right.DistanceFactor(left));
    const float s = static_cast<float>(right.AreaFactor(left));
    // The tests see the values already narrowed to float, the form in which they are stored. The
    // three are set together or not at all.
    if (std::isfinite(e) && std::isfinite(d) && std::isfinite(s) && e > 0.0f) {
        figures.efficiency = e;
        figures.distance = d;
        figures.area = s;
    }
    // Only a positive price is a land price (see LandPriceRefusal).
    if (price && *price > 0) {
        // The price reaches the conversion as a float, and the exact integer is taken off again.
        const double converted = right.ConvertLandPrice(left, static_cast<float>(*price));
        // The float matters for large prices: 16777217 goes in as 16777216, so a conversion that
        // returned just that would give a difference of -1.
        const float diff = static_cast<float>(converted - static_cast<double>(*price));
        if (std::isfinite(diff))
            figures.priceDifference = diff;
    }
    return figures;
}

std::string FactorDigits(float value)
{
    return FixedText(static_cast<double>(value), 3);
}

std::string PriceDifferenceDigits(float difference)
{
    // Printed in full even beyond 32 bits; "not a number" cannot reach here (see CompareFigures).
    const double magnitude = std::trunc(std::fabs(static_cast<double>(difference)));
    // A difference of -1234.7 becomes "-1234", and one of -0.4 becomes "0".
    const std::string amount = FixedText(magnitude, 0);
    // A loss of less than one yen is 0, never "-0".
    return difference >= 0.0f || magnitude == 0.0 ? amount : "-" + amount;
}

BuildingComparison CompareBuildings(
    const NSResultRecode& left, const NSResultRecode& right, std::optional<std::string_view> typedPrice)
{
    BuildingComparison comparison;
    if (&left == &right) {
        comparison.sameBuilding = true;
        comparison.efficiencyText = kChooseDifferentBuildings;
        if (typedPrice)
            comparison.priceText = kChooseDifferentBuildings;
        // Leaves the price at 0, its reading at NotRead and the warning empty, even when a price
        // was typed.
        return comparison;
    }
    comparison.efficiencyText = EfficiencyText(left, right);
    if (typedPrice) {
        const std::optional<int32_t> read = ParseLandPrice(*typedPrice);
        // The price is dereferenced whenever there is no refusal, so LandPriceRefusal has to
        // refuse an empty reading.
        comparison.price = LandPriceRefusal(read) ? 0 : *read;
        comparison.priceText = LandPriceText(left, right, read);
        comparison.priceReading = !LandPriceRefusal(read) ? LandPriceReading::Converted
            : read && *read == 0                          ? LandPriceReading::Missing
                                                          : LandPriceReading::OutOfRange;
    }
    // The warning accompanies the texts and does not replace them.
    if (HaveDifferentNormalisers(left, right))
        comparison.warning = kDifferentNormalisersWarning;
    return comparison;
}

} // namespace quorvel
