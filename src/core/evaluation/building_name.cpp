/*
 * Builds the name from the count alone: 2 gives "建造物3".
 */
#include "core/evaluation/building_name.h"

namespace quorvel {

std::string ProposedBuildingName(int registeredCount)
{
    return "建造物" + std::to_string(registeredCount + 1);
}

} // namespace quorvel
