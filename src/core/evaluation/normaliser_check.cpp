#include "core/evaluation/normaliser_check.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace quorvel {

namespace {

// A normalised wavelength is the quotient rounded to a float: off by at most half a unit in the last
// place, 2^-24 of its value. The normaliser read back from it is off by as much again, so two
// recoveries of one normaliser lie within 2 x 2^-24 of each other; four units in the last place of a
// float (4 x 2^-23) leave room for that and are still far below any difference of two whole widths.
constexpr double kTolerance = 4.0 * std::numeric_limits<float>::epsilon();

} // namespace

std::optional<double> RecoveredNormaliser(const NSResultRecode& building)
{
    std::optional<double> normaliser;
    float widest = -std::numeric_limits<float>::infinity();
    for (const auto& line : building.GetResults()) {
        const double quotient = double(line->m_fWavelength) / double(line->m_fNormWavelength);
        if (!std::isfinite(quotient) || quotient <= 0.0 || !(line->m_fWavelength >= widest))
            continue;
        widest = line->m_fWavelength;
        normaliser = quotient;
    }
    return normaliser;
}

bool NormalisersDiffer(double first, double second)
{
    return std::abs(first - second) > kTolerance * std::max(std::abs(first), std::abs(second));
}

bool HaveDifferentNormalisers(const NSResultRecode& left, const NSResultRecode& right)
{
    const std::optional<double> a = RecoveredNormaliser(left);
    const std::optional<double> b = RecoveredNormaliser(right);
    return a && b && NormalisersDiffer(*a, *b);
}

} // namespace quorvel
