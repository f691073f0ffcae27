#pragma once

#include <vector>

#include <QDialog>

#include "core/evaluation/ns_result.h"

namespace quorvel {
class NSResultRecode;
}

namespace quorvel::gui {

// "スペクトル分布": the spectrum graph of one registered building in a window of its own, modeless
// and without controls. It keeps copies of the lines, so it stays right whatever happens to the
// building afterwards; closing it destroys it.
class CSpectrumDlg : public QDialog {
    Q_OBJECT
public:
    explicit CSpectrumDlg(QWidget* parent = nullptr);

    // Opens the graph of `building` over `owner`, which keeps it above itself and destroys it with
    // itself, captioned with the building's name.
    static CSpectrumDlg* Open(const NSResultRecode& building, QWidget* owner);

    void SetValue(float value);
    void AddLine(const NSResult& line);

    float Value() const { return m_fValue; }
    const std::vector<NSResult>& Lines() const { return m_lines; }

protected:
    void paintEvent(QPaintEvent* event) override;
    // Keeps the accessible name equal to the caption, whoever sets it.
    void changeEvent(QEvent* event) override;

private:
    float m_fValue = 0.0f;
    std::vector<NSResult> m_lines;
};

} // namespace quorvel::gui
