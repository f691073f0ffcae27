#include "core/evaluation/reevaluation.h"

namespace quorvel {

Reevaluation ReevaluateInOneRun(std::span<const std::unique_ptr<NSResultRecode>> buildings)
{
    Reevaluation result;
    result.values.reserve(buildings.size());
    for (std::size_t i = 0; i < buildings.size(); ++i) {
        auto values = std::make_unique<NSResultRecode>();
        if (!values->Evaluate(buildings[i]->GetFigures(), std::string())) {
            result.values.push_back(nullptr);
            result.kept.push_back(i);
            continue;
        }
        // Its 形態率 too is measured again, from its figure copies through its own photograph.
        values->SetPlacedPhotograph(buildings[i]->GetPlacedPhotograph());
        // The building keeps its own name, figure copies and photograph; only the numbers and lines
        // move.
        values->MutableFigures().clear();
        result.values.push_back(std::move(values));
    }
    return result;
}

} // namespace quorvel
