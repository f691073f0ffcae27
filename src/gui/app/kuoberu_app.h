#pragma once

#include <memory>

#include <QStringList>

#include "gui/view/photograph_load_runner.h"

class QApplication;
class QSettings;

namespace quorvel {
class CKuoberuDoc;
}

namespace quorvel::gui {

class CMainFrame;
class KeyboardLocks;
class QtShellPrompts;
class ShellPrompts;
class ToolPrompts;

// What the command line asks for.
struct StartupOptions {
    QString document; // a ".kbr" file to open; empty for a new document
    QString screenshot; // when set: save a picture of the window there and quit
    QString photo; // a photograph to show behind the figures from the start, loaded as 画像を開く loads
    QString screenshotDialog; // with `screenshot`: windows to show over it ("brightness", "comparison")
    QString answer; // --help or --version: the text to print instead of starting
};

// Reads the command line: an optional document, and the options --screenshot FILE, --photo FILE,
// --screenshot-dialog NAME, --help and --version.
// Returns false (with `error` set) for a command line it cannot read.
bool ParseStartupOptions(const QStringList& arguments, StartupOptions& options, QString& error);

// Names the program for its settings and the desktop, and gives it its font and icon.
void ConfigureApplication(QApplication& app);

// The application: its settings, the one document and its window.
class CKuoberuApp {
public:
    // Services the program otherwise makes for itself; tests pass their own.
    struct Services {
        ShellPrompts* prompts = nullptr;
        QSettings* settings = nullptr;
        const KeyboardLocks* locks = nullptr;
        // Where autosaves go; empty for the program's data folder.
        QString autosaveFolder;
        // Who answers the view's questions (the photograph's message among them); null for dialogs.
        ToolPrompts* viewPrompts = nullptr;
        // How the view decodes photographs in the background; empty for the image kit.
        PhotographDecoder photographDecoder = {};
    };

    CKuoberuApp();
    explicit CKuoberuApp(Services services);
    ~CKuoberuApp();
    CKuoberuApp(const CKuoberuApp&) = delete;
    CKuoberuApp& operator=(const CKuoberuApp&) = delete;

    // Makes the document and the window, offers what a program that did not end normally
    // autosaved, opens the document named on the command line unless one was restored, and shows
    // the window; false when the program cannot start.
    bool InitInstance(const StartupOptions& options);
    // Saves a picture of the window as PNG, with the scene named by `dialog` in front of it when
    // given (see ScreenshotScenes); false when it cannot be written.
    bool TakeScreenshot(const QString& path, const QString& dialog = {});

    CMainFrame* MainFrame() const { return m_frame.get(); }
    CKuoberuDoc& Document() const { return *m_doc; }

private:
    // Sizes the window for the drawing area the sample documents were traced in.
    void GiveSampleDrawingArea();

    Services m_services;
    // Owned when not given; declared before the window, which is destroyed first.
    std::unique_ptr<QSettings> m_ownSettings;
    std::unique_ptr<QtShellPrompts> m_ownPrompts;
    std::unique_ptr<KeyboardLocks> m_ownLocks;
    std::unique_ptr<CKuoberuDoc> m_doc;
    std::unique_ptr<CMainFrame> m_frame;
};

} // namespace quorvel::gui
