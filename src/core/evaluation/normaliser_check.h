#pragma once

#include <optional>
#include <string_view>

#include "core/evaluation/ns_result_recode.h"

// Buildings registered in different program runs were divided by different wavelength normalisers,
// and their quotient of reflection values then means nothing. The normaliser is not stored, but
// every line keeps both its wavelength and its normalised wavelength, so it can be read back.
namespace quorvel {

// Shown under a comparison (and printed by the command-line tool) when the two buildings were
// registered under different normalisers.
inline constexpr std::string_view kDifferentNormalisersWarning =
    "注意: この2つの建造物は異なる基準で登録されているため、比較結果は正確ではありません。"
    "同じ実行中に登録し直してください。";

// The normaliser `building` was registered under: a line's wavelength divided by its normalised
// wavelength, taken from the line with the largest wavelength (the first building of a run has its
// normaliser there exactly). Lines whose quotient is no positive finite number (a zero width, a
// damaged file) are passed over. Nothing for a building without such a line.
std::optional<double> RecoveredNormaliser(const NSResultRecode& building);

// Whether two normalisers differ by more than the rounding of a single-precision normalised
// wavelength can explain.
bool NormalisersDiffer(double first, double second);

// Whether the comparison of `left` and `right` mixes normalisers. A building without a normaliser
// never does.
bool HaveDifferentNormalisers(const NSResultRecode& left, const NSResultRecode& right);

} // namespace quorvel
