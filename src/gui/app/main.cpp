#include <cstdio>
#include <string_view>

#include <QApplication>

#include "gui/app/kuoberu_app.h"

namespace {

bool AsksOnlyToPrint(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument(argv[i]);
        if (argument == "-h" || argument == "--help" || argument == "-v" || argument == "--version")
            return true;
    }
    return false;
}

// Prints what --help or --version asked for; false when the command line asked for neither.
bool PrintAnswer(const QStringList& arguments)
{
    quorvel::gui::StartupOptions options;
    QString error;
    if (!quorvel::gui::ParseStartupOptions(arguments, options, error) || options.answer.isEmpty())
        return false;
    std::fputs(qPrintable(options.answer), stdout);
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    // --help and --version are answered before a window system is asked for, so they work on a
    // console too. Whatever they cannot answer (Qt's own options among them) is left to the program.
    if (AsksOnlyToPrint(argc, argv)) {
        const QCoreApplication console(argc, argv);
        if (PrintAnswer(QCoreApplication::arguments()))
            return 0;
    }

    QApplication qapp(argc, argv);
    quorvel::gui::ConfigureApplication(qapp);

    quorvel::gui::StartupOptions options;
    QString error;
    if (!quorvel::gui::ParseStartupOptions(QCoreApplication::arguments(), options, error)) {
        std::fprintf(stderr, "quorvel: %s\n", qPrintable(error));
        return 2;
    }
    if (!options.answer.isEmpty()) {
        std::fputs(qPrintable(options.answer), stdout);
        return 0;
    }
    quorvel::gui::CKuoberuApp app;
    if (!app.InitInstance(options))
        return 1;
    if (!options.screenshot.isEmpty()) {
        if (app.TakeScreenshot(options.screenshot, options.screenshotDialog))
            return 0;
        std::fprintf(stderr, "quorvel: cannot write %s\n", qPrintable(options.screenshot));
        return 1;
    }
    return QApplication::exec();
}
