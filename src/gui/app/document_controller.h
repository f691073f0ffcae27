#pragma once

#include <QObject>
#include <QString>

#include "core/document/document_result.h"
#include "core/document/edit_history.h"
#include "core/document/file_stamp.h"

namespace quorvel {
class CKuoberuDoc;
}

namespace quorvel::gui {

class RecentFileList;
class ShellPrompts;

// The file commands on the one document: new, open, save, save as, the recent files and the
// question whether to save changes before they are lost. No widgets: it speaks to the person
// only through ShellPrompts and tells the window what changed through its signals.
class DocumentController : public QObject {
    Q_OBJECT

public:
    // Listens to the document's history until destroyed.
    DocumentController(CKuoberuDoc& document, ShellPrompts& prompts, RecentFileList& recent, QObject* parent = nullptr);
    ~DocumentController() override;

    // The file the document was read from or last saved to; empty while untitled.
    const QString& Path() const { return m_path; }
    QString Title() const;
    bool IsModified() const;
    // The document's file as it was when read or last written here: a save over it asks first
    // when the file no longer matches (another program changed it).
    const FileStamp& DiskStamp() const { return m_stamp; }
    // What the document last opened (or recovered) held after its archive; Absent after New and a
    // failed open.
    PlacementBlockStatus OpenedPlacement() const { return m_openedPlacement; }

    // Each command returns whether it went through; false when the person cancelled or it failed.
    bool FileNew();
    bool FileOpen();
    bool FileSave();
    bool FileSaveAs();
    bool OpenRecent(int index);
    // A document named from outside: a dropped file (asks to save first) or the command line
    // (nothing to lose yet).
    bool OpenDropped(const QString& path);
    bool OpenAtStartup(const QString& path);
    // Opens an autosaved copy under the name of the file it was made from (empty: untitled),
    // marked modified, so that saving writes that file; `original` is that file as the autosaved
    // document knew it. No message on failure: the result says why, and the document is left new
    // and empty.
    DocumentResult OpenRecovered(const QString& autosavePath, const QString& originalPath, const FileStamp& original);

    // Asks whether to save unsaved changes. True when the caller may go on: nothing to save,
    // saved, or discarded; false on Cancel or when the save failed or was cancelled.
    bool SaveModified();

signals:
    // Sent first on every road above: the document is about to be written, replaced or asked about.
    // Whatever the person is doing in the drawing must end now, so that the save question, the file
    // and the history see what the screen shows.
    void InteractionMustEnd();
    // The document's figures and buildings were replaced (new, opened, or emptied by a failed
    // open); whoever shows or refers to figures must let go of the old ones.
    void DocumentReplaced();
    // The document took a new name (new, opened, saved under a name).
    void TitleChanged();
    // After every edit, undo and redo, save, and replacement of the document: what the document's
    // history tells its listeners, for the title and the autosave.
    void ModifiedChanged(bool modified);
    // The document was read from `path` (after DocumentReplaced): opened in any way, or recovered
    // from an autosave under that name.
    void Opened(const QString& path);
    // The document was written to `path` (Save or Save As).
    void Saved(const QString& path);
    // A note for the status bar about the document just opened (its placed photographs could not be
    // read).
    void Notice(const QString& text);

private:
    bool OpenFile(const QString& path);
    bool SaveTo(const QString& path);
    // False when `path` is the document's own file, another program changed it, and the person
    // does not want it written over.
    bool MayWriteOver(const QString& path);
    void SetPath(const QString& path);
    // Keeps what the document read held after its archive, and tells what could not be used.
    void NotePlacement(const DocumentResult& result);

    CKuoberuDoc& m_doc;
    ShellPrompts& m_prompts;
    RecentFileList& m_recent;
    QString m_path;
    FileStamp m_stamp;
    PlacementBlockStatus m_openedPlacement = PlacementBlockStatus::Absent;
    EditHistory::ListenerId m_historyListener;
};

} // namespace quorvel::gui
