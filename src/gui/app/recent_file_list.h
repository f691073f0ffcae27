#pragma once

#include <QObject>
#include <QStringList>

#include "gui/common/command_id.h"

class QSettings;

namespace quorvel::gui {

// The documents opened or saved last, most recent first, at most kCapacity of them, kept in the
// settings ("Recent File List", File1, File2, ...) and written back at every change, so that a
// second program started meanwhile and a crash lose nothing.
class RecentFileList : public QObject {
    Q_OBJECT

public:
    static constexpr int kCapacity = kRecentFileCount;

    // Reads the list from `settings`, which must outlive this object.
    explicit RecentFileList(QSettings& settings, QObject* parent = nullptr);

    const QStringList& Paths() const { return m_paths; }
    // Moves `path` (made absolute) to the front, dropping the oldest beyond the capacity.
    void Add(const QString& path);
    void Remove(const QString& path);

    // The menu text of entry `index`: its number as the mnemonic, then the path, with the home
    // folder shortened to "~".
    QString MenuText(int index) const;

signals:
    void Changed();

private:
    void Store();

    QSettings& m_settings;
    QStringList m_paths;
};

} // namespace quorvel::gui
