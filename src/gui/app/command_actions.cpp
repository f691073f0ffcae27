#include "app/command_actions.h"

#include <QAction>
#include <QIcon>
#include <QKeySequence>

#include "app/app_texts.h"
#include "app/command_table.h"

namespace quorvel::gui {

QIcon CommandIcon(const CommandSpec& spec)
{
    if (spec.themeIcon != nullptr && QIcon::hasThemeIcon(QString::fromLatin1(spec.themeIcon)))
        return QIcon::fromTheme(QString::fromLatin1(spec.themeIcon));
    if (spec.icon != nullptr)
        return QIcon(QStringLiteral(":/icons/%1.svg").arg(QString::fromLatin1(spec.icon)));
    return {};
}

CommandActions::CommandActions(QObject* parent) : QObject(parent)
{
    EnsureAppResources();
    for (const CommandSpec& spec : Commands()) {
        auto* action = new QAction(QString::fromUtf8(spec.text), parent);
        action->setData(ToInt(spec.id));
        action->setStatusTip(QString::fromUtf8(spec.prompt));
        if (*spec.toolTip != '\0')
            action->setToolTip(QString::fromUtf8(spec.toolTip));
        if (*spec.shortcuts != '\0')
            action->setShortcuts(QKeySequence::listFromString(QString::fromLatin1(spec.shortcuts),
                                                              QKeySequence::PortableText));
        action->setIcon(CommandIcon(spec));
        // The picture belongs on the tool bar; the menu keeps the plain texts.
        action->setIconVisibleInMenu(false);
        action->setEnabled(spec.handler == CommandHandler::Shell || spec.handler == CommandHandler::View);
        const CommandId id = spec.id;
        connect(action, &QAction::triggered, this, [this, id] { emit commandTriggered(id); });
        m_actions.emplace(id, action);
    }
}

QAction* CommandActions::Get(CommandId id) const
{
    const auto found = m_actions.find(id);
    return found == m_actions.end() ? nullptr : found->second;
}

} // namespace quorvel::gui
