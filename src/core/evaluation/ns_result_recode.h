#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/evaluation/form_factor.h"
#include "core/evaluation/ns_result.h"
#include "core/model/figure_list.h"
#include "core/model/placed_photograph.h"

namespace quorvel {

// A registered building: its name, its attribute sum, spectrum moment and reflection value, its
// spectrum lines, copies of the figures as they were when it was registered, the photograph they
// were traced over and the 形態率 measured from both. Filled by Evaluate (or read from a file). Its
// name and figure copies stay as registered; its evaluated values change only when every building is
// evaluated again in one run ("すべて再計算"), which exchanges them with freshly evaluated ones
// (SwapValues), and when that is undone or redone. Whoever shows its numbers reads them afresh after
// such a change.
class NSResultRecode : public Serializable {
public:
    static const ClassRecord kClass;

    using ResultList = std::vector<std::unique_ptr<NSResult>>;

    const ClassRecord& GetRuntimeClass() const override { return kClass; }
    // Moment, attribute sum, reflection value, name, lines, figure copies.
    void Serialize(ArchiveWriter& ar) const override;
    void Serialize(ArchiveReader& ar) override;
    std::unique_ptr<Serializable> Clone() const override;

    // Evaluates the figures and fills the record; false (record untouched) for an empty list.
    // Without a name the record is called "damy"; an empty name stays empty.
    bool Evaluate(const FigureList& figures, const std::optional<std::string>& name);
    void SetValues(float attributeSum, float spectrumMoment);
    float GetReflectionValue() const { return m_fReflectionValue; }
    float GetAttributeSum() const { return m_fAttributeSum; }
    float GetSpectrumMoment() const { return m_fSpectrumMoment; }
    const ResultList& GetResults() const { return m_arrResults; }
    const FigureList& GetFigures() const { return m_arrFigures; }
    // The name in code page 932 bytes.
    const std::string& GetName() const { return m_strName; }
    // The name as UTF-8, for showing it: a byte sequence that is not code page 932 becomes U+FFFD.
    std::string GetNameUtf8() const;
    void SetName(const std::string& name) { m_strName = name; }

    // Rebuilding a record exactly as a file holds it (the command-line tool's JSON): nothing is
    // recomputed.
    void RestoreStored(float attributeSum, float spectrumMoment, float reflectionValue)
    {
        m_fAttributeSum = attributeSum;
        m_fSpectrumMoment = spectrumMoment;
        m_fReflectionValue = reflectionValue;
    }
    ResultList& MutableResults() { return m_arrResults; }
    // Exchanges the evaluated values (attribute sum, moment, reflection value, spectrum lines and
    // 形態率) with `other`; names, figure copies and photographs stay where they are. Re-evaluation
    // and its undo.
    void SwapValues(NSResultRecode& other);
    // Figure copies changed here keep the 形態率 measured before until the building's photograph is
    // set again or every building is evaluated again.
    FigureList& MutableFigures() { return m_arrFigures; }

    // The photograph the building was traced over, as the document placed it at registration;
    // none when none was placed. Kept beside the archive, which cannot hold it.
    const std::optional<PlacedPhotograph>& GetPlacedPhotograph() const { return m_placed; }
    // Keeps `placed` and measures the 形態率 of the figure copies through it (FormFactorOver).
    void SetPlacedPhotograph(std::optional<PlacedPhotograph> placed);
    // The 形態率 and solid angle of the figure copies seen through the placed photograph's camera:
    // none without a photograph whose focal length is known. Derived, so never stored in files.
    const std::optional<FormFactor>& GetFormFactor() const { return m_formFactor; }

    static float PlainSum(const FigureList& figures);
    static float TiltSum(const FigureList& figures);
    static float RecessSum(const FigureList& figures);
    static float ConcaveSum(const FigureList& figures);
    static float CurvatureSum(const FigureList& figures);
    // The merged, normalised spectrum lines in increasing wavelength and their moment. Sets the
    // run's wavelength normaliser when it is still unset and the largest width is positive.
    static void BuildSpectrum(const FigureList& figures, float& moment, std::vector<NSResult>& lines);

    // Comparisons with this record as the right-hand building B and `left` as A, in double precision.
    // With a zero or negative reflection value on either side the results are not finite numbers;
    // the comparison texts check for that before they use them.
    double EfficiencyAgainst(const NSResultRecode& left) const;
    double DistanceFactor(const NSResultRecode& left) const;
    double AreaFactor(const NSResultRecode& left) const;
    double ConvertLandPrice(const NSResultRecode& left, float price) const;

private:
    float m_fAttributeSum = 0.0f;
    float m_fSpectrumMoment = 0.0f;
    float m_fReflectionValue = 0.0f;
    std::string m_strName;
    ResultList m_arrResults;
    FigureList m_arrFigures;
    std::optional<PlacedPhotograph> m_placed;
    std::optional<FormFactor> m_formFactor;
};

} // namespace quorvel
