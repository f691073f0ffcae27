/*
 * Lets a command paint with Qt where there is no display, and saves the painted bytes. An
 * OffscreenPainting has to be created before painting and kept until it is done, since the
 * application it may own ends with it.
 */
#include "cli/offscreen_painting.h"

#include <ostream>

#include <QByteArray>
#include <QGuiApplication>
#include <QScreen>
#include <QString>

#include "cli/output_file.h"

namespace quorvel::cli {

namespace {

// Where no screen says otherwise: the offscreen platform's resolution.
constexpr int kDefaultDpi = 96;

// QGuiApplication keeps references to its arguments for its whole life.
int g_argc = 1;
char g_program[] = "quorvel-cli";
char* g_argv[] = {g_program, nullptr};

} // namespace

OffscreenPainting::OffscreenPainting()
{
    // An application that already exists is used but not owned: m_app stays empty, so the
    // destructor leaves it alone.
    if (QGuiApplication::instance() != nullptr)
        return;
    // Qt reads this variable while the application is constructed, so it is set before. A platform
    // chosen by the user is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    m_app = std::make_unique<QGuiApplication>(g_argc, g_argv);
}

OffscreenPainting::~OffscreenPainting() = default;

int OffscreenPainting::Dpi() const
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen != nullptr ? qRound(screen->logicalDotsPerInchY()) : kDefaultDpi;
}

bool WritePainting(const std::string& outputPath, const QByteArray& bytes, const QString& problem, std::ostream& err)
{
    std::string reason = problem.toStdString();
    if (reason.empty())
        reason =
            WriteOutputFile(outputPath, std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
    if (reason.empty())
        return true;
    err << "quorvel-cli: " << outputPath << ": " << reason << "\n";
    return false;
}

} // namespace quorvel::cli
