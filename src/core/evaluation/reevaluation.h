#pragma once

#include <cstddef>
#include <memory>
#include <span>
#include <vector>

#include "core/evaluation/ns_result_recode.h"

namespace quorvel {

// Buildings registered in different program runs were divided by different wavelength normalisers.
// Evaluating their figure copies again, one after another in this run, divides them all by this
// run's normaliser: the one the run already has, or, when it has none yet, the one the first
// building that yields a spectrum line sets, exactly as registering them now would.
struct Reevaluation {
    // One entry per building, in list order: a record holding the building's new values (its
    // attribute sum, moment, reflection value, spectrum lines and 形態率; no name, no figure copies), or
    // null for a building kept as stored.
    std::vector<std::unique_ptr<NSResultRecode>> values;
    // The positions of the buildings kept as stored: they hold no figure copies to evaluate (only a
    // hand-made file can have such a building).
    std::vector<std::size_t> kept;
};

// Evaluates the figure copies of every building in list order; the buildings are left unchanged.
// May set the run's normaliser, as registering does.
Reevaluation ReevaluateInOneRun(std::span<const std::unique_ptr<NSResultRecode>> buildings);

} // namespace quorvel
