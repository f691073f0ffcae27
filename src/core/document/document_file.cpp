// Reading and writing document files on disk.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

#include "core/document/file_replacement.h"
#include "core/document/kuoberu_doc.h"

namespace quorvel {

namespace {

// The system's text is the whole message here: UserMessage shows `detail` alone for this status.
DocumentResult FileError(int error)
{
    return DocumentResult{DocumentStatus::FileError, std::strerror(error), 0};
}

// Saving reports every failure as a failed save, with the system's reason beside it.
DocumentResult SaveError(int error)
{
    return DocumentResult{DocumentStatus::SaveFailed, std::strerror(error), 0};
}

// Lets the file close itself on every way out of LoadFromFile, early returns and exceptions
// included.
struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

} // namespace

std::string UserMessage(const DocumentResult& result)
{
    // There is no default case, so a compiler can warn when a new status lacks a message. A value
    // outside the enum falls through to the open failure below.
    switch (result.status) {
    case DocumentStatus::Ok:
        return {};
    case DocumentStatus::UnexpectedFormat:
        return kUnexpectedFormatMessage;
    case DocumentStatus::OpenFailed:
        return kOpenFailedMessage;
    case DocumentStatus::SaveFailed:
        return result.detail.empty() ? std::string(kSaveFailedMessage)
                                     : std::string(kSaveFailedMessage) + "\n\n" + result.detail;
    case DocumentStatus::FileError:
        return result.detail;
    }
    return kOpenFailedMessage;
}

std::string PlacementNotice(const DocumentResult& result)
{
    // A failed read has its own message, so the placement is only spoken of when the document
    // opened.
    if (!result.Ok())
        return {};
    switch (result.placement) {
    case PlacementBlockStatus::Damaged:
        return kPlacementDamagedMessage;
    case PlacementBlockStatus::UnknownVersion:
        return kPlacementNewerMessage;
    case PlacementBlockStatus::Absent:
    case PlacementBlockStatus::Read:
        break;
    }
    return {};
}

namespace {

// The folder a document's photographs are found from: the one it lies in.
std::filesystem::path FolderOf(const std::filesystem::path& document)
{
    std::error_code error;
    // A bare name such as "a.kbr" has an empty parent path; made absolute first, it gives the
    // working directory.
    const std::filesystem::path absolute = std::filesystem::absolute(document, error);
    return error ? document.parent_path() : absolute.parent_path();
}

} // namespace

// Each failure in here calls OnNewDocument before returning its result.
DocumentResult CKuoberuDoc::LoadFromFile(const std::filesystem::path& path)
{
    std::error_code fsError;
    // On Linux fopen opens a directory for reading and only the read fails, so directories are
    // told apart beforehand.
    if (std::filesystem::is_directory(path, fsError)) {
        OnNewDocument();
        return FileError(EISDIR);
    }
    std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path.c_str(), "rb"));
    if (!file) {
        // Saved at once, because the calls in OnNewDocument may change errno.
        const int error = errno;
        OnNewDocument();
        return FileError(error);
    }
    std::vector<uint8_t> bytes;
    try {
        uint8_t buffer[1 << 16];
        std::size_t got;
        while ((got = std::fread(buffer, 1, sizeof buffer, file.get())) > 0)
            bytes.insert(bytes.end(), buffer, buffer + got);
    } catch (const std::bad_alloc&) {
        // How far reading had come is taken before the reset and reported as the result's offset.
        const std::size_t read = bytes.size();
        OnNewDocument();
        return DocumentResult{DocumentStatus::OpenFailed, "out of memory", read};
    }
    // A read of 0 bytes means the end or an error, and only ferror tells which. Should errno hold
    // nothing, EIO stands in.
    if (std::ferror(file.get())) {
        const int error = errno;
        OnNewDocument();
        return FileError(error != 0 ? error : EIO);
    }
    return Load(bytes, FolderOf(path));
}

DocumentResult CKuoberuDoc::SaveToFile(const std::filesystem::path& path, FileStamp* written) const
{
    // The whole document is stored in memory before the file is touched, so an exception while
    // storing leaves the old file as it was.
    std::vector<uint8_t> bytes;
    try {
        bytes = Store(FolderOf(path));
    } catch (const std::exception& error) {
        return DocumentResult{DocumentStatus::SaveFailed, error.what(), 0};
    }

    if (const int error = ReplaceFileContents(path, bytes, written); error != 0)
        return SaveError(error);
    return {};
}

} // namespace quorvel
