#include <cstdio>

#include <QApplication>

#include "gui/app/kuoberu_app.h"

int main(int argc, char** argv)
{
    QApplication qapp(argc, argv);
    quorvel::gui::ConfigureApplication(qapp);

    quorvel::gui::StartupOptions options;
    QString error;
    if (!quorvel::gui::ParseStartupOptions(QCoreApplication::arguments(), options, error)) {
        std::fprintf(stderr, "quorvel: %s\n", qPrintable(error));
        return 2;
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
