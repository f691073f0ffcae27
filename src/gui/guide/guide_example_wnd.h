#pragma once

#include <QDialog>

class QLabel;

#include "gui/guide/guide_steps.h"

namespace quorvel::gui {

// "入力例": a small modeless window over a step with its input example. It closes with its own
// close box, or goes with the step that opened it.
class CGuideExampleWnd final : public QDialog {
    Q_OBJECT
public:
    CGuideExampleWnd(GuideExample example, QWidget* step);

    // Makes the picture narrower (keeping its proportions, down to half its size) until the
    // window's frame is at most `frameWidth` wide: a small screen has no room beside the step
    // for the whole example.
    void FitWidth(int frameWidth);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void SetPictureWidth(int width);

    GuideExample m_example;
    QLabel* m_picture = nullptr;
    QLabel* m_caption = nullptr;
    int m_pictureWidth = 0;
    // Device pixels to a point the picture was made for.
    qreal m_pictureRatio = 1.0;
};

} // namespace quorvel::gui
