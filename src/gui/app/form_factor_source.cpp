/*
 * Builds the evaluation input anew at each call from the document's current figures and placed
 * photograph.
 */
#include "gui/app/form_factor_source.h"

#include "core/document/kuoberu_doc.h"

namespace quorvel::gui {

FormFactorInput CurrentFormFactorInput(const CKuoberuDoc& doc)
{
    return FormFactorInputOf(doc.GetFigures(), doc.GetPlacedPhotograph());
}

} // namespace quorvel::gui
