#pragma once

#include <QImage>
#include <QSize>
#include <QString>

#include "gui/guide/guide_steps.h"

namespace quorvel::gui {

// An input example: the sample facade (its photograph and the document that traces it, built into
// the program from samples/) with the figures the step asks for highlighted, and one line saying
// what they are. Made from the sample each time, so the picture always matches the drawing.
struct GuideExampleView {
    QImage picture;
    QString caption;
    int highlighted = 0; // how many figures stand out
};

// `size` is the picture's size in pixels; the sample is scaled to it with its proportions kept.
GuideExampleView MakeGuideExample(GuideExample example, QSize size);

// The size the sample facade was traced at, in view pixels.
inline constexpr QSize kGuideExampleSampleSize(900, 580);

} // namespace quorvel::gui
