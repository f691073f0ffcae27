#pragma once

#include <optional>
#include <vector>

#include <QDialog>

#include "core/evaluation/ns_result.h"
#include "gui/tools/tool_prompts.h"

namespace quorvel {
class NSResultRecode;
}

class QAction;

namespace quorvel::gui {

// "スペクトル分布": the spectrum graph of one registered building in a window of its own, modeless
// and without controls. It keeps copies of the lines, so it stays right whatever happens to the
// building afterwards; closing it destroys it. Its context menu saves the graph as a picture
// ("画像として保存…", PNG or SVG) at the window's size, painted as the window paints itself.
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

    // Who is asked where to save a picture and told of failures; the prompts must outlive the
    // window. Until they are given (null takes them away) the window saves nothing.
    void SetPrompts(ToolPrompts* prompts);
    // "画像として保存…": asks for a .png or .svg name (the dialog adds the chosen format's extension
    // to a name typed without one) and writes the picture; nothing on Cancel, and a name of another
    // extension is refused with the reason.
    void SavePicture();

protected:
    void paintEvent(QPaintEvent* event) override;
    // Keeps the accessible name equal to the caption, whoever sets it.
    void changeEvent(QEvent* event) override;

private:
    float m_fValue = 0.0f;
    std::vector<NSResult> m_lines;
    ToolPrompts* m_pPrompts = nullptr;
};

} // namespace quorvel::gui
