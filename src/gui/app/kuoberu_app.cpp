#include "gui/app/kuoberu_app.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QLayout>
#include <QLibraryInfo>
#include <QSettings>
#include <QTranslator>

#include "core/document/kuoberu_doc.h"
#include "gui/app/app_texts.h"
#include "gui/app/autosave.h"
#include "gui/app/keyboard_locks.h"
#include "gui/app/main_frame.h"
#include "gui/app/qt_shell_prompts.h"
#include "gui/app/recovery.h"
#include "gui/app/screenshot.h"
#include "gui/common/dialog_units.h"
#include "gui/view/kuoberu_view.h"
#include "quorvel_version.h"

namespace quorvel::gui {

bool ParseStartupOptions(const QStringList& arguments, StartupOptions& options, QString& error)
{
    QCommandLineParser parser;
    // Our own, not addHelpOption(): that one adds --help-all, which only QCommandLineParser::process
    // can answer.
    const QCommandLineOption help(
        {QStringLiteral("h"), QStringLiteral("help")}, QStringLiteral("Show this help and quit."));
    const QCommandLineOption version(
        {QStringLiteral("v"), QStringLiteral("version")}, QStringLiteral("Show the version and quit."));
    const QCommandLineOption screenshot(QStringLiteral("screenshot"),
        QStringLiteral("Save a picture of the window as PNG and quit."), QStringLiteral("file"));
    const QCommandLineOption photo(
        QStringLiteral("photo"), QStringLiteral("Show a photograph behind the figures."), QStringLiteral("image"));
    const QCommandLineOption screenshotDialog(QStringLiteral("screenshot-dialog"),
        QStringLiteral("With --screenshot: show this scene over the window (%1).")
            .arg(ScreenshotScenes().join(QStringLiteral(", "))),
        QStringLiteral("name"));
    parser.addOption(help);
    parser.addOption(version);
    parser.addOption(screenshot);
    parser.addOption(photo);
    parser.addOption(screenshotDialog);
    parser.addPositionalArgument(
        QStringLiteral("document"), QStringLiteral("A .kbr document to open."), QStringLiteral("[document]"));
    if (!parser.parse(arguments)) {
        error = parser.errorText();
        return false;
    }
    if (parser.isSet(help)) {
        options.answer = parser.helpText();
        return true;
    }
    if (parser.isSet(version)) {
        options.answer = QStringLiteral("quorvel " QUORVEL_VERSION "\n");
        return true;
    }
    if (parser.positionalArguments().size() > 1) {
        error = QStringLiteral("only one document can be opened");
        return false;
    }
    options.document = parser.positionalArguments().value(0);
    options.screenshot = parser.value(screenshot);
    options.photo = parser.value(photo);
    options.screenshotDialog = parser.value(screenshotDialog);
    if (!options.screenshotDialog.isEmpty() && !ScreenshotScenes().contains(options.screenshotDialog)) {
        error = QStringLiteral("unknown dialog %1 (known: %2)")
                    .arg(options.screenshotDialog, ScreenshotScenes().join(QStringLiteral(", ")));
        return false;
    }
    return true;
}

void ConfigureApplication(QApplication& app)
{
    QCoreApplication::setOrganizationName(kSettingsOrganization);
    QCoreApplication::setApplicationName(kSettingsApplication);
    QCoreApplication::setApplicationVersion(QStringLiteral(QUORVEL_VERSION));
    // No display name: Qt would append it to every window title on X11, and the captions are the
    // program's own, whole.
    QGuiApplication::setDesktopFileName(QStringLiteral("quorvel"));
    QGuiApplication::setWindowIcon(AppIcon());
    // Menus, bars and dialogs all use the Japanese dialog font.
    QApplication::setFont(DialogFont());
    // Qt's own dialogs (files, printing) speak Japanese where its translations are installed.
    auto* translator = new QTranslator(&app);
    if (translator->load(QStringLiteral("qtbase_ja"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(translator);
    else
        delete translator;
}

CKuoberuApp::CKuoberuApp() = default;

CKuoberuApp::CKuoberuApp(Services services) : m_services(services)
{}

CKuoberuApp::~CKuoberuApp() = default;

bool CKuoberuApp::InitInstance(const StartupOptions& options)
{
    if (m_services.settings == nullptr) {
        m_ownSettings = std::make_unique<QSettings>(kSettingsOrganization, kSettingsApplication);
        m_services.settings = m_ownSettings.get();
    }
    if (m_services.prompts == nullptr) {
        m_ownPrompts = std::make_unique<QtShellPrompts>();
        m_services.prompts = m_ownPrompts.get();
    }
    if (m_services.locks == nullptr) {
        m_ownLocks = PlatformKeyboardLocks();
        m_services.locks = m_ownLocks.get();
    }
    m_doc = std::make_unique<CKuoberuDoc>();
    m_frame = std::make_unique<CMainFrame>(ShellServices{
        m_doc.get(), m_services.prompts, m_services.settings, m_services.locks, m_services.autosaveFolder});
    if (m_ownPrompts)
        m_ownPrompts->SetParent(m_frame.get());
    if (m_services.viewPrompts != nullptr)
        m_frame->View()->SetPrompts(m_services.viewPrompts);
    if (m_services.photographDecoder)
        m_frame->View()->SetPhotographDecoder(m_services.photographDecoder);
    // A picture of the window must come out the same on every machine and leave nothing behind.
    // A photograph named here gets the drawing area a document traced over it expects, not the
    // remembered size, which is kept for the next run all the same.
    if (options.screenshot.isEmpty())
        m_frame->RememberGeometry(options.photo.isEmpty());
    if (!options.photo.isEmpty())
        GiveSampleDrawingArea();
    // Lost work is offered first; once restored, it is the document, and the one named on the
    // command line can be opened later. A picture of the window asks nothing.
    const bool restored =
        options.screenshot.isEmpty() && OfferRecovery(m_frame->AutoSave(), m_frame->Documents(), *m_services.prompts);
    // A document that cannot be read is reported, and the window starts with a new one instead.
    const bool opened = restored || (!options.document.isEmpty() && m_frame->OpenAtStartup(options.document));

    // A start without a document shows the program's caption; a document that arrived shows its
    // name and, from its first edit, the unsaved mark.
    if (!opened)
        m_frame->ShowStartCaption();
    m_frame->show();
    // As "画像を開く" does: decoded in the background, with its progress after half a second, Esc
    // to cancel and its message over the window when it cannot be read. A picture of the window
    // waits for it.
    if (!options.photo.isEmpty()) {
        if (options.screenshot.isEmpty())
            m_frame->View()->OpenPhotographInBackground(options.photo);
        else
            m_frame->View()->OpenPhotograph(options.photo);
    }
    return true;
}

bool CKuoberuApp::TakeScreenshot(const QString& path, const QString& dialog)
{
    GiveSampleDrawingArea();
    // The photograph remembered for the document comes in the background: the picture waits for it.
    while (m_frame->View()->IsLoadingPhotograph())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    // Let the window lay itself out and paint before it is photographed.
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
    return ScreenshotScene(*m_frame, *m_doc, dialog).save(path, "PNG");
}

void CKuoberuApp::GiveSampleDrawingArea()
{
    // The drawing area the sample documents were traced in (scripts/screenshot_sample.cpp): the
    // photograph loaded now takes its box from the area's size, so in this one their figures lie
    // over it, and stay there when the window is resized later.
    constexpr QSize kDrawingArea(900, 580);
    m_frame->layout()->activate();
    m_frame->resize(m_frame->size() - m_frame->centralWidget()->size() + kDrawingArea);
    m_frame->layout()->activate();
}

} // namespace quorvel::gui
