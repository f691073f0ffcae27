#pragma once

#include "core/evaluation/sky_diagram.h"

namespace quorvel {
class CKuoberuDoc;
}

namespace quorvel::gui {

// What the 形態率 window measures: the document's traced figures through the photograph the
// document keeps placed under them, with its camera.
FormFactorInput CurrentFormFactorInput(const CKuoberuDoc& doc);

} // namespace quorvel::gui
