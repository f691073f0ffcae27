/*
 * Measures the form factor of figures through their photograph and writes it as text. A missing
 * value and a faulty one stay distinct in the result, but both are shown as the dash.
 */
#include "core/evaluation/building_form_factor.h"

#include "core/evaluation/fixed_text.h"
#include "core/evaluation/sky_diagram.h"

namespace quorvel {

std::optional<FormFactor> FormFactorOver(const FigureList& figures, const std::optional<PlacedPhotograph>& placed)
{
    const FormFactorInput input = FormFactorInputOf(figures, placed);
    if (!input.box || !input.camera)
        return std::nullopt;
    return FormFactorOf(figures, *input.box, *input.camera);
}

bool HasFormFactor(const std::optional<FormFactor>& value)
{
    return value && value->fault == FormFactorFault::None;
}

std::string FormFactorPercentText(const std::optional<FormFactor>& value)
{
    if (!HasFormFactor(value))
        return kNoFormFactor;
    // The stored share is a fraction: 0.0912 becomes "9.12 %".
    return (value->touchesTop ? "≥ " : "") + FixedText(value->share.formFactor * 100.0, 2) + " %";
}

} // namespace quorvel
