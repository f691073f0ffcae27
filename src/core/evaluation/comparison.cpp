// The comparison operations of a registered building against another one.
#include <cmath>

#include "core/evaluation/ns_result_recode.h"

namespace quorvel {

double NSResultRecode::EfficiencyAgainst(const NSResultRecode& left) const
{
    return static_cast<double>(m_fReflectionValue) / static_cast<double>(left.m_fReflectionValue);
}

// The efficiency's inverse fourth root is the square root of AreaFactor: an efficiency of 16 gives
// a distance factor of 0.5 and an area factor of 0.25.
double NSResultRecode::DistanceFactor(const NSResultRecode& left) const
{
    return 1.0 / std::sqrt(std::sqrt(EfficiencyAgainst(left)));
}

double NSResultRecode::AreaFactor(const NSResultRecode& left) const
{
    return 1.0 / std::sqrt(EfficiencyAgainst(left));
}

double NSResultRecode::ConvertLandPrice(const NSResultRecode& left, float price) const
{
    const double p = price;
    // Only 60% of the relative area change reaches the price: at efficiency 4 the area factor is
    // 0.5, so 100 becomes 100 - 30 = 70.
    return p + p * (AreaFactor(left) - 1.0) * 0.6;
}

} // namespace quorvel
