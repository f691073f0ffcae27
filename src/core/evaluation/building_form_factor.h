#pragma once

#include <optional>
#include <string>

#include "core/evaluation/form_factor.h"
#include "core/model/figure_list.h"
#include "core/model/placed_photograph.h"

// The 形態率 and solid angle a registered building keeps beside its other values. They are derived
// from what the building already holds (its figure copies and the photograph it was registered
// over), so files never store them: they are measured whenever a building gets its photograph
// (registration, opening a file) and again by "すべて再計算".
namespace quorvel {

// The 形態率 of `figures` traced over `placed`, measured as the 形態率 window measures the figures
// being traced. None when there is no photograph or its focal length is unknown (every building of
// a document the original program wrote): that costs nothing. A value that cannot be measured (a
// box that maps nowhere, too many faces) keeps its fault.
std::optional<FormFactor> FormFactorOver(const FigureList& figures, const std::optional<PlacedPhotograph>& placed);

// Whether `value` holds numbers to show: measured, and without a fault.
bool HasFormFactor(const std::optional<FormFactor>& value);

// What is shown where a building has no 形態率.
inline constexpr const char* kNoFormFactor = "—";

// The 形態率 in percent with two decimals, "9.12 %", marked "≥ 9.12 %" when the photograph's top
// edge cut the building off (the value is then a lower bound); "—" without numbers to show.
std::string FormFactorPercentText(const std::optional<FormFactor>& value);

} // namespace quorvel
