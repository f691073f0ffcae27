// Replacing a file's contents on disk without ever leaving it half written.
#include "core/document/file_replacement.h"

#include <cerrno>
#include <cstdio>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace quorvel {

int ReplaceFileContents(const std::filesystem::path& path, std::span<const std::uint8_t> bytes, FileStamp* written)
{
    // Through a symbolic link the file it leads to is replaced, and the link stays a link.
    std::filesystem::path target;
    if (const int error = ResolveSaveTarget(path, &target); error != 0)
        return error;

    // A temporary file beside the target, so the rename stays on one file system.
    std::string temp = target.string() + std::string(kTemporaryFileSuffix);
    const int fd = mkstemp(temp.data());
    if (fd < 0)
        return errno;
    auto fail = [&](int error) {
        ::close(fd);
        ::unlink(temp.c_str());
        return error;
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
        return error;
    }
    if (std::rename(temp.c_str(), target.c_str()) != 0) {
        const int error = errno;
        ::unlink(temp.c_str());
        return error;
    }
    if (written != nullptr) {
        // As the file is seen by its name, which is how it is compared later; still ours unless
        // another program replaced it in the meantime.
        const FileStamp seen = ReadFileStamp(target);
        *written = seen.exists && seen.inode == ours.inode ? seen : ours;
    }
    return 0;
}

} // namespace quorvel
