/*
 * Keeps a list of paths in memory in step with numbered keys in the settings. The constructor
 * loads it once; after that a change edits the list and then goes through Store, which rewrites
 * the slots, syncs and emits Changed. Paths are compared as text, so Add and Remove have to
 * normalise them alike.
 */
#include "gui/app/recent_file_list.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>

namespace quorvel::gui {

namespace {

const QString kGroup = QStringLiteral("Recent File List");

QString Key(int index)
{
    return QStringLiteral("File%1").arg(index + 1);
}

QString Normalised(const QString& path)
{
    // Does not resolve links or need the file to exist, so Remove also matches a deleted file:
    // "/a/../b/x" becomes "/b/x".
    return QDir::cleanPath(QFileInfo(path).absoluteFilePath());
}

} // namespace

RecentFileList::RecentFileList(QSettings& settings, QObject* parent) : QObject(parent), m_settings(settings)
{
    m_settings.beginGroup(kGroup);
    for (int i = 0; i < kCapacity; ++i) {
        const QString path = m_settings.value(Key(i)).toString();
        // Hand-edited settings may hold gaps or repeats; the list shows each file once.
        if (!path.isEmpty() && !m_paths.contains(path))
            m_paths.append(path);
    }
    m_settings.endGroup();
}

void RecentFileList::Add(const QString& path)
{
    const QString entry = Normalised(path);
    m_paths.removeAll(entry);
    m_paths.prepend(entry);
    while (m_paths.size() > kCapacity)
        m_paths.removeLast();
    Store();
}

void RecentFileList::Remove(const QString& path)
{
    if (m_paths.removeAll(Normalised(path)) > 0)
        Store();
}

QString RecentFileList::MenuText(int index) const
{
    if (index < 0 || index >= m_paths.size())
        return {};
    QString shown = m_paths[index];
    const QString home = QDir::homePath();
    // The added slash keeps a home of /home/u from matching /home/u2/x.
    if (home != QStringLiteral("/") && shown.startsWith(home + QLatin1Char('/')))
        shown = QStringLiteral("~") + shown.mid(home.size());
    shown.replace(QLatin1Char('&'), QStringLiteral("&&"));
    // Both values go into one arg() call, so a "%1" or "%2" inside the path is not replaced.
    return QStringLiteral("&%1 %2").arg(QString::number(index + 1), shown);
}

void RecentFileList::Store()
{
    m_settings.beginGroup(kGroup);
    // Runs to the capacity, not the list's size, so that slots left from a longer list are
    // removed.
    for (int i = 0; i < kCapacity; ++i) {
        if (i < m_paths.size())
            m_settings.setValue(Key(i), m_paths[i]);
        else
            m_settings.remove(Key(i));
    }
    m_settings.endGroup();
    m_settings.sync();
    emit Changed();
}

} // namespace quorvel::gui
