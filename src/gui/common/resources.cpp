#include "gui/common/resources.h"

#include <QtGlobal>

// Q_INIT_RESOURCE names functions at global scope, so it is called from here.
static void InitResources()
{
    Q_INIT_RESOURCE(app_icons);
    Q_INIT_RESOURCE(attributes);
    Q_INIT_RESOURCE(guide_example);
}

namespace quorvel::gui {

void EnsureResources()
{
    static const bool kDone = [] {
        InitResources();
        return true;
    }();
    (void)kDone;
}

} // namespace quorvel::gui
