/*
 * Makes the program's icon from an SVG in the Qt resources.
 */
#include "gui/app/app_texts.h"
#include "gui/common/resources.h"

namespace quorvel::gui {

QIcon AppIcon()
{
    EnsureResources();
    return QIcon(QStringLiteral(":/icons/quorvel.svg"));
}

} // namespace quorvel::gui
