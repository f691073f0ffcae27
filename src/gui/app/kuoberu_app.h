#pragma once

#include <QApplication>
#include <QStringList>
#include <memory>

class QSettings;

namespace quorvel {
class CKuoberuDoc;
}

namespace quorvel::gui {

class CMainFrame;
class KeyboardLocks;
class QtShellPrompts;

// What the command line asks for.
struct StartupOptions {
    QString document;   // a ".kbr" file to open; empty for a new document
    QString screenshot; // when set: save a picture of the window there and quit
    QString photo;      // a photograph to show behind the figures from the start
};

// Reads the command line: an optional document, and the options --screenshot FILE and --photo FILE.
// Returns false (with `error` set) for a command line it cannot read.
bool ParseStartupOptions(const QStringList& arguments, StartupOptions& options, QString& error);

// The application: settings, fonts, the one document and its window.
class CKuoberuApp : public QApplication {
    Q_OBJECT

public:
    CKuoberuApp(int& argc, char** argv);
    ~CKuoberuApp() override;

    // Prepares everything and shows the window; false when the program cannot start.
    bool InitInstance(const StartupOptions& options);
    // Start-up, then the event loop (or the screenshot); the process's exit code.
    int Run();

    CMainFrame* MainFrame() const { return m_frame.get(); }

private:
    int TakeScreenshot(const QString& path);

    // Declared in the order they are needed; the window goes first on the way out.
    std::unique_ptr<QSettings> m_settings;
    std::unique_ptr<CKuoberuDoc> m_doc;
    std::unique_ptr<QtShellPrompts> m_prompts;
    std::unique_ptr<KeyboardLocks> m_locks;
    std::unique_ptr<CMainFrame> m_frame;
};

} // namespace quorvel::gui
