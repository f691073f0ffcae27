#pragma once

#include <string>

namespace quorvel {

// The name offered for the next building registered where `registeredCount` are registered
// already, in UTF-8: "建造物" and the number it will have, counted from 1.
std::string ProposedBuildingName(int registeredCount);

} // namespace quorvel
