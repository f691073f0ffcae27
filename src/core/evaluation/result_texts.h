#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/evaluation/ns_result_recode.h"
#include "core/evaluation/price_text.h"

// The sentences of the comparison window, as UTF-8 for the screen. `left` is building A (the left
// list), `right` building B (the right list); both must be different entries, which the window
// checks by position before it calls these.
namespace quorvel {

// Shown when both lists select the same entry.
inline constexpr std::string_view kChooseDifferentBuildings = "異なる建造物を選択してください。";
// Shown when the price box holds 0 or no leading digits.
inline constexpr std::string_view kEnterLandPrice = "地所価格を入力して下さい。";
// Shown when the price box holds an amount below 0 or beyond 32 bits: a land price is a positive
// amount of yen.
inline constexpr std::string_view kLandPriceRange = "地所価格は 1 から 2147483647 までの整数で入力してください。";

// Why a price read from the price box (what ParseLandPrice gave) is not taken, as every place that
// takes a price says it; nothing for a price that is taken, from 1 to 2147483647 yen.
std::optional<std::string_view> LandPriceRefusal(std::optional<int32_t> read);

// The efficiency text after "表示": the efficiency, the distance and area factors and the wording
// for more or less oppression. A zero or negative reflection value (or a quotient too large or
// small for a float) gives a sentence saying so instead of numbers.
std::string EfficiencyText(const NSResultRecode& left, const NSResultRecode& right);

// The land-price text after "換算" with `typed` in the price box, read by ParseLandPrice;
// `storedPrice` receives the price read (0 when it is refused).
std::string LandPriceText(
    const NSResultRecode& left, const NSResultRecode& right, std::string_view typed, int32_t* storedPrice = nullptr);
// The same for a price already read: none when the typed text did not fit in 32 bits. A refused
// price gives its refusal.
std::string LandPriceText(const NSResultRecode& left, const NSResultRecode& right, std::optional<int32_t> price);

} // namespace quorvel
