// Reading and writing document files on disk.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

#include "core/document/file_stamp.h"
#include "core/document/kuoberu_doc.h"

namespace quorvel {

namespace {

DocumentResult FileError(int error)
{
    return DocumentResult{DocumentStatus::FileError, std::strerror(error), 0};
}

// Saving reports every failure as a failed save, with the system's reason beside it.
DocumentResult SaveError(int error)
{
    return DocumentResult{DocumentStatus::SaveFailed, std::strerror(error), 0};
}

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

} // namespace

std::string UserMessage(const DocumentResult& result)
{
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

DocumentResult CKuoberuDoc::LoadFromFile(const std::filesystem::path& path)
{
    std::error_code fsError;
    if (std::filesystem::is_directory(path, fsError)) {
        OnNewDocument();
        return FileError(EISDIR);
    }
    std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path.c_str(), "rb"));
    if (!file) {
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
        const std::size_t read = bytes.size();
        OnNewDocument();
        return DocumentResult{DocumentStatus::OpenFailed, "out of memory", read};
    }
    if (std::ferror(file.get())) {
        const int error = errno;
        OnNewDocument();
        return FileError(error != 0 ? error : EIO);
    }
    return Load(bytes);
}

DocumentResult CKuoberuDoc::SaveToFile(const std::filesystem::path& path, FileStamp* written) const
{
    std::vector<uint8_t> bytes;
    try {
        bytes = Store();
    } catch (const std::exception& error) {
        return DocumentResult{DocumentStatus::SaveFailed, error.what(), 0};
    }

    // Through a symbolic link the file it leads to is replaced, and the link stays a link.
    std::filesystem::path target;
    if (const int error = ResolveSaveTarget(path, &target); error != 0)
        return SaveError(error);

    // A temporary file beside the target, so the rename stays on one file system.
    std::string temp = target.string() + ".XXXXXX";
    const int fd = mkstemp(temp.data());
    if (fd < 0)
        return SaveError(errno);
    auto fail = [&](int error) {
        ::close(fd);
        ::unlink(temp.c_str());
        return SaveError(error);
    };
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return fail(errno);
        }
        done += static_cast<std::size_t>(n);
    }
    if (::fsync(fd) != 0)
        return fail(errno);
    // mkstemp creates the file for its owner alone; a document gets the usual permissions.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    struct stat existing {};
    const mode_t mode = ::stat(target.c_str(), &existing) == 0 ? (existing.st_mode & 07777) : (0666 & ~mask);
    ::fchmod(fd, mode);
    // Renaming keeps the file, its size and its time: this is the stamp the saved file will have.
    const FileStamp ours = ReadFileStamp(fd);
    if (::close(fd) != 0) {
        const int error = errno;
        ::unlink(temp.c_str());
        return SaveError(error);
    }
    if (std::rename(temp.c_str(), target.c_str()) != 0) {
        const int error = errno;
        ::unlink(temp.c_str());
        return SaveError(error);
    }
    if (written != nullptr) {
        // As the file is seen by its name, which is how it is compared later; still ours unless
        // another program replaced it in the meantime.
        const FileStamp seen = ReadFileStamp(target);
        *written = seen.exists && seen.inode == ours.inode ? seen : ours;
    }
    return {};
}

} // namespace quorvel
