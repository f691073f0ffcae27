#include "app/kuoberu_app.h"

#include <QCommandLineParser>
#include <QImage>
#include <QLibraryInfo>
#include <QSettings>
#include <QTranslator>
#include <cstdio>

#include "app/app_texts.h"
#include "app/keyboard_locks.h"
#include "app/main_frame.h"
#include "app/qt_shell_prompts.h"
#include "common/dialog_units.h"
#include "model/kuoberu_doc.h"

namespace quorvel::gui {

namespace {

// The photograph as the document shares it: the decoded image stays alive with it.
bool ShowPhoto(CKuoberuDoc& doc, const QString& path)
{
    auto image = std::make_shared<QImage>(QImage(path).convertToFormat(QImage::Format_ARGB32));
    if (image->isNull())
        return false;
    BackgroundImage background;
    background.width = image->width();
    background.height = image->height();
    background.bytesPerRow = image->bytesPerLine();
    background.pixels = reinterpret_cast<const uint32_t*>(image->constBits());
    background.owner = image;
    return doc.SetBackground(std::make_shared<const BackgroundImage>(background));
}

} // namespace

bool ParseStartupOptions(const QStringList& arguments, StartupOptions& options, QString& error)
{
    QCommandLineParser parser;
    const QCommandLineOption screenshot(QStringLiteral("screenshot"),
                                        QStringLiteral("Save a picture of the window and quit."),
                                        QStringLiteral("png"));
    const QCommandLineOption photo(QStringLiteral("photo"),
                                   QStringLiteral("Show a photograph behind the figures."), QStringLiteral("image"));
    parser.addOption(screenshot);
    parser.addOption(photo);
    parser.addPositionalArgument(QStringLiteral("file"), QStringLiteral("A .kbr document to open."),
                                 QStringLiteral("[file]"));
    if (!parser.parse(arguments)) {
        error = parser.errorText();
        return false;
    }
    if (parser.positionalArguments().size() > 1) {
        error = QStringLiteral("Only one document can be opened.");
        return false;
    }
    options.document = parser.positionalArguments().value(0);
    options.screenshot = parser.value(screenshot);
    options.photo = parser.value(photo);
    return true;
}

CKuoberuApp::CKuoberuApp(int& argc, char** argv) : QApplication(argc, argv)
{
    setOrganizationName(kSettingsOrganization);
    setApplicationName(kSettingsApplication);
    setApplicationDisplayName(kSettingsApplication);
    setApplicationVersion(QStringLiteral("2.0.6"));
    setDesktopFileName(QStringLiteral("quorvel"));
    setWindowIcon(AppIcon());
    // Menus, bars and dialogs all use the Japanese dialog font.
    setFont(DialogFont());
    // Qt's own dialogs (files, printing) speak Japanese where its translations are installed.
    auto* translator = new QTranslator(this);
    if (translator->load(QStringLiteral("qtbase_ja"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        installTranslator(translator);
}

CKuoberuApp::~CKuoberuApp()
{
    m_frame.reset();
}

bool CKuoberuApp::InitInstance(const StartupOptions& options)
{
    m_settings = std::make_unique<QSettings>(kSettingsOrganization, kSettingsApplication);
    m_doc = std::make_unique<CKuoberuDoc>();
    m_doc->OnNewDocument();
    m_prompts = std::make_unique<QtShellPrompts>();
    m_locks = PlatformKeyboardLocks();
    m_frame = std::make_unique<CMainFrame>(
        ShellServices{m_doc.get(), m_prompts.get(), m_settings.get(), m_locks.get()});
    m_prompts->SetParent(m_frame.get());

    if (!options.photo.isEmpty() && !ShowPhoto(*m_doc, options.photo))
        std::fprintf(stderr, "quorvel: cannot read the photograph %s\n", qPrintable(options.photo));
    // A document that cannot be read has been reported and left the window with a new one.
    if (!options.document.isEmpty())
        m_frame->OpenAtStartup(options.document);

    m_frame->show();
    m_frame->ShowStartCaption();
    return true;
}

int CKuoberuApp::Run()
{
    StartupOptions options;
    QString error;
    if (!ParseStartupOptions(arguments(), options, error)) {
        std::fprintf(stderr, "quorvel: %s\n", qPrintable(error));
        return 2;
    }
    if (!InitInstance(options))
        return 1;
    if (!options.screenshot.isEmpty())
        return TakeScreenshot(options.screenshot);
    return exec();
}

int CKuoberuApp::TakeScreenshot(const QString& path)
{
    m_frame->resize(960, 680);
    // Let the window lay itself out and paint before it is photographed.
    for (int i = 0; i < 5; ++i)
        processEvents();
    if (!m_frame->grab().save(path, "PNG")) {
        std::fprintf(stderr, "quorvel: cannot write %s\n", qPrintable(path));
        return 1;
    }
    return 0;
}

} // namespace quorvel::gui
