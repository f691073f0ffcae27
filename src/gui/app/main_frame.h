#pragma once

#include <memory>

#include <QMainWindow>
#include <QString>

#include "gui/common/command_id.h"

class QAction;
class QLabel;
class QMimeData;
class QPrinter;
class QSettings;
class QToolBar;

namespace quorvel {
class CKuoberuDoc;
}

namespace quorvel::gui {

class Autosave;
class CFormFactorWnd;
class CKuoberuView;
class CommandActions;
class DocumentController;
class KeyboardLocks;
class LockIndicators;
class RecentFileList;
class ShellPrompts;

// What the main window works with, owned elsewhere and outliving it.
struct ShellServices {
    CKuoberuDoc* document = nullptr;
    ShellPrompts* prompts = nullptr;
    QSettings* settings = nullptr;
    const KeyboardLocks* locks = nullptr;
    // Where autosaves go; empty for the program's data folder.
    QString autosaveFolder;
};

// The main window: menu, the standard and the drawing tool bar, the status bar, and the view in
// the middle. It carries out the shell's commands (files, printing, bars, About, exit) and hands
// the drawing commands to the view.
class CMainFrame : public QMainWindow {
    Q_OBJECT

public:
    explicit CMainFrame(const ShellServices& services, QWidget* parent = nullptr);
    ~CMainFrame() override;

    // The caption shown from start-up until the document first takes a name.
    void ShowStartCaption();
    // Opens the document named on the command line.
    bool OpenAtStartup(const QString& path);
    // Keeps the window's size and position when it closes, and (with `restore`) takes the ones it
    // had when it was last closed; without this call the window neither reads nor writes them.
    void RememberGeometry(bool restore = true);

    QAction* Action(CommandId id) const;
    QToolBar* StandardToolBar() const { return m_wndToolBar; }
    QToolBar* DrawingToolBar() const { return m_wndDrawBar; }
    QLabel* IdlePane() const { return m_idlePane; }
    LockIndicators& Indicators() const { return *m_indicators; }
    CKuoberuView* View() const { return m_view; }
    DocumentController& Documents() const { return *m_documents; }
    Autosave& AutoSave() const { return *m_autosave; }
    RecentFileList& RecentFiles() const { return *m_recent; }
    QPrinter& Printer() const { return *m_printer; }
    // "形態率", once it has been opened; null before.
    CFormFactorWnd* FormFactorWindow() const { return m_formFactor; }

public slots:
    // Carries out a command as if chosen from the menu.
    void OnCommand(quorvel::gui::CommandId id);

protected:
    void closeEvent(QCloseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void BuildMenus();
    void BuildToolBars();
    void BuildStatusBar();
    void UpdateZoomPane();
    void CreateView();
    void ConnectDocument();
    void UpdateCaption();
    void UpdateModifiedMark();
    void UpdateRecentFileItems();
    // The "形態率" item shows or hides its window, made on first use; it is checked while shown.
    void ConnectFormFactorWindow();
    void ShowFormFactorWindow(bool shown);

    void OnFilePrint();
    void OnFilePrintPreview();
    void OnFilePrintSetup();
    void PrintPages(QPrinter& printer);

    ShellServices m_services;
    CommandActions* m_actions = nullptr;
    RecentFileList* m_recent = nullptr;
    DocumentController* m_documents = nullptr;
    Autosave* m_autosave = nullptr;
    std::unique_ptr<QPrinter> m_printer;
    QToolBar* m_wndToolBar = nullptr;
    QToolBar* m_wndDrawBar = nullptr;
    QLabel* m_idlePane = nullptr;
    // The zoom, "100%".
    QLabel* m_zoomPane = nullptr;
    LockIndicators* m_indicators = nullptr;
    CKuoberuView* m_view = nullptr;
    CFormFactorWnd* m_formFactor = nullptr;
    bool m_startCaption = false;
    bool m_rememberGeometry = false;
};

// The document file among dropped data: the first local file, when it is a ".kbr" file.
QString DroppedDocumentPath(const QMimeData& data);

} // namespace quorvel::gui
