#pragma once

#include <memory>
#include <optional>
#include <string>

#include <QKeyCombination>
#include <QKeySequence>
#include <QList>
#include <QRect>
#include <QWidget>

#include "core/document/edit_history.h"
#include "gui/common/command_id.h"
#include "gui/evaluation/comparison_windows.h"
#include "gui/guide/guide_state.h"
#include "gui/tools/tool.h"
#include "gui/view/tool_factory.h"
#include "gui/view/traced_photographs.h"
#include "gui/view/view_photograph.h"

class QKeyEvent;
class QPainter;

namespace quorvel {
class CKuoberuDoc;
}

namespace quorvel::gui {

class ToolPrompts;

// The single view of the document: paints the photograph and every figure, and hands the mouse and
// the keyboard to the current tool. It does not scroll; every coordinate is a view pixel.
//
// For the main window:
//   - create it with `new CKuoberuView(doc, parent)`; the document must outlive the view;
//   - route the program's commands to HandleCommand(id): it serves "削除", "移動", "長方形",
//     "周期的に並ぶ長方形", "解除", "画像を開く", "すべて選択", the attribute commands and
//     "すべて登録", "結果", "比較一覧" and "入力支援画面表示", and returns false for any other command;
//     bind Ctrl+A to "すべて選択";
//   - call OnDocumentReplaced() after New, Open or a dropped file (the document has already discarded
//     its figures); the photograph stays shown;
//   - hand over the keys bound to commands with SetCommandKeys();
//   - print and preview through PrintTo();
//   - connect EditStateChanged() to what enables the edit commands, StatusMessage() to the status
//     bar.
// Left-button presses and mouse moves (button up or down) go to the current tool, and so do key
// presses: Esc as "ESC", Delete as "DEL", any other key as one character; a key bound to a command
// is not the view's and never reaches the tool. A tool that reports it has finished is replaced by
// the selection tool. Every change repaints the whole view at once.
//
// Editing: "元に戻す", "やり直し", "切り取り", "ｺﾋﾟｰ" and "貼り付け" first end any drag or half-drawn
// figure as Esc would; after undo or redo the selection is what the step changed. With the selection
// tool idle, the arrow keys move the selection by 1 pixel, by 10 with Shift; presses in one direction
// in a row are one undo step. Other keys reach the tool as before.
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

    // "画像を開く" without the file dialog: decodes the file and, on success, shows it and shares it
    // with the document. On failure the user gets the program's message and nothing changes.
    bool OpenPhotograph(const QString& path);
    // The photograph shown, null when none; its pixels are the ones the document holds.
    const QImage& Photograph() const { return m_photograph.Image(); }
    // Where the photograph is painted: the box it was given when it was loaded, kept whatever the
    // view's size since (a larger view shows more margin, a smaller one cuts the photograph off).
    // Empty when none is shown.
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

    // The state of the guide's current run; null when no run is going on.
    const CGuideState* GuideState() const { return m_pGuideState.get(); }

    // Whether the edit commands can act now.
    bool CanCopy() const;
    bool CanPaste() const;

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

protected:
    // Paints everything: the background, the photograph, the figures and the rubber band.
    void OnDraw(QPainter& painter, const QRect& client);

    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    class Environment;

    bool HandleViewCommand(CommandId id);
    void InstallTool(ToolMaker make);
    // Sends an event to the current tool; finishing tools are replaced only when `honourResult`.
    void SendEvent(const std::string& event, bool honourResult);
    // Finishing tools hand back control this way.
    void AfterToolCall(int result);
    void OnOpenImage();
    // "入力支援画面表示": starts a run of the guide.
    void OnShowGuide();
    void ShowPhotograph(const QImage& image);
    // The document's photograph when the view has none yet, placed in a view of size `client`.
    void AdoptDocumentPhotograph(const QSize& client);

    void SetRubberBand(const std::optional<QRect>& band);
    void CloseBuildingWindows();

    // Editing commands (kuoberu_view_edit.cpp).
    bool HandleEditCommand(CommandId id);
    // Cancels a drag, a move or a half-drawn figure as Esc does, and installs the selection tool.
    void EndInteraction();
    void StepHistory(bool undo);
    void SelectOnly(const FigureSet& figures);
    // The selected figures in document order.
    std::vector<const NSobject*> SelectedInDocumentOrder() const;
    void OnEditCopy();
    void OnEditCut();
    void OnEditPaste();
    // True when the key nudged the selection.
    bool Nudge(const QKeyEvent& event);

    CKuoberuDoc* m_doc;
    EditHistory::ListenerId m_historyListener = 0;
    std::unique_ptr<Environment> m_env;
    std::unique_ptr<ToolPrompts> m_dialogPrompts;
    ToolPrompts* m_prompts;
    ComparisonWindows m_comparisons;
    CToolFactory m_toolFactory;
    std::unique_ptr<CTool> m_pTool;
    ViewPhotograph m_photograph;
    // The photograph each building registered in this run was traced over, for reports.
    TracedPhotographs m_tracedPhotographs;
    std::optional<QRect> m_rubberBand;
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
