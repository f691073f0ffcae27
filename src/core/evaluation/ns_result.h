#pragma once

#include "core/model/serializable.h"

namespace quorvel {

// One line of a building's spectrum: a wavelength (a figure width in pixels) with the reflection
// of the figures of that width and its share of the building's total.
class NSResult : public Serializable {
public:
    static const ClassRecord kClass;

    const ClassRecord& GetRuntimeClass() const override { return kClass; }
    // Wavelength, normalised wavelength, reflection, share: the reverse of the field order.
    void Serialize(ArchiveWriter& ar) const override;
    void Serialize(ArchiveReader& ar) override;
    std::unique_ptr<Serializable> Clone() const override { return std::make_unique<NSResult>(*this); }

    float m_fShare = 0.0f;
    float m_fReflection = 0.0f;
    float m_fNormWavelength = 0.0f;
    float m_fWavelength = 0.0f;
};

} // namespace quorvel
