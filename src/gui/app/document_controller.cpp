#include "gui/app/document_controller.h"

#include <QDir>
#include <QFileInfo>

#include "core/document/kuoberu_doc.h"
#include "gui/app/app_texts.h"
#include "gui/app/document_title.h"
#include "gui/app/recent_file_list.h"
#include "gui/app/shell_prompts.h"
#include "gui/common/file_system_path.h"
#include "gui/common/io_log.h"

namespace quorvel::gui {

namespace {

QString Absolute(const QString& path)
{
    return QFileInfo(path).absoluteFilePath();
}

void LogOpenFailure(const QString& path, const DocumentResult& result)
{
    QString text =
        QStringLiteral("cannot open %1: %2").arg(QDir::toNativeSeparators(path), QString::fromStdString(result.detail));
    if (result.status == DocumentStatus::UnexpectedFormat || result.status == DocumentStatus::OpenFailed)
        text += QStringLiteral(" (byte %1)").arg(static_cast<qulonglong>(result.offset));
    qCWarning(IoLog).noquote() << text;
}

} // namespace

DocumentController::DocumentController(
    CKuoberuDoc& document, ShellPrompts& prompts, RecentFileList& recent, QObject* parent) :
    QObject(parent),
    m_doc(document),
    m_prompts(prompts),
    m_recent(recent),
    m_historyListener(m_doc.History().AddCleanListener([this](bool clean) { emit ModifiedChanged(!clean); }))
{}

DocumentController::~DocumentController()
{
    m_doc.History().RemoveCleanListener(m_historyListener);
}

QString DocumentController::Title() const
{
    return DocumentTitle(m_path);
}

bool DocumentController::IsModified() const
{
    return m_doc.IsModified();
}

bool DocumentController::SaveModified()
{
    emit InteractionMustEnd();
    if (!m_doc.IsModified())
        return true;
    switch (m_prompts.AskSaveChanges(Title())) {
    case ShellPrompts::SaveAnswer::Yes:
        return FileSave();
    case ShellPrompts::SaveAnswer::No:
        return true;
    case ShellPrompts::SaveAnswer::Cancel:
        return false;
    }
    return false;
}

bool DocumentController::FileNew()
{
    emit InteractionMustEnd();
    if (!SaveModified())
        return false;
    m_doc.OnNewDocument();
    m_stamp = {};
    m_openedPlacement = PlacementBlockStatus::Absent;
    SetPath({});
    emit DocumentReplaced();
    return true;
}

bool DocumentController::FileOpen()
{
    emit InteractionMustEnd();
    // The file is chosen first: a person who cancels the choice is not asked about saving.
    const std::optional<QString> path = m_prompts.AskOpenPath();
    if (!path)
        return false;
    return OpenDropped(*path);
}

bool DocumentController::OpenDropped(const QString& path)
{
    emit InteractionMustEnd();
    if (!SaveModified())
        return false;
    return OpenFile(path);
}

bool DocumentController::OpenAtStartup(const QString& path)
{
    emit InteractionMustEnd();
    return OpenFile(path);
}

DocumentResult DocumentController::OpenRecovered(
    const QString& autosavePath, const QString& originalPath, const FileStamp& original)
{
    emit InteractionMustEnd();
    const DocumentResult result = m_doc.LoadFromFile(FileSystemPath(autosavePath));
    const bool ok = result.Ok();
    // Read or not, the document is unmodified now; a recovered copy differs from its file.
    if (ok)
        m_doc.SetModified(true);
    else
        LogOpenFailure(autosavePath, result);
    m_stamp = ok ? original : FileStamp{};
    SetPath(ok && !originalPath.isEmpty() ? Absolute(originalPath) : QString());
    NotePlacement(result);
    emit DocumentReplaced();
    if (!m_path.isEmpty())
        emit Opened(m_path);
    return result;
}

bool DocumentController::OpenRecent(int index)
{
    emit InteractionMustEnd();
    if (index < 0 || index >= m_recent.Paths().size())
        return false;
    const QString path = m_recent.Paths()[index];
    if (!SaveModified())
        return false;
    if (OpenFile(path))
        return true;
    // An entry that cannot be opened is of no further use in the list.
    m_recent.Remove(path);
    return false;
}

bool DocumentController::OpenFile(const QString& path)
{
    // Taken before reading: a change while it is read makes the next save ask, never the reverse.
    const FileStamp stamp = ReadFileStamp(FileSystemPath(path));
    const DocumentResult result = m_doc.LoadFromFile(FileSystemPath(path));
    m_stamp = result.Ok() ? stamp : FileStamp{};
    NotePlacement(result);
    // Read or not, the document is unmodified now.
    if (result.Ok()) {
        SetPath(Absolute(path));
        m_recent.Add(m_path);
        emit DocumentReplaced();
        emit Opened(m_path);
        return true;
    }
    // The document is now new and empty. Everyone lets go of the old figures before the message
    // box runs its own event loop, in which the view may repaint.
    SetPath({});
    emit DocumentReplaced();
    LogOpenFailure(path, result);
    QString text = QString::fromUtf8(UserMessage(result));
    if (result.status == DocumentStatus::FileError)
        text = QDir::toNativeSeparators(path) + QStringLiteral("\n") + text;
    m_prompts.ShowMessage(text, QMessageBox::Warning);
    return false;
}

bool DocumentController::FileSave()
{
    emit InteractionMustEnd();
    if (m_path.isEmpty())
        return FileSaveAs();
    return SaveTo(m_path);
}

bool DocumentController::FileSaveAs()
{
    emit InteractionMustEnd();
    const QString suggested = m_path.isEmpty() ? Title() + kDocumentExtension : m_path;
    const std::optional<QString> chosen = m_prompts.AskSavePath(suggested);
    if (!chosen)
        return false;
    const QString path = Absolute(WithDocumentExtension(*chosen));
    if (!SaveTo(path))
        return false;
    SetPath(path);
    return true;
}

bool DocumentController::MayWriteOver(const QString& path)
{
    // Another name: the file dialog has asked whether to replace it.
    if (m_path.isEmpty() || path != m_path)
        return true;
    const FileStamp now = ReadFileStamp(FileSystemPath(path));
    // A file deleted meanwhile holds nothing to lose: the save makes it again.
    if (!now.exists || now == m_stamp)
        return true;
    return m_prompts.AskOverwriteChanged(Title());
}

bool DocumentController::SaveTo(const QString& path)
{
    if (!MayWriteOver(path))
        return false;
    FileStamp written;
    const DocumentResult result = m_doc.SaveToFile(FileSystemPath(path), &written);
    if (!result.Ok()) {
        m_prompts.ShowMessage(QString::fromUtf8(UserMessage(result)), QMessageBox::Warning);
        return false;
    }
    m_stamp = written;
    m_doc.SetModified(false);
    m_recent.Add(path);
    emit Saved(path);
    return true;
}

void DocumentController::NotePlacement(const DocumentResult& result)
{
    m_openedPlacement = result.Ok() ? result.placement : PlacementBlockStatus::Absent;
    if (const std::string notice = PlacementNotice(result); !notice.empty())
        emit Notice(QString::fromStdString(notice));
}

void DocumentController::SetPath(const QString& path)
{
    m_path = path;
    emit TitleChanged();
}

} // namespace quorvel::gui
