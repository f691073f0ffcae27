/*
 * Turns the command table into QActions and sends their triggers out through one signal that
 * carries the command id. The constructor makes each action with its texts, shortcuts, icon and
 * first enabled state, then files it in a map that Get searches. The actions belong to `parent`,
 * not to this object.
 */
#include "gui/app/command_actions.h"

#include <QAction>
#include <QIcon>
#include <QKeySequence>

#include "gui/app/app_texts.h"
#include "gui/common/command_table.h"
#include "gui/common/resources.h"

namespace quorvel::gui {

QIcon CommandIcon(const CommandEntry& entry)
{
    // The theme is asked first whether it has the picture, so that a missing one falls through to
    // the program's own SVG.
    if (entry.themeIcon != nullptr && QIcon::hasThemeIcon(QString::fromLatin1(entry.themeIcon)))
        return QIcon::fromTheme(QString::fromLatin1(entry.themeIcon));
    if (entry.icon != nullptr)
        return QIcon(QStringLiteral(":/icons/%1.svg").arg(QString::fromLatin1(entry.icon)));
    return {};
}

CommandActions::CommandActions(QObject* parent) : QObject(parent)
{
    EnsureResources();
    for (const CommandEntry& entry : Commands()) {
        auto* action = new QAction(QString::fromStdString(MenuText(entry)), parent);
        action->setData(ToInt(entry.id));
        action->setStatusTip(QString::fromUtf8(entry.prompt));
        // With no tool tip set, QAction derives one from its text.
        if (*entry.toolTip != '\0')
            action->setToolTip(QString::fromUtf8(entry.toolTip));
        if (*entry.shortcuts != '\0')
            action->setShortcuts(
                QKeySequence::listFromString(QString::fromLatin1(entry.shortcuts), QKeySequence::PortableText));
        action->setIcon(CommandIcon(entry));
        // The picture belongs on the tool bar; the menu keeps the plain texts.
        action->setIconVisibleInMenu(false);
        action->setEnabled(entry.handler == CommandHandler::Shell || entry.handler == CommandHandler::View);
        const CommandId id = entry.id;
        connect(action, &QAction::triggered, this, [this, id] { emit CommandTriggered(id); });
        m_actions.emplace(id, action);
    }
}

QAction* CommandActions::Get(CommandId id) const
{
    // An id outside the table gives null.
    const auto found = m_actions.find(id);
    return found == m_actions.end() ? nullptr : found->second;
}

} // namespace quorvel::gui
