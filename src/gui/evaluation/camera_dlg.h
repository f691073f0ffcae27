#pragma once

#include <functional>
#include <optional>

#include <QDialog>

#include "core/evaluation/camera_settings.h"
#include "core/model/placed_photograph.h"

class QButtonGroup;
class QLabel;
class QLineEdit;
class QRadioButton;

namespace quorvel::gui {

// What the dialog says of the focal length shown.
inline const QString kFocalFromFile = QStringLiteral("写真の記録より");
inline const QString kFocalEntered = QStringLiteral("入力値");
inline const QString kFocalUnrecorded = QStringLiteral("写真のファイルにレンズの記録がありません");

// "カメラ設定": the camera a placed photograph was taken with. The focal length is shown and typed as
// its 35 mm equivalent or as the horizontal angle of view (switching converts the number shown, the
// camera stays); where it came from is said beside it. The pitch in degrees, up positive.
//
// OK reads only the boxes that were edited: a value left as shown keeps the camera's own, exactly,
// and its source; a focal length typed becomes the person's. A number that is no number or out of
// range is refused with the program's message, the dialog staying open with the text kept. Esc and
// ｷｬﾝｾﾙ change nothing.
class CCameraDlg : public QDialog {
    Q_OBJECT
public:
    // `placed` must have a size.
    explicit CCameraDlg(const PlacedPhotograph& placed, QWidget* parent = nullptr);

    // The camera as set on OK; the photograph's until then.
    const PhotographCamera& Camera() const { return m_camera; }
    FocalUnit Unit() const { return m_unit; }

    // Where refusals go; a warning message box over the dialog unless replaced (tests).
    void SetMessageSink(std::function<void(const QString&)> sink) { m_showMessage = std::move(sink); }

    void accept() override;

private:
    // Shows `focalPx` (none: empty) in the unit chosen.
    void ShowFocal(std::optional<double> focalPx);
    // The focal length in pixels the box holds now (none: empty and unknown); refuses with the
    // message when the text is no focal length, and then the outer optional is empty.
    std::optional<std::optional<double>> ReadFocal();
    void OnUnitChosen(FocalUnit unit);
    void UpdateNote();

    PhotographCamera m_camera;
    int m_width = 0;
    int m_height = 0;
    FocalUnit m_unit = FocalUnit::Equivalent35mm;
    // What the focal box shows, and the focal length in pixels it stands for.
    QString m_shownFocal;
    std::optional<double> m_shownPx;
    QString m_shownPitch;

    QButtonGroup* m_units = nullptr;
    QRadioButton* m_equivalent = nullptr;
    QRadioButton* m_horizontalView = nullptr;
    QLineEdit* m_focal = nullptr;
    QLabel* m_focalUnit = nullptr;
    QLabel* m_note = nullptr;
    QLineEdit* m_pitch = nullptr;
    std::function<void(const QString&)> m_showMessage;
};

} // namespace quorvel::gui
