#include "cli/offscreen_painting.h"

#include <QGuiApplication>

namespace quorvel::cli {

namespace {

// QGuiApplication keeps references to its arguments for its whole life.
int g_argc = 1;
char g_program[] = "quorvel-cli";
char* g_argv[] = {g_program, nullptr};

} // namespace

OffscreenPainting::OffscreenPainting()
{
    if (QGuiApplication::instance() != nullptr)
        return;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    m_app = std::make_unique<QGuiApplication>(g_argc, g_argv);
}

OffscreenPainting::~OffscreenPainting() = default;

} // namespace quorvel::cli
