#pragma once

#include <functional>

#include <QWidget>

#include "core/document/edit_history.h"
#include "core/evaluation/sky_diagram.h"
#include "render/sky_diagram_painter.h"

namespace quorvel {
class CKuoberuDoc;
}

namespace quorvel::gui {

class ToolPrompts;

// Where the 形態率 window gets what it measures: the figures, the photograph's box and the camera
// with where its values came from. Asked again at every refresh.
using FormFactorInputSource = std::function<FormFactorInput()>;

// The disc and its text, painted by the same painter as the pictures. Its accessible description is
// the text, so screen readers and other programs can read the value.
class SkyDiagramWidget final : public QWidget {
    Q_OBJECT
public:
    explicit SkyDiagramWidget(QWidget* parent = nullptr);
    void SetShapes(render::SkyDiagramShapes shapes);
    const render::SkyDiagramShapes& Shapes() const { return m_shapes; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    // Shift+F10 opens the context menu, as the menu key does.
    void keyPressEvent(QKeyEvent* event) override;

private:
    render::SkyDiagramShapes m_shapes;
    render::SkyDiagramPainter m_painter;
};

// "形態率": the 形態率図 of the figures being traced, in a window of its own beside the drawing,
// owned by the main window. It follows every edit through the document's history; what the history
// does not see (another photograph, another camera) calls Refresh. Closing it only hides it, so it
// opens again where it was. Its context menu saves the picture as the graph window does
// ("画像として保存…", PNG or SVG) at the size shown.
class CFormFactorWnd final : public QWidget {
    Q_OBJECT
public:
    // `doc` must outlive the window; `prompts` gives who is asked where to save (null: nobody).
    CFormFactorWnd(
        CKuoberuDoc& doc, FormFactorInputSource source, std::function<ToolPrompts*()> prompts, QWidget* owner);
    ~CFormFactorWnd() override;

    const SkyDiagram& Diagram() const { return m_diagram->Shapes().diagram; }
    // The text beside the disc, a line a line: the diagram's accessible description.
    QString Text() const;

    // Measures again from what the source gives now.
    void Refresh();
    // "画像として保存…": asks for a .png or .svg name and writes the picture at the size shown;
    // nothing on Cancel, and a name of another extension is refused with the reason.
    void SavePicture();

signals:
    // Shown or hidden, whoever did it: the menu item's check follows.
    void VisibilityChanged(bool visible);

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    CKuoberuDoc& m_doc;
    FormFactorInputSource m_source;
    std::function<ToolPrompts*()> m_prompts;
    EditHistory::ListenerId m_historyListener = 0;
    SkyDiagramWidget* m_diagram = nullptr;
};

} // namespace quorvel::gui
