#pragma once

#include "core/evaluation/sky_diagram.h"

namespace quorvel {
class CKuoberuDoc;
}

namespace quorvel::gui {

class CKuoberuView;

// What the 形態率 window measures, from where the program keeps it today: the document's traced
// figures, the box the view shows the photograph in and its pixel size, and the lens the
// photograph's file records (level: nothing says otherwise). No box without a photograph; no camera
// when the file does not record the lens.
FormFactorInput CurrentFormFactorInput(const CKuoberuDoc& doc, const CKuoberuView& view);

} // namespace quorvel::gui
