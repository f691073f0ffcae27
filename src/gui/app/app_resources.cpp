#include <QtGlobal>

#include "gui/app/app_texts.h"

// Q_INIT_RESOURCE names a function at global scope, so it is called from here.
static void InitAppIcons()
{
    Q_INIT_RESOURCE(app_icons);
}

namespace quorvel::gui {

void EnsureAppResources()
{
    // The icons live in a static library, whose resource table the linker would otherwise drop.
    static const bool kdone = [] {
        InitAppIcons();
        return true;
    }();
    (void)kdone;
}

QIcon AppIcon()
{
    EnsureAppResources();
    return QIcon(QStringLiteral(":/icons/quorvel.svg"));
}

} // namespace quorvel::gui
