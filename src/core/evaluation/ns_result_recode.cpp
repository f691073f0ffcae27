/*
 * Turns a list of figures into a building record whose reflection value is an attribute sum times
 * a spectrum moment. Evaluate adds up five partial sums, lets BuildSpectrum produce the lines and
 * their moment, and stores both with copies of the figures. BuildSpectrum divides by a wavelength
 * normaliser shared between records, so the order in which buildings are evaluated affects their
 * values. Cloning and serialization carry the stored values over without evaluating again. The
 * form factor is derived from the figure copies and the placed photograph, and the archive
 * functions leave both it and the photograph out.
 */
#include "core/evaluation/ns_result_recode.h"

#include <algorithm>
#include <utility>

#include "core/evaluation/building_form_factor.h"
#include "core/evaluation/wavelength_norm.h"
#include "core/evaluation/weights.h"
#include "core/model/archive.h"
#include "core/model/cp932.h"
#include "core/model/ns_kyomei_rect.h"

namespace quorvel {

const ClassRecord NSResultRecode::kClass{
    "NSResultRecode", 1, [] { return std::unique_ptr<Serializable>(new NSResultRecode); }};

std::string NSResultRecode::GetNameUtf8() const
{
    return cp932::ToUtf8Lossy(m_strName);
}

std::unique_ptr<Serializable> NSResultRecode::Clone() const
{
    auto copy = std::make_unique<NSResultRecode>();
    copy->RestoreStored(m_fAttributeSum, m_fSpectrumMoment, m_fReflectionValue);
    copy->m_strName = m_strName;
    for (const auto& line : m_arrResults)
        copy->m_arrResults.push_back(std::make_unique<NSResult>(*line));
    // Clone returns the base type, so ownership is released, the pointer cast to the figure type
    // and handed to the new list at once.
    for (const auto& figure : m_arrFigures)
        copy->m_arrFigures.emplace_back(static_cast<NSobject*>(figure->Clone().release()));
    copy->m_placed = m_placed;
    // Copied rather than measured again, so the clone shows the same value even if the figure
    // copies were changed after the last measurement.
    copy->m_formFactor = m_formFactor;
    return copy;
}

void NSResultRecode::Serialize(ArchiveWriter& ar) const
{
    ar.WriteFloat(m_fSpectrumMoment);
    ar.WriteFloat(m_fAttributeSum);
    ar.WriteFloat(m_fReflectionValue);
    ar.WriteString(m_strName);
    WriteObjectList(ar, m_arrResults);
    WriteFigureList(ar, m_arrFigures);
}

void NSResultRecode::Serialize(ArchiveReader& ar)
{
    m_fSpectrumMoment = ar.ReadFloat();
    m_fAttributeSum = ar.ReadFloat();
    // The stored product is taken as it stands; going through SetValues would recompute it and
    // could alter what the file holds.
    m_fReflectionValue = ar.ReadFloat();
    m_strName = ar.ReadString();
    ReadObjectList(ar, m_arrResults, [](const NSResult& line) { return line.IsKindOf(NSResult::kClass); });
    ReadFigureList(ar, m_arrFigures);
}

void NSResultRecode::SetValues(float attributeSum, float spectrumMoment)
{
    m_fAttributeSum = attributeSum;
    m_fSpectrumMoment = spectrumMoment;
    m_fReflectionValue = attributeSum * spectrumMoment;
}

// A second call with the same partner restores both records, which is what lets one function serve
// both undo and redo.
void NSResultRecode::SwapValues(NSResultRecode& other)
{
    std::swap(m_fAttributeSum, other.m_fAttributeSum);
    std::swap(m_fSpectrumMoment, other.m_fSpectrumMoment);
    std::swap(m_fReflectionValue, other.m_fReflectionValue);
    m_arrResults.swap(other.m_arrResults);
    std::swap(m_formFactor, other.m_formFactor);
}

void NSResultRecode::SetPlacedPhotograph(std::optional<PlacedPhotograph> placed)
{
    m_placed = std::move(placed);
    // Measured after the assignment because it reads the new m_placed; passing no photograph
    // therefore also replaces the value of the old one.
    m_formFactor = FormFactorOver(m_arrFigures, m_placed);
}

bool NSResultRecode::Evaluate(const FigureList& figures, const std::optional<std::string>& name)
{
    if (figures.empty())
        return false;

    const float plain = PlainSum(figures);
    const float tilt = TiltSum(figures);
    const float recess = RecessSum(figures);
    const float concave = ConcaveSum(figures);
    const float curvature = CurvatureSum(figures);
    // Float addition rounds at each step, so the parentheses fix the order of the sum; regrouping
    // the terms can change the last digits of the result.
    const float attributeSum = (((curvature + concave) + recess) + tilt) + plain;

    float moment = 0.0f;
    std::vector<NSResult> lines;
    BuildSpectrum(figures, moment, lines);

    SetValues(attributeSum, moment);
    SetName(name.value_or("damy"));

    // Lines and figures are added behind those already in the record, whereas the three values are
    // replaced, so the lists match the values only if the record starts empty.
    m_arrResults.reserve(m_arrResults.size() + lines.size());
    for (const NSResult& line : lines)
        m_arrResults.push_back(std::make_unique<NSResult>(line));
    m_arrFigures.reserve(m_arrFigures.size() + figures.size());
    for (const auto& figure : figures) {
        std::unique_ptr<NSobject> copy = CreateFigure(figure->GetTypeName());
        if (!copy)
            continue; // the document holds only the two figure classes
        copy->CopyFrom(*figure);
        m_arrFigures.push_back(std::move(copy));
    }
    m_formFactor = FormFactorOver(m_arrFigures, m_placed);
    return true;
}

float NSResultRecode::PlainSum(const FigureList& figures)
{
    float sum = 0.0f;
    for (const auto& f : figures) {
        // A figure counts here only if it has none of these attributes. The other sums each test
        // their own attribute, so a figure with both a tilt and recess edges adds to two of them.
        if (f->GetVerticalTilt() == 0.0f && f->GetHorizontalTilt() == 0.0f && f->GetRecessEdges() == 0 &&
            f->GetConvexKind() == 0 && f->GetConcaveKind() == 0 && f->GetCurvature() == 0)
            sum += static_cast<float>(f->GetArea(kElementArea)) * BrightnessWeight(f->GetBrightness());
    }
    return sum;
}

float NSResultRecode::TiltSum(const FigureList& figures)
{
    float sum = 0.0f;
    for (const auto& f : figures) {
        if (f->GetVerticalTilt() != 0.0f || f->GetHorizontalTilt() != 0.0f)
            sum += TiltFactor(f->GetVerticalTilt(), f->GetHorizontalTilt()) * BrightnessWeight(f->GetBrightness()) *
                static_cast<float>(f->GetArea(kWholeArea));
    }
    return sum;
}

float NSResultRecode::RecessSum(const FigureList& figures)
{
    float sum = 0.0f;
    for (const auto& f : figures) {
        if (f->GetRecessEdges() != 0)
            sum += BrightnessWeight(f->GetBrightness()) * static_cast<float>(f->GetArea(kWholeArea)) *
                RecessWeight(f->GetRecessEdges());
    }
    return sum;
}

float NSResultRecode::ConcaveSum(const FigureList& figures)
{
    float sum = 0.0f;
    for (const auto& f : figures) {
        if (f->GetConcaveKind() == 0)
            continue;
        int32_t area;
        // For a row the area is the element area times the element count, multiplied as integers
        // before the conversion to float; other figures use their whole area directly.
        if (const NSKyomeiRect* row = AsRow(*f))
            area = WrapMul(f->GetArea(kElementArea), row->GetCount());
        else
            area = f->GetArea(kWholeArea);
        sum += ConcaveDepthFactor(f->GetConcaveKind()) * static_cast<float>(area) * TopShapeWeight(f->GetTopShape());
    }
    return sum;
}

float NSResultRecode::CurvatureSum(const FigureList& figures)
{
    float sum = 0.0f;
    for (const auto& f : figures) {
        if (f->GetCurvature() == 0)
            continue;
        const float area = static_cast<float>(f->GetArea(kWholeArea));
        // Only the difference from the flat area is added: a weight of 1.5 on an area of 100 adds
        // 50, and a weight of 1 adds nothing.
        sum += CurvatureWeight(f->GetCurvature()) * area - area;
    }
    return sum;
}

void NSResultRecode::BuildSpectrum(const FigureList& figures, float& moment, std::vector<NSResult>& lines)
{
    struct RawLine {
        float wavelength;
        float reflection;
    };
    std::vector<RawLine> raw;
    raw.reserve(figures.size());
    for (const auto& f : figures) {
        if (f->GetCurvature() != 0)
            continue; // curved faces have no line
        float weight;
        // The first matching kind decides the weight: a figure that is both concave and convex
        // takes the concave one, and brightness counts only when it is neither.
        if (f->GetConcaveKind() != 0)
            weight = ConcaveWeight(f->GetConcaveKind());
        else if (f->GetConvexKind() != 0)
            weight = ConvexWeight(f->GetConvexKind());
        else
            weight = BrightnessWeight(f->GetBrightness());
        raw.push_back({static_cast<float>(f->GetWidth()), static_cast<float>(f->GetArea(kWholeArea)) * weight});
    }
    // Sorting puts equal widths side by side, which the merge below relies on, and leaves the
    // largest width at the back for the normaliser.
    std::sort(raw.begin(), raw.end(), [](const RawLine& a, const RawLine& b) { return a.wavelength < b.wavelength; });

    // Merge runs of equal wavelength, in place.
    std::size_t merged = 0;
    // The write position never passes the read position, so no unread line is overwritten. Widths
    // 10, 10, 25 with reflections 2, 3, 5 become two lines: 10 with 5 and 25 with 5.
    for (std::size_t i = 0; i < raw.size(); ++i) {
        if (merged > 0 && raw[merged - 1].wavelength == raw[i].wavelength)
            raw[merged - 1].reflection += raw[i].reflection;
        else
            raw[merged++] = raw[i];
    }
    raw.resize(merged);

    float total = 0.0f;
    for (const RawLine& line : raw)
        total += line.reflection;

    // A largest width of 0 or less (only from degenerate figures) would make every later
    // normalised wavelength infinite, so it does not become the normaliser.
    if (GetWavelengthNorm() == 0.0f && !raw.empty() && raw.back().wavelength > 0.0f)
        SetWavelengthNorm(raw.back().wavelength);
    // Read after the possible assignment above, so the building that sets the normaliser is
    // already divided by it. A later building with a larger width gets normalised wavelengths
    // above 1.
    const float norm = GetWavelengthNorm();

    moment = 0.0f;
    lines.clear();
    lines.reserve(raw.size());
    for (const RawLine& line : raw) {
        NSResult result;
        result.m_fWavelength = line.wavelength;
        result.m_fReflection = line.reflection;
        // No reflection at all, or no normaliser yet: the line counts for nothing rather than 0/0.
        result.m_fShare = total != 0.0f ? line.reflection / total : 0.0f;
        result.m_fNormWavelength = norm != 0.0f ? line.wavelength / norm : 0.0f;
        moment += result.m_fNormWavelength * result.m_fNormWavelength * result.m_fShare;
        lines.push_back(result);
    }
}

} // namespace quorvel
