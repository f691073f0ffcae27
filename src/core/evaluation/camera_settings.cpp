/*
 * Converts focal lengths between pixels and the unit chosen by the person, and applies the
 * settings to a camera. The 35 mm equivalent depends on both sides of the photograph, the
 * horizontal view on its width alone.
 */
#include "core/evaluation/camera_settings.h"

#include "core/evaluation/pinhole_camera.h"

namespace quorvel {

SettingRange FocalRange(FocalUnit unit)
{
    return unit == FocalUnit::Equivalent35mm ? kEquivalent35mmRange : kHorizontalViewRange;
}

double FocalInUnit(FocalUnit unit, double focalPx, int width, int height)
{
    if (unit == FocalUnit::Equivalent35mm)
        return Focal35mmFromPx(focalPx, width, height);
    return HorizontalViewFromPx(focalPx, width);
}

double FocalPxFromUnit(FocalUnit unit, double value, int width, int height)
{
    if (unit == FocalUnit::Equivalent35mm)
        return FocalPxFrom35mm(value, width, height);
    return FocalPxFromHorizontalView(value, width);
}

PhotographCamera WithSettings(const PhotographCamera& before, std::optional<double> focalPx, double pitchDegrees)
{
    PhotographCamera after = before;
    // Two unknown focal lengths count as equal. The comparison is exact, so the source survives
    // only if the caller passes the very value held before.
    if (focalPx != before.focalPx) {
        after.focalPx = focalPx;
        after.source = focalPx ? FocalSource::User : FocalSource::Unknown;
    }
    // -0 is stored as 0: level, as the file and the diagram tell it.
    after.pitchDegrees = pitchDegrees + 0.0;
    return after;
}

} // namespace quorvel
