/*
 * Saves and restores one spectrum line as four consecutive floats; the two Serialize functions
 * must keep the same field order, or values would land in the wrong members without notice.
 */
#include "core/evaluation/ns_result.h"

#include "core/model/archive.h"

namespace quorvel {

const ClassRecord NSResult::kClass{"NSResult", 1, [] { return std::unique_ptr<Serializable>(new NSResult); }};

void NSResult::Serialize(ArchiveWriter& ar) const
{
    ar.WriteFloat(m_fWavelength);
    ar.WriteFloat(m_fNormWavelength);
    ar.WriteFloat(m_fReflection);
    ar.WriteFloat(m_fShare);
}

void NSResult::Serialize(ArchiveReader& ar)
{
    m_fWavelength = ar.ReadFloat();
    m_fNormWavelength = ar.ReadFloat();
    m_fReflection = ar.ReadFloat();
    m_fShare = ar.ReadFloat();
}

} // namespace quorvel
