#include "gui/app/recovery.h"

#include <algorithm>
#include <filesystem>
#include <memory>
#include <system_error>
#include <vector>

#include <QDir>
#include <QFileInfo>

#include "core/document/document_result.h"
#include "core/document/file_stamp.h"
#include "gui/app/app_texts.h"
#include "gui/app/autosave.h"
#include "gui/app/autosave_files.h"
#include "gui/app/document_controller.h"
#include "gui/app/document_title.h"
#include "gui/app/shell_prompts.h"
#include "gui/common/file_system_path.h"

namespace quorvel::gui {

namespace {

struct Candidate {
    std::unique_ptr<AutosaveFiles> files;
    AutosaveInfo info;
};

// The system's reason why the folder cannot be listed; empty when it can.
QString UnreadableReason(const QString& folder)
{
    std::error_code error;
    std::filesystem::directory_iterator listing(FileSystemPath(folder), error);
    return error ? QString::fromLocal8Bit(error.message()) : QString();
}

// The autosaves whose owners no longer run, each claimed so that no other program starting now
// offers it too. Leftovers without a document (a program that died before or after autosaving)
// are cleared away.
std::vector<Candidate> ClaimOrphans(const QString& folder, const QString& ownDocument)
{
    std::vector<Candidate> found;
    for (const QString& id : AutosaveFiles::FindIds(folder)) {
        auto files = std::make_unique<AutosaveFiles>(folder, id);
        if (files->DocumentPath() == ownDocument || !files->Claim())
            continue;
        if (!files->HasDocument()) {
            files->RemoveFiles();
            continue;
        }
        // Without its info the document is still offered, as untitled, with its file's time.
        AutosaveInfo info =
            files->ReadInfo().value_or(AutosaveInfo{QString(), QFileInfo(files->DocumentPath()).lastModified()});
        found.push_back(Candidate{std::move(files), std::move(info)});
    }
    std::sort(found.begin(), found.end(),
        [](const Candidate& a, const Candidate& b) { return a.info.written > b.info.written; });
    return found;
}

// The original file as the autosaved document knew it: as the autosave recorded it, or, for an
// autosave that recorded nothing, the file as it is now unless it was written after the autosave.
// A file written later is known as one that did not exist, so the first save asks before it writes
// over the newer one.
FileStamp KnownOriginal(const AutosaveInfo& info)
{
    if (info.originalPath.isEmpty())
        return {};
    if (info.original)
        return *info.original;
    const FileStamp now = ReadFileStamp(FileSystemPath(info.originalPath));
    const std::int64_t writtenNs = info.written.toMSecsSinceEpoch() * 1'000'000;
    return now.exists && now.modifiedNs > writtenNs ? FileStamp{} : now;
}

} // namespace

QString RecoverQuestion(const QString& title, const QDateTime& written)
{
    return kRecoverQuestion + QStringLiteral("\n\n") + title + QStringLiteral("\n") +
        written.toLocalTime().toString(QStringLiteral("yyyy/MM/dd HH:mm:ss"));
}

bool OfferRecovery(Autosave& autosave, DocumentController& documents, ShellPrompts& prompts)
{
    const QString& folder = autosave.Folder();
    if (!QFileInfo::exists(folder))
        return false;
    if (const QString reason = UnreadableReason(folder); !reason.isEmpty()) {
        prompts.ShowMessage(
            kAutosaveFolderUnreadable.arg(QDir::toNativeSeparators(folder), reason), QMessageBox::Warning);
        return false;
    }
    for (Candidate& candidate : ClaimOrphans(folder, autosave.DocumentPath())) {
        AutosaveFiles& files = *candidate.files;
        const QString& original = candidate.info.originalPath;
        switch (prompts.AskRecover(DocumentTitle(original), candidate.info.written)) {
        case ShellPrompts::RecoverAnswer::Restore: {
            const DocumentResult result =
                documents.OpenRecovered(files.DocumentPath(), original, KnownOriginal(candidate.info));
            if (result.Ok()) {
                autosave.Adopt(std::move(candidate.files));
                // The others wait for the next start: only one document is open at a time.
                return true;
            }
            QString text = QString::fromUtf8(UserMessage(result));
            if (result.status == DocumentStatus::FileError)
                text = QDir::toNativeSeparators(files.DocumentPath()) + QStringLiteral("\n") + text;
            const QString kept = files.MoveAside();
            prompts.ShowMessage(
                text + QStringLiteral("\n\n") + kDamagedAutosaveKept.arg(QDir::toNativeSeparators(kept)),
                QMessageBox::Warning);
            break;
        }
        case ShellPrompts::RecoverAnswer::Discard:
            files.RemoveFiles();
            break;
        case ShellPrompts::RecoverAnswer::Keep:
            break;
        }
    }
    return false;
}

} // namespace quorvel::gui
