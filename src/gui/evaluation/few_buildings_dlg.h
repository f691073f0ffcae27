#pragma once

#include <QDialog>

namespace quorvel::gui {

// "建造物の登録数が足りません": tells that a comparison needs two registered buildings and shows
// the button that registers one. Modal, without a system menu, at the top left of the main
// window's drawing area rather than centred.
class CFewBuildingsDlg final : public QDialog {
    Q_OBJECT
public:
    explicit CFewBuildingsDlg(QWidget* parent = nullptr);
};

} // namespace quorvel::gui
