#pragma once

namespace quorvel {

// The wavelength normaliser of this program run: 0.0 until the first registration that yields a
// spectrum line sets it to that building's largest figure width. Never reset, never stored.
extern float g_fWavelengthNorm;

float GetWavelengthNorm();
void SetWavelengthNorm(float norm);

} // namespace quorvel
