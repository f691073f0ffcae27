/*
 * Keeps one program-wide number that the getter and setter pass through unchanged.
 */
#include "core/evaluation/wavelength_norm.h"

namespace quorvel {

float g_fWavelengthNorm = 0.0f;

float GetWavelengthNorm()
{
    return g_fWavelengthNorm;
}

void SetWavelengthNorm(float norm)
{
    g_fWavelengthNorm = norm;
}

} // namespace quorvel
