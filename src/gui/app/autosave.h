#pragma once

#include <memory>

#include <QDeadlineTimer>
#include <QObject>
#include <QString>
#include <QTimer>

class QSettings;

namespace quorvel {
class CKuoberuDoc;
}

namespace quorvel::gui {

class AutosaveFiles;
class DocumentController;

// The folder autosaves go to unless told otherwise: "autosave" in the program's data folder.
QString DefaultAutosaveFolder();

// Writes the document into the autosave folder a while after the first change not yet autosaved,
// and removes that copy once the changes are saved or given up. It learns of changes from the
// controller's modified mark alone, so every kind of edit, and anything else that sets or clears
// the mark, counts the same.
class Autosave : public QObject {
    Q_OBJECT

public:
    static constexpr int kDefaultIntervalSeconds = 60;

    // The interval is read from `settings` ("autosave/intervalSeconds") each time a countdown
    // starts; 0 turns autosave off. All arguments outlive this object.
    Autosave(const CKuoberuDoc& doc, DocumentController& documents, QSettings& settings, const QString& folder,
        QObject* parent = nullptr);
    // Lets go of the autosave without deleting it: a program that ends without removing it
    // leaves it to be offered at the next start.
    ~Autosave() override;

    const QString& Folder() const { return m_folder; }
    // Where this program's autosave is (or would be) written.
    QString DocumentPath() const;
    // Runs from the first change not yet autosaved until the autosave is written.
    const QTimer& Countdown() const { return m_countdown; }
    // When the running countdown ends, to the nanosecond (never while none runs): later changes must
    // not move it.
    QDeadlineTimer Deadline() const { return m_deadline; }

    // What the countdown does when it ends: writes the document if a change waits for it. True
    // when it wrote.
    bool WriteNow();
    // Deletes this program's autosave and forgets waiting changes (saved, or given up).
    void Remove();
    // Continues the autosave a program that died left in `files` (claimed by the caller): its
    // files become this program's, so they stay until saved or given up like any other.
    void Adopt(std::unique_ptr<AutosaveFiles> files);

signals:
    // An autosave could not be written; `reason` is for the person.
    void Failed(const QString& reason);

private:
    void OnModifiedChanged(bool modified);
    void Start();
    void Stop();
    int IntervalSeconds() const;

    const CKuoberuDoc& m_doc;
    DocumentController& m_documents;
    QSettings& m_settings;
    QString m_folder;
    std::unique_ptr<AutosaveFiles> m_files;
    QTimer m_countdown;
    QDeadlineTimer m_deadline{QDeadlineTimer::Forever};
    bool m_waiting = false; // a change not yet autosaved
};

} // namespace quorvel::gui
