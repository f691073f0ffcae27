#pragma once

#include <QComboBox>

namespace quorvel::gui {

// A drop-down list of registered buildings with an edit field, where a name can be typed as well as
// chosen. Space is the key that opens a list: here it opens this one, and leaves the name in the
// field as it was, unless the typed text followed by a space begins a building's name ("Plan" of
// "Plan B"), where it is typed. F4 and Alt+Down open the list as in every list, and nothing that
// opens it changes the text. The open list is as wide as its longest name, however narrow the box.
class BuildingList final : public QComboBox {
    Q_OBJECT
public:
    explicit BuildingList(QWidget* parent = nullptr);

    void showPopup() override;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    // Whether a space typed now leaves text that begins an entry's name (letters compared without
    // regard to case, as a typed name is looked up).
    bool SpaceContinuesAName() const;
};

} // namespace quorvel::gui
