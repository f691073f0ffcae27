#pragma once

#include <optional>

#include <QList>
#include <QRect>
#include <QSize>
#include <QString>

class QSettings;

namespace quorvel::gui {

// The photograph a document was traced over, as remembered for it.
struct RememberedPhotograph {
    QString document; // the document's canonical path
    QString photograph; // the photograph's canonical path
    QRect box; // where it lay, in drawing space
    // Its size then, upright; empty for an entry written before photographs were turned upright.
    QSize pixels;

    bool operator==(const RememberedPhotograph&) const = default;
};

// Which photograph each document was last traced over, and where it lay: kept in the settings
// ("Photographs", an array of Document, Photograph, Box and Pixels), the most recent document first, at
// most kCapacity of them. Documents and photographs are known by their canonical paths, so a
// symbolic link and the file it points to are one. Entries written by hand or by another program
// that do not read as one (no path, a box that is no box) are passed over, never trusted. Read and
// written through at every use, so that two programs running at once lose nothing of each other's.
class PhotographMemory {
public:
    static constexpr int kCapacity = 50;
    // No window is wider or taller than this: a larger box is a damaged value.
    static constexpr int kLargestSide = 16384;

    // `settings` must outlive this object.
    explicit PhotographMemory(QSettings& settings) : m_settings(settings) {}

    // What is remembered for the document at `document`; none when the file does not exist.
    std::optional<RememberedPhotograph> Find(const QString& document) const;
    // Remembers `photograph` of `pixels` lying at `box` for `document`, in front of the others. Nothing
    // happens when either file does not exist or the box is empty or out of bounds.
    void Remember(const QString& document, const QString& photograph, const QRect& box, const QSize& pixels);

    // The readable entries, most recent first.
    QList<RememberedPhotograph> Entries() const;

private:
    void Store(const QList<RememberedPhotograph>& entries);

    QSettings& m_settings;
};

} // namespace quorvel::gui
