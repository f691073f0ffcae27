#include "gui/app/form_factor_source.h"

#include "core/document/kuoberu_doc.h"
#include "gui/view/kuoberu_view.h"

namespace quorvel::gui {

FormFactorInput CurrentFormFactorInput(const CKuoberuDoc& doc, const CKuoberuView& view)
{
    FormFactorInput input;
    input.figures = &doc.GetFigures();
    const QRect box = view.PhotographRect();
    if (box.isEmpty())
        return input;
    // The box's far edges lie past its last pixel: the photograph covers left to left + width.
    input.box = PhotographBox{
        double(box.left()), double(box.top()), double(box.left() + box.width()), double(box.top() + box.height())};
    QSize pixels = view.Photograph().size();
    if (pixels.isEmpty()) {
        if (const auto background = doc.GetBackground())
            pixels = QSize(background->width, background->height);
    }
    const std::optional<double> focalPx = view.PhotographFocalPx();
    if (!focalPx || pixels.isEmpty())
        return input;
    input.camera = PinholeCamera{double(pixels.width()), double(pixels.height()), *focalPx, 0.0};
    input.focalSource = CameraValueSource::PhotographFile;
    input.pitchSource = CameraValueSource::AssumedLevel;
    return input;
}

} // namespace quorvel::gui
