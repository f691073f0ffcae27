#pragma once

#include <memory>
#include <optional>
#include <string>
#include <utility>

#include <QKeyCombination>
#include <QKeySequence>
#include <QList>
#include <QRect>
#include <QWidget>

#include "core/document/edit_history.h"
#include "core/model/figure_extent.h"
#include "gui/common/command_id.h"
#include "gui/evaluation/comparison_windows.h"
#include "gui/guide/guide_state.h"
#include "gui/tools/tool.h"
#include "gui/view/photograph_load_runner.h"
#include "gui/view/photograph_painter.h"
#include "gui/view/report_photographs.h"
#include "gui/view/tool_factory.h"
#include "gui/view/view_photograph.h"
#include "render/view_transform.h"

class QKeyEvent;
class QPainter;

namespace quorvel {
class CKuoberuDoc;
}

namespace quorvel::gui {

class ToolPrompts;

// The single view of the document: paints the photograph and every figure, and hands the mouse and
// the keyboard to the current tool. It shows the drawing space (the pixels figures are stored in)
// zoomed and scrolled (Transform()); tools always see drawing pixels. At 100 % and no scroll a
// drawing pixel is a view pixel. The view keeps no scroll bars: ViewScroller puts them beside it.
//
// For the main window:
//   - create it with `new CKuoberuView(doc, parent)`; the document must outlive the view;
//   - route the program's commands to HandleCommand(id): it serves "削除", "移動", "長方形",
//     "周期的に並ぶ長方形", "解除", "画像を開く", "カメラ設定", "すべて選択", the attribute commands and
//     "すべて登録", "結果", "比較一覧" and "入力支援画面表示", and returns false for any other command;
//     bind Ctrl+A to "すべて選択";
//   - call OnDocumentReplaced() after New, Open or a dropped file (the document has already discarded
//     its figures); then LoadPlacedPhotograph() when the document placed a photograph it has no pixels
//     of;
//   - hand over the keys bound to commands with SetCommandKeys();
//   - print and preview through PrintTo();
//   - connect EditStateChanged() to what enables the edit commands, StatusMessage() to the status
//     bar.
// Left-button presses and mouse moves (button up or down) go to the current tool, and so do key
// presses: Esc as "ESC", Delete as "DEL", any other key as one character; a key bound to a command
// is not the view's and never reaches the tool. A tool that reports it has finished is replaced by
// the selection tool. Every change repaints the whole view at once.
//
// Ending an interaction: whatever replaces or goes round the current tool (another tool, every
// command but the zoom and "解除", Tab, and through the main window every file command and closing)
// first calls EndInteraction(), so a drag or a move the person sees is recorded as its edit and a
// half-drawn figure is dropped. Esc and "解除" still cancel.
//
// Editing: "元に戻す", "やり直し", "切り取り" and "貼り付け" then install the selection tool; after
// undo or redo the selection is what the step changed. With the selection tool idle, the arrow keys
// move the selection by 1 pixel, by 10 with Shift; presses in one direction in a row are one undo
// step. Tab and Shift+Tab select only the next or the previous figure in document order (wrapping
// round), install the selection tool and scroll the figure into view. Other keys reach the tool as
// before.
class CKuoberuView : public QWidget {
    Q_OBJECT
public:
    // Installs the selection tool (not started) and makes this the current view. Every figure that
    // leaves `doc` from now on leaves the selection too.
    CKuoberuView(CKuoberuDoc* doc, QWidget* parent);
    ~CKuoberuView() override;

    CKuoberuDoc* GetDocument() const { return m_doc; }

    // Serves a command of the program; false when the command is not the view's.
    // The event commands ("解除", "削除", "すべて選択") ignore what the tool answers, so the current
    // tool stays installed.
    bool HandleCommand(CommandId id);

    // Installs and starts a new selection tool; returns its Start (0). Drops any rubber band.
    int ResetTool();
    // Ends what the current tool is doing as the person left it (CTool::EndInteraction): a drag or
    // a move is recorded as its edit, a half-drawn figure is dropped. The tool stays installed. Every
    // road that replaces or goes round the tool calls it before anything else.
    void EndInteraction();

    // "画像を開く" without the file dialog: decodes the file and, on success, places it in the
    // document (one undo step, "画像を開く") where the view's size puts it now, with its pixels and the
    // camera its file names. On failure the user gets the program's message and nothing changes.
    // Waits for the decoding, and drops any load running in the background.
    bool OpenPhotograph(const QString& path);
    // The same on a worker thread, the road of "画像を開く" itself: returns at once, the window keeps
    // painting, and the photograph is shown (or the message given) when the decoding ends. A load
    // taking more than half a second shows its progress in the status bar and Esc cancels it; a
    // new load replaces a running one.
    void OpenPhotographInBackground(const QString& path);
    // Decodes the document's placed photograph (read with the document, or remembered for it) on a
    // worker thread and gives the document its pixels; where it lies stays as placed. The status bar
    // says which photograph came back, or that it is missing or unreadable, and the placement stays
    // for the next save: never a message box. A photograph that now has another shape (or, placed
    // without a size, is shown turned since) is placed anew as a new one would be, and the status bar
    // says that it changed. Neither is an edit: the document stays as opened.
    void LoadPlacedPhotograph();
    bool IsLoadingPhotograph() const { return m_photographLoads->IsRunning(); }
    // Drops the load running in the background, if any; nothing changes.
    void CancelPhotographLoad() { m_photographLoads->Cancel(); }
    // How background loads decode (tests slow them down).
    void SetPhotographDecoder(PhotographDecoder decode) { m_photographLoads->SetDecoder(std::move(decode)); }
    // The file of the document's placed photograph; empty when none is placed.
    QString PhotographPath() const;
    // The photograph shown, null when none; its pixels are the ones the document holds.
    const QImage& Photograph() const;
    // Where the document's photograph lies, in drawing space (whole pixels): the box it was given
    // when it was placed, kept whatever the view's size or zoom since (a larger view shows more
    // margin, a smaller one cuts the photograph off). Empty when none is placed.
    QRect PhotographRect() const;

    // Paints the picture as the view shows it, scaled to fit `page` with its proportions kept, the
    // photograph taken at its full resolution.
    void PrintTo(QPainter& painter, const QRect& page);

    // The keys bound to the program's commands. An enabled command takes its key before the view
    // sees it, but Qt hands the key of a disabled command on to the focused widget: the view leaves
    // such a press to the window, so that the key does nothing (Shift+Delete, the key of a disabled
    // Cut, must not delete). Presses are compared without the keypad modifier, as Qt matches
    // shortcuts; only one-key sequences are looked at.
    void SetCommandKeys(const QList<QKeySequence>& keys);

    // The document's title, as a comparison report names the document.
    void SetDocumentTitle(const QString& title) { m_documentTitle = title; }

    // Who answers the view's and the tools' questions (count, message, photograph file). Null puts
    // back the modal dialogs. The prompts must outlive their use by the view.
    void SetPrompts(ToolPrompts* prompts);
    ToolPrompts* Prompts() const { return m_prompts; }

    // The state of the guide's current run; null when no run is going on.
    const CGuideState* GuideState() const { return m_pGuideState.get(); }

    // Whether the edit commands can act now.
    bool CanCopy() const;
    bool CanPaste() const;
    // Whether "カメラ設定" can act: a photograph is placed, of a known size.
    bool CanSetCamera() const;
    // What "元に戻す" and "やり直し" would take back or do again now. In the middle of a drag or a move,
    // undo takes back the interaction, which it records first, and there is nothing to redo.
    std::optional<EditKind> UndoKind() const;
    std::optional<EditKind> RedoKind() const;

    // Zoom and scroll. Ctrl+wheel zooms around the pointer, the wheel scrolls (Shift+wheel sideways),
    // the middle button or Space with the left button drags the drawing along.
    const render::ViewTransform& Transform() const { return m_transform; }
    // Zooms to `zoom` keeping the drawing point under `anchor` (view pixels) where it is.
    void ZoomAround(double zoom, const QPointF& anchor);
    // Shows the photograph's box and every figure whole with no scroll bar; an empty drawing at
    // 100 %.
    void ZoomToFit();
    // Scrolls so that `offset` is the view's scroll offset, within ScrollRange().
    void ScrollTo(const QPoint& offset);
    // Scrolls as little as shows `area` (drawing space), or its top left part when it is larger
    // than the view.
    void ScrollIntoView(const CoveredExtent& area);
    // The offsets the scroll bars can take for a view of `viewport` size at the current zoom.
    QRect ScrollRange(const QSize& viewport) const;
    QRect ScrollRange() const { return ScrollRange(size()); }
    // What can be scrolled to, in drawing space: the photograph's box and the area every figure
    // covers; for an empty drawing, what the view shows at 100 %.
    QRect DrawingExtent() const;

    // The current tool; never null. Valid until the next tool is installed.
    CTool* CurrentTool() const { return m_pTool.get(); }
    // The rubber band shown over the picture, if any.
    std::optional<QRect> RubberBand() const { return m_rubberBand; }

public slots:
    // The document has discarded its figures (New, Open, a dropped file): empties the selection,
    // installs the selection tool and repaints.
    void OnDocumentReplaced();

signals:
    // What the edit commands can do may have changed: the selection or the history (every edit,
    // undo and redo, as the history tells its listeners).
    void EditStateChanged();
    // A short message for the status bar.
    void StatusMessage(const QString& text);
    // The zoom, the scroll offset or what can be scrolled to has changed.
    void TransformChanged();
    // The photograph from `path` is shown now, by either road.
    void PhotographLoaded(const QString& path);

protected:
    // Paints everything: the background, the photograph, the figures and the rubber band.
    void OnDraw(QPainter& painter, const QRect& client);

    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    // Tab and Shift+Tab step through the figures (keyPressEvent) instead of moving the focus.
    bool focusNextPrevChild(bool next) override;

private:
    class Environment;

    bool HandleViewCommand(CommandId id);
    // Makes a tool with `make` in place of the current one, which ends its interaction first
    // (CToolFactory), and makes this the current view. Does not start it.
    void Install(ToolMaker make);
    // Installs and starts a tool.
    void InstallTool(ToolMaker make);
    // Sends an event to the current tool; finishing tools are replaced only when `honourResult`.
    void SendEvent(const std::string& event, bool honourResult);
    // Finishing tools hand back control this way.
    void AfterToolCall(int result);
    void OnOpenImage();
    void OnCameraSettings();
    // "入力支援画面表示": starts a run of the guide.
    void OnShowGuide();
    // Places the photograph decoded from `path` in the document as "画像を開く", in the box the
    // view's size gives it.
    void PlaceNewPhotograph(const QString& path, const PhotographLoad& load);
    // Gives the document's placed photograph its pixels, or places it anew when it changed shape.
    void RestorePlacedPhotograph(const QString& path, const PhotographLoad& load);
    // After the document's photograph changed: what can be scrolled to, the picture, the status bar.
    void AfterPhotographShown(const QString& path);
    void ConnectPhotographLoads();
    void OnPhotographLoadFinished(const QString& path, const PhotographLoad& load);
    void OnPhotographLoadProgress(const QString& path, std::optional<int> percent);

    void SetRubberBand(const std::optional<QRect>& band);

    // Zoom and pan (kuoberu_view_zoom.cpp).
    bool HandleZoomCommand(CommandId id);
    // Keeps the offset within reach after the drawing, the zoom or the view's size changed, and
    // tells the scroll bars and the status bar.
    void AfterTransformChange();
    // Starts dragging the drawing along when the press is the middle button or Space with the
    // left one.
    bool StartPan(const QMouseEvent& event);
    void ScrollByWheel(const QWheelEvent& event);
    void CloseBuildingWindows();

    // Editing commands (kuoberu_view_edit.cpp).
    bool HandleEditCommand(CommandId id);
    void StepHistory(bool undo);
    void SelectOnly(const FigureSet& figures);
    // The selected figures in document order.
    std::vector<const NSobject*> SelectedInDocumentOrder() const;
    void OnEditCopy();
    void OnEditCut();
    void OnEditPaste();
    // True when the key nudged the selection.
    bool Nudge(const QKeyEvent& event);
    // True when the key was Tab or Shift+Tab, which selected the next or previous figure.
    bool StepThroughFigures(const QKeyEvent& event);

    CKuoberuDoc* m_doc;
    EditHistory::ListenerId m_historyListener = 0;
    std::unique_ptr<Environment> m_env;
    std::unique_ptr<ToolPrompts> m_dialogPrompts;
    ToolPrompts* m_prompts;
    ComparisonWindows m_comparisons;
    CToolFactory m_toolFactory;
    std::unique_ptr<CTool> m_pTool;
    // Made from the document's pixels when they change.
    mutable ViewPhotograph m_photograph;
    PhotographPainter m_photographPainter;
    // Decodes photographs off the interface thread; a child of the view.
    PhotographLoadRunner* m_photographLoads = new PhotographLoadRunner(this);
    // What the load running is for: the document's placed photograph (whose failures are quiet), or a
    // new one.
    bool m_loadRestores = false;
    // Each building's photograph, for reports.
    ReportPhotographs m_reportPhotographs;
    // In drawing space.
    std::optional<QRect> m_rubberBand;
    render::ViewTransform m_transform;
    // Where a pan drag started, and the offset then.
    std::optional<std::pair<QPointF, QPoint>> m_pan;
    bool m_spaceHeld = false;
    // Wheel turns not yet a whole zoom step (touch pads send small ones).
    int m_zoomWheel = 0;
    QList<QKeyCombination> m_commandKeys;
    QString m_documentTitle;
    // Owned here; the guide's windows reach it only through its address.
    GuideStateHolder m_pGuideState;
    // The figures last copied or pasted, and how many times they were pasted: each paste of the
    // same figures lands 10 pixels further right and down.
    QByteArray m_pasteSource;
    int m_pasteCount = 0;
};

} // namespace quorvel::gui
