/*
 * Remembers in the settings which photograph belongs to which document, with its box and pixel
 * size, newest first and up to a fixed capacity. Nothing is cached: Find and Remember both read
 * the list through Entries, which drops unusable items, and Remember then has Store rewrite it.
 * Documents are matched by canonical path, so a link or a relative path leads to the same entry as
 * the file itself.
 */
#include "gui/app/photograph_memory.h"

#include <algorithm>

#include <QFileInfo>
#include <QSettings>
#include <QStringList>

namespace quorvel::gui {

namespace {

// These names are the stored format; changing one makes entries already in the settings
// unreadable.
const QString kArray = QStringLiteral("Photographs");
const QString kDocumentKey = QStringLiteral("Document");
const QString kPhotographKey = QStringLiteral("Photograph");
const QString kBoxKey = QStringLiteral("Box");
const QString kPixelsKey = QStringLiteral("Pixels");

// A file that does not exist also gives an empty string, so callers need just one test for "no
// usable path".
QString Canonical(const QString& path)
{
    return path.isEmpty() ? QString() : QFileInfo(path).canonicalFilePath();
}

// Checked both when writing and when reading, so a box that Remember accepts is also accepted by
// Entries. The corner may be negative, but the sides must be at least 1.
bool Plausible(const QRect& box)
{
    const int limit = PhotographMemory::kLargestSide;
    return box.width() > 0 && box.height() > 0 && box.width() <= limit && box.height() <= limit &&
        box.left() >= -limit && box.left() <= limit && box.top() >= -limit && box.top() <= limit;
}

// "left top width height": plain text, without the commas that an INI file reads as a list.
QString BoxText(const QRect& box)
{
    return QStringLiteral("%1 %2 %3 %4").arg(box.left()).arg(box.top()).arg(box.width()).arg(box.height());
}

// Text such as "10 -20 300 200" gives left 10, top -20, width 300, height 200. Three numbers, a
// word among them or a width of 0 give no box.
std::optional<QRect> BoxFromText(const QString& text)
{
    const QStringList parts = text.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (parts.size() != 4)
        return std::nullopt;
    int values[4] = {};
    for (int i = 0; i < 4; ++i) {
        bool ok = false;
        values[i] = parts[i].trimmed().toInt(&ok);
        if (!ok)
            return std::nullopt;
    }
    const QRect box(values[0], values[1], values[2], values[3]);
    return Plausible(box) ? std::optional<QRect>(box) : std::nullopt;
}

// "width height"; a value that reads as no size (or none at all) leaves the size empty.
QSize PixelsFromText(const QString& text)
{
    const QStringList parts = text.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (parts.size() != 2)
        return QSize();
    bool wide = false, high = false;
    const QSize size(parts[0].toInt(&wide), parts[1].toInt(&high));
    return wide && high && size.width() > 0 && size.height() > 0 ? size : QSize();
}

} // namespace

// Reading moves the settings into the array and back, so the loop must not return early: without
// endArray later keys would land inside the group.
QList<RememberedPhotograph> PhotographMemory::Entries() const
{
    QList<RememberedPhotograph> entries;
    QSettings& settings = m_settings;
    // No more are ever written: a larger size is a damaged or foreign value.
    const int size = std::min(settings.beginReadArray(kArray), kCapacity);
    for (int i = 0; i < size; ++i) {
        settings.setArrayIndex(i);
        // A value of another type (a list, a byte array) reads as no path or no box.
        const QString document = settings.value(kDocumentKey).toString();
        const QString photograph = settings.value(kPhotographKey).toString();
        const std::optional<QRect> box = BoxFromText(settings.value(kBoxKey).toString());
        // One bad item is skipped without losing the rest. The pixel size is not required here, so
        // an entry without it is kept.
        if (document.isEmpty() || photograph.isEmpty() || !box)
            continue;
        // The first entry for a document wins, which is the newest, as Remember puts new ones in
        // front.
        const bool repeated = std::any_of(entries.begin(), entries.end(),
            [&](const RememberedPhotograph& entry) { return entry.document == document; });
        if (!repeated)
            entries.append({document, photograph, *box, PixelsFromText(settings.value(kPixelsKey).toString())});
    }
    settings.endArray();
    return entries;
}

// Stored paths are compared as they are, since Remember made them canonical. A document that no
// longer exists finds nothing.
std::optional<RememberedPhotograph> PhotographMemory::Find(const QString& document) const
{
    const QString key = Canonical(document);
    if (key.isEmpty())
        return std::nullopt;
    for (const RememberedPhotograph& entry : Entries())
        if (entry.document == key)
            return entry;
    return std::nullopt;
}

// If either file is missing or the box is implausible, the call changes nothing and an earlier
// entry for the document stays.
void PhotographMemory::Remember(
    const QString& document, const QString& photograph, const QRect& box, const QSize& pixels)
{
    const QString documentKey = Canonical(document);
    const QString photographPath = Canonical(photograph);
    if (documentKey.isEmpty() || photographPath.isEmpty() || !Plausible(box))
        return;
    QList<RememberedPhotograph> entries = Entries();
    // Removing the old entry first keeps one per document and moves it to the front; the trimming
    // below then drops the oldest from the end.
    entries.removeIf([&](const RememberedPhotograph& entry) { return entry.document == documentKey; });
    entries.prepend({documentKey, photographPath, box, pixels});
    while (entries.size() > kCapacity)
        entries.removeLast();
    Store(entries);
}

void PhotographMemory::Store(const QList<RememberedPhotograph>& entries)
{
    // Written whole: what was unreadable or beyond the capacity goes.
    m_settings.remove(kArray);
    m_settings.beginWriteArray(kArray, static_cast<int>(entries.size()));
    for (int i = 0; i < entries.size(); ++i) {
        m_settings.setArrayIndex(i);
        m_settings.setValue(kDocumentKey, entries[i].document);
        m_settings.setValue(kPhotographKey, entries[i].photograph);
        m_settings.setValue(kBoxKey, BoxText(entries[i].box));
        // An empty size is left out, and the missing key reads back as an empty size.
        if (!entries[i].pixels.isEmpty())
            m_settings.setValue(
                kPixelsKey, QStringLiteral("%1 %2").arg(entries[i].pixels.width()).arg(entries[i].pixels.height()));
    }
    m_settings.endArray();
    // Writes to permanent storage now, so the entry does not depend on a normal exit.
    m_settings.sync();
}

} // namespace quorvel::gui
