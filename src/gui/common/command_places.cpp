/*
 * Finds where a window shows a command by searching its live tool bars and menu bars, and returns
 * the rectangles in screen coordinates. Actions are matched by the number in their data. The two
 * tool-bar searches share one walk over the visible buttons, while the menu search goes down
 * through sub-menus but reports the title in the menu bar.
 */
#include "gui/common/command_places.h"

#include <algorithm>

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>
#include <QWidget>

namespace quorvel::gui {

namespace {

bool IsCommand(const QAction& action, CommandId command)
{
    // An action without data would read as 0, the number of CommandId::Separator, so validity is
    // checked first.
    return !action.isSeparator() && action.data().isValid() && action.data().toInt() == ToInt(command);
}

bool MenuHolds(const QMenu& menu, CommandId command)
{
    for (const QAction* action : menu.actions()) {
        if (IsCommand(*action, command))
            return true;
        // Depth first: one match at any level is enough for the title above it.
        if (const QMenu* sub = action->menu(); sub != nullptr && MenuHolds(*sub, command))
            return true;
    }
    return false;
}

QRect OnScreen(const QWidget& widget, const QRect& local)
{
    return local.translated(widget.mapToGlobal(QPoint(0, 0)));
}

// Calls `found` with each visible tool bar of `window` and its visible button of the command.
template <typename Found> void ForEachButton(const QWidget& window, CommandId command, Found&& found)
{
    for (const QToolBar* bar : window.findChildren<QToolBar*>()) {
        if (!bar->isVisible())
            continue;
        for (QAction* action : bar->actions()) {
            // widgetForAction gives null when the bar has no widget for the action.
            const QWidget* button = IsCommand(*action, command) ? bar->widgetForAction(action) : nullptr;
            if (button != nullptr && button->isVisible())
                found(*bar, *button);
        }
    }
}

} // namespace

std::vector<QRect> CommandButtonPlaces(const QWidget& window, CommandId command)
{
    std::vector<QRect> places;
    ForEachButton(window, command,
        [&](const QToolBar&, const QWidget& button) { places.push_back(OnScreen(button, button.rect())); });
    return places;
}

std::vector<QRect> CommandBarPlaces(const QWidget& window, CommandId command)
{
    std::vector<QRect> places;
    ForEachButton(window, command, [&](const QToolBar& bar, const QWidget&) {
        const QRect place = OnScreen(bar, bar.rect());
        // A bar with two buttons of the command is reported twice by the walk but listed once.
        if (std::find(places.begin(), places.end(), place) == places.end())
            places.push_back(place);
    });
    return places;
}

std::vector<QRect> CommandMenuTitlePlaces(const QWidget& window, CommandId command)
{
    std::vector<QRect> places;
    for (const QMenuBar* bar : window.findChildren<QMenuBar*>()) {
        if (!bar->isVisible())
            continue;
        for (QAction* title : bar->actions()) {
            // actionGeometry is relative to the menu bar, so the bar, not the menu, is the widget
            // to map from.
            if (title->menu() != nullptr && title->isVisible() && MenuHolds(*title->menu(), command))
                places.push_back(OnScreen(*bar, bar->actionGeometry(title)));
        }
    }
    return places;
}

} // namespace quorvel::gui
