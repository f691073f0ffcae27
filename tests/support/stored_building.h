#pragma once

#include <initializer_list>
#include <memory>
#include <utility>

#include "core/evaluation/ns_result_recode.h"

namespace quorvel::test_buildings {

// A registered building as a file can hold it: spectrum lines of (wavelength, normalised
// wavelength), from which its normaliser is read back.
inline std::unique_ptr<NSResultRecode> StoredBuilding(std::initializer_list<std::pair<float, float>> lines)
{
    auto building = std::make_unique<NSResultRecode>();
    for (const auto& [wavelength, normalised] : lines) {
        auto line = std::make_unique<NSResult>();
        line->m_fWavelength = wavelength;
        line->m_fNormWavelength = normalised;
        line->m_fShare = 1.0f;
        building->MutableResults().push_back(std::move(line));
    }
    return building;
}

} // namespace quorvel::test_buildings
