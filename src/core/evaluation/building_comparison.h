#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/evaluation/ns_result_recode.h"

// The comparison of two registered buildings as every place that shows one shows it: the comparison
// window, and the command-line tool's compare and report.
namespace quorvel {

// How the land price of a comparison was read.
enum class LandPriceReading {
    NotRead, // no price was given, or both sides are the same entry
    Converted, // a price from 1 to 2147483647: the price text tells the gain or loss
    Missing, // 0, or no leading digits: the price text asks for a price
    OutOfRange, // below 0, or beyond 32 bits: the price text says which amounts are taken
};

struct BuildingComparison {
    // Both sides are the same entry of the registered list: both texts then ask for different
    // buildings, and the price is not read. Entries are told apart by position, never by name.
    bool sameBuilding = false;
    // What "表示" shows.
    std::string efficiencyText;
    // What "換算" shows; empty when no price was given.
    std::string priceText;
    LandPriceReading priceReading = LandPriceReading::NotRead;
    // The price read when it was converted; 0 otherwise (a refused price included).
    int32_t price = 0;
    // The note that the two were registered under different normalisers; empty when they were not.
    std::string warning;
};

// The numbers behind a comparison's texts, as the window stores them (single-precision floats): the
// texts are written from these, so a table or chart built from them shows the window's digits.
struct ComparisonFigures {
    // The efficiency e of `right` against `left`, and the distance and area factors. Nothing when a
    // reflection value is zero or negative, or a result is no finite positive float: the efficiency
    // text then gives the reason instead of numbers.
    std::optional<float> efficiency;
    std::optional<float> distance;
    std::optional<float> area;
    // The gain (positive) or loss (negative) on the land price, before truncation. Nothing without a
    // price, for a price of 0 or below, or when it cannot be computed (the price text says why).
    std::optional<float> priceDifference;
};

// The numbers of the comparison of `right` (building B) against `left` (building A) at `price`.
// Unlike CompareBuildings it does not tell entries apart: a building against itself gives 1.
ComparisonFigures CompareFigures(
    const NSResultRecode& left, const NSResultRecode& right, std::optional<int32_t> price = {});

// A factor or an efficiency as the window writes it: "%1.3f", with a point whatever the locale.
std::string FactorDigits(float value);
// A price difference as the window counts it, its magnitude truncated toward zero, with "-" before
// a loss: "-3628291" where the window says "3628291 円、損"; a loss below one yen is "0".
std::string PriceDifferenceDigits(float difference);

// Compares `right` (building B, the right list) against `left` (building A, the left list), with
// the land price `typedPrice` when one is given, read as the price box reads it. The two are the
// same entry when they are the same object. Texts are UTF-8.
BuildingComparison CompareBuildings(
    const NSResultRecode& left, const NSResultRecode& right, std::optional<std::string_view> typedPrice = {});

} // namespace quorvel
