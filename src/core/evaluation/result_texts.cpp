/*
 * Writes the sentences that compare two buildings, by efficiency or by what it means for a land
 * price. Both texts check their input first and give a single refusal sentence when a check fails.
 * The numbers come from CompareFigures, so this code only chooses the wording and formats digits.
 * A typed price passes through ParseLandPrice and ends in the overload for a price already read.
 */
#include "core/evaluation/result_texts.h"

#include <cmath>

#include "core/evaluation/building_comparison.h"
#include "core/evaluation/fixed_text.h"

namespace quorvel {

namespace {

// A sentence naming the building whose reflection value makes a comparison meaningless, or
// nothing when both can be compared.
std::optional<std::string> UncomparableReason(const NSResultRecode& left, const NSResultRecode& right)
{
    for (const NSResultRecode* building : {&left, &right}) {
        const float value = building->GetReflectionValue();
        // Zero, negative, infinite and NaN values all fail here. The left building is tested
        // first, so it is the one named when neither can be used.
        if (!(std::isfinite(value) && value > 0.0f))
            return building->GetNameUtf8() + " の反射値が 0 以下のため、クオベル効率を求めることができません。";
    }
    return std::nullopt;
}

constexpr std::string_view kOutOfRange = "クオベル効率が大きすぎるか小さすぎるため、数値で表すことができません。";

} // namespace

std::string EfficiencyText(const NSResultRecode& left, const NSResultRecode& right)
{
    if (auto reason = UncomparableReason(left, right))
        return *reason;
    // The numbers a table of comparisons shows too, so both write the same digits.
    const ComparisonFigures figures = CompareFigures(left, right);
    if (!figures.efficiency)
        return std::string(kOutOfRange);
    const float e = *figures.efficiency;

    const std::string a = left.GetNameUtf8();
    const std::string b = right.GetNameUtf8();
    const bool lessened = e < 1.0f;
    std::string text;
    text += a + " のクオベル効率を 1 とすると\n\n";
    text += b + " のクオベル効率は " + FactorDigits(e) + " です。つまり、\n\n";
    text += lessened ? "クオベル効率により圧迫感が減少しています。このため、\n\n"
                     : "クオベル効率により圧迫感が増加しています。このため、\n\n";
    text += b + " は " + a + " にくらべ " + FactorDigits(*figures.distance) + " 倍遠くに見える事になります\n";
    text += lessened ? "\n" : "( つまり、圧迫感が増えた分だけ近く見えます。)\n\n";
    text += "同様に建物の前の敷地面積も見かけ上 " + FactorDigits(*figures.area) + " 倍広く感じられる事になります\n";
    if (!lessened)
        text += "( つまり、圧迫感が増えた分だけ狭く見えます。)";
    return text;
}

// Text without leading digits reads as 0 and asks for a price, while "-5" and "30億" (3000000000,
// which ParseLandPrice gives as nothing) both get the range sentence.
std::optional<std::string_view> LandPriceRefusal(std::optional<int32_t> read)
{
    if (read && *read == 0)
        return kEnterLandPrice;
    if (!read || *read < 0)
        return kLandPriceRange;
    return std::nullopt;
}

std::string LandPriceText(
    const NSResultRecode& left, const NSResultRecode& right, std::string_view typed, int32_t* storedPrice)
{
    const std::optional<int32_t> price = ParseLandPrice(typed);
    // An empty price is always refused, so the dereference needs no check of its own. Storing
    // comes before the buildings are compared, so an accepted price is kept even when they cannot
    // be.
    if (storedPrice != nullptr)
        *storedPrice = LandPriceRefusal(price) ? 0 : *price;
    return LandPriceText(left, right, price);
}

std::string LandPriceText(const NSResultRecode& left, const NSResultRecode& right, std::optional<int32_t> price)
{
    if (const std::optional<std::string_view> refusal = LandPriceRefusal(price))
        return std::string(*refusal);
    if (auto reason = UncomparableReason(left, right))
        return *reason;

    const std::optional<float> difference = CompareFigures(left, right, price).priceDifference;
    if (!difference)
        return std::string(kOutOfRange);
    const float diff = *difference;
    // The magnitude truncated toward zero, printed in full even beyond 32 bits.
    const std::string amount = FixedText(std::trunc(std::fabs(static_cast<double>(diff))), 0);
    // A difference of -1234.9 gives 1234 here; its sign survives only in the choice between gain
    // and loss below.
    std::string text = right.GetNameUtf8() + " の場合、クオベル効率によって " + amount + " 円、";
    text += diff >= 0.0f ? "得をすることになります" : "損をすることになります";
    return text;
}

} // namespace quorvel
