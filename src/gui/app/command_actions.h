#pragma once

#include <map>

#include <QObject>

#include "gui/common/command_id.h"

class QAction;
class QIcon;

namespace quorvel::gui {

struct CommandEntry;

// One QAction per command of the command table, owned by `parent`'s object tree. Commands that
// nothing serves yet start disabled; the others enabled. Every action reports through
// `commandTriggered` with its number.
class CommandActions : public QObject {
    Q_OBJECT

public:
    explicit CommandActions(QObject* parent);

    // Never null for a command of the table.
    QAction* Get(CommandId id) const;
    const std::map<CommandId, QAction*>& All() const { return m_actions; }

signals:
    void CommandTriggered(quorvel::gui::CommandId id);

private:
    std::map<CommandId, QAction*> m_actions;
};

// The theme's picture where the desktop has one, else ours; an empty icon for a command without one.
QIcon CommandIcon(const CommandEntry& entry);

} // namespace quorvel::gui
