#pragma once

#include <memory>
#include <optional>

#include <QDateTime>
#include <QString>
#include <QStringList>

#include "core/document/file_stamp.h"

class QLockFile;

namespace quorvel::gui {

// What is stored beside an autosaved document: the file it was made from, when it was written, and
// that file as the program knew it (when it was read or last saved).
struct AutosaveInfo {
    QString originalPath; // absolute; empty for a document that never had a file
    QDateTime written;
    std::optional<FileStamp> original = std::nullopt; // not kept by older autosaves
};

// One program's autosave in the autosave folder: "<id>.kbr" (the document), "<id>.json" (its
// AutosaveInfo) and "<id>.lock", which the running program that owns the autosave holds. A lock
// whose owner is no longer running is stale, and only then may another program take the autosave.
class AutosaveFiles {
public:
    // A new set under an id of its own.
    explicit AutosaveFiles(const QString& folder);
    AutosaveFiles(const QString& folder, const QString& id);
    ~AutosaveFiles();
    AutosaveFiles(const AutosaveFiles&) = delete;
    AutosaveFiles& operator=(const AutosaveFiles&) = delete;

    // The ids of every set with a file in `folder`, in no particular order.
    static QStringList FindIds(const QString& folder);

    const QString& Id() const { return m_id; }
    QString DocumentPath() const;
    QString InfoPath() const;
    QString LockPath() const;

    // Takes the lock when it is free or stale (its owner no longer runs); false while another
    // running program holds it, or when the folder refuses (`error` says why).
    bool Claim(QString* error = nullptr);
    bool IsClaimed() const;

    bool HasDocument() const;
    // Writes the info beside the document, atomically; false with the system's reason.
    bool WriteInfo(const AutosaveInfo& info, QString* error) const;
    // The info as stored; nothing for a missing or damaged file (it is read as untrusted input).
    std::optional<AutosaveInfo> ReadInfo() const;
    // Deletes the document, its info and any temporary file a save into the set left behind.
    void RemoveFiles() const;
    // Moves the document and its info into the folder "damaged" beside them; returns where the
    // document now is (its old place when it could not be moved).
    QString MoveAside() const;

private:
    QString m_folder;
    QString m_id;
    std::unique_ptr<QLockFile> m_lock;
};

} // namespace quorvel::gui
